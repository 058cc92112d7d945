// davaro2000 - engineering calculator for process plant design.
// davaro-calc head in both editions, on the fixture database and ft.lib.
#include "cli/command.h"
#include "data/datasource.h"
#include "tests/common/runcli.h"
#include "tests/common/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sstream>

class TestHeadCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InitTestEnvironment();
        const QDir dir(m_folder.path());
        QVERIFY(QFile::copy(QStringLiteral(HEAD_FIXTURE_DB), dir.filePath(QStringLiteral("flange.dat"))));
        QVERIFY(QFile::copy(
            SourceFolder() + QStringLiteral("/tests/head/fixtures/ft.lib"), dir.filePath(QStringLiteral("ft.lib"))));
    }
    void init()
    {
        FailOnAnyWarning();
        SetDataFolderOverride(m_folder.path());
    }
    void cleanup() { SetDataFolderOverride(BuildBinFolder()); }

    void run_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        const QString none = QStringLiteral("depth=\nweight=\nvolume=\narea=\n");
        QTest::newRow("defaults") << QStringList() << 0 << "label=总深度H:\n" + none << "";
        QTest::newRow("EHB") << QStringList { "DN=159", "thickness=8" } << 0
                             << "label=总高度H:\ndepth=64.75\nweight=2.21\nvolume=0.0013\narea=0.0399\n"
                             << "";
        QTest::newRow("EHA") << QStringList { "DN=1000", "thickness=10" } << 0
                             << "label=总深度H:\ndepth=275\nweight=100.4\nvolume=0.1505\narea=1.1625\n"
                             << "";
        QTest::newRow("thickness not offered") << QStringList { "DN=300", "thickness=10" } << 1 << ""
                                               << "davaro-calc: head: DN 300 没有厚度 10（有：4 6 8）\n";
        QTest::newRow("file defaults") << QStringList { "mode=file" } << 0 << "label=直边(mm):\n" + none << "";
        QTest::newRow("file") << QStringList { "mode=file", "DN=1000", "thickness=8" } << 0
                              << "label=直边(mm):\ndepth=25\nweight=47.5 (95)\nvolume=0.1505\narea=1.1625\n"
                              << "";
        QTest::newRow("file diameter missing") << QStringList { "mode=file", "DN=2000" } << 1 << ""
                                               << "davaro-calc: head: ft.lib 中没有直径 2000\n";
        QTest::newRow("bad mode") << QStringList { "mode=x" } << 2 << ""
                                  << "davaro-calc: head: mode must be db or file, got 'x'\n";
    }

    void run()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const CliRun run = RunCli(QStringLiteral("head"), args);
        QCOMPARE(run.status, status);
        QCOMPARE(run.out, out);
        QCOMPARE(run.err, err);
        // Commands never add a data source.
        QVERIFY(!DataSourceExists());
    }

private:
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(TestHeadCli)
#include "test_headcli.moc"
