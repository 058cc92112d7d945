// davaro-calc against the inputs a hostile sweep found handled wrongly: each refused with its exit
// status and one short line on stderr.
#include "tests/common/calcprocess.h"
#include "tests/common/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSweep : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

private slots:
    void initTestCase() { InitTestEnvironment(); }

    void refused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says"); // a part of the one line
        const QString huge(100000, u'x');
        QTest::newRow("insertion case 7")
            << QStringList { "insertion", "case=7" } << 2 << "case: “请填入一个在0和5之间的整数。”";
        QTest::newRow("insertion case -1")
            << QStringList { "insertion", "case=-1" } << 2 << "case: “请填入一个在0和5之间的整数。”";
        QTest::newRow("100 KB value") << QStringList { "fill", "by=" + huge } << 2 << QString(60, u'x') + "…'";
        QTest::newRow("value with a line break") << QStringList { "fill", "by=level\nvolume" } << 2 << "level\\nvolume";
        QTest::newRow("100 KB input name") << QStringList { "pipe", huge + "=1" } << 2 << QString(60, u'x') + "…'";
        const QString longName(300, u'p');
        QTest::newRow("pdf= of a name too long")
            << QStringList { "pipe", "pdf=" + longName } << 1 << "…: File name too long";
        QTest::newRow("out= of a name too long")
            << QStringList { "fill", "out=" + longName } << 1 << QString(60, u'p') + "…: File name too long";
        QTest::newRow("job init of a name too long")
            << QStringList { "job", "init", longName } << 1 << QString(60, u'p') + "…: File name too long";
        QTest::newRow("job of no name") << QStringList { "job", "" } << 1 << "No such file or directory";
        QTest::newRow("job init of no name") << QStringList { "job", "init", "" } << 1 << "No such file or directory";
    }

    void refused()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, says);
        const CalcProcessRun run = RunCalcProcess(args, 30000);
        QCOMPARE(run.status, status);
        QVERIFY(run.out.isEmpty());
        const QString err = QString::fromUtf8(run.err);
        QCOMPARE(err.count(QLatin1Char('\n')), 1);
        QVERIFY2(err.contains(says), qPrintable(err.left(300)));
        QVERIFY2(err.size() < 400, qPrintable(err.left(400)));
        QVERIFY2(!err.contains(QStringLiteral("QFSFileEngine")), qPrintable(err));
    }

    // A NUL inside a value would be stored and every reader would stop at it.
    void nulInCsvValue()
    {
        const QDir folder(m_folder.path());
        const QString database = folder.filePath(QStringLiteral("flange.dat"));
        QVERIFY(QFile::copy(BuildBinFolder() + QStringLiteral("/flange.dat"), database));
        const QString csv = folder.filePath(QStringLiteral("nul.csv"));
        {
            QFile file(csv);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("DN,A\n100,12\n200,1\0"
                                  "3\n",
                21));
        }
        QFile before(database);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        const CalcProcessRun run = RunCalcProcess({ "import", "name=NULTEST", "file=" + csv, "db=" + database }, 30000);
        QCOMPARE(run.status, 1);
        const QString err = QString::fromUtf8(run.err);
        QCOMPARE(err.count(QLatin1Char('\n')), 1);
        QVERIFY2(err.contains(QStringLiteral("第3行：第2列的值含有 NUL 字符")), qPrintable(err));
        QFile after(database);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), bytes);
    }
};

QTEST_GUILESS_MAIN(TestSweep)
#include "test_sweep.moc"
