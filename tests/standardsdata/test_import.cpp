// davaro2000 - engineering calculator for process plant design.
// davaro-calc import run as the built program, on copies of the built flange.dat: a table added or
// replaced whole, names and values that could change SQL stored as they stand, and every refusal
// (ragged or unreadable CSV, a bad header, a database that cannot be written) leaving the file as it
// was, with exit status 1 and a one-line reason.
#include "tests/common/testenv.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

Run Calc(
    const QStringList &args, const QString &program = QDir(BuildBinFolder()).filePath(QStringLiteral("davaro-calc")))
{
    QProcess process;
    process.start(program, QStringList { QStringLiteral("import") } + args);
    Run run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QByteArray Digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

struct Contents
{
    QStringList columns;
    QList<QStringList> rows;
    bool ok = false;
};

Contents ReadTable(const QString &database, const QString &table)
{
    Contents contents;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(database);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            QString quoted = table;
            quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            // Column names from the schema: the driver's record drops the quotes inside a name.
            if (query.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted))) {
                while (query.next())
                    contents.columns.append(query.value(1).toString());
            }
            if (!contents.columns.isEmpty() && query.exec(QStringLiteral("select * from \"%1\"").arg(quoted))) {
                while (query.next()) {
                    QStringList row;
                    for (int i = 0; i < contents.columns.size(); ++i)
                        row.append(query.value(i).toString());
                    contents.rows.append(row);
                }
                contents.ok = true;
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return contents;
}

} // namespace

class TestImport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db;

    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        file.write(bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        InitTestEnvironment();
        QVERIFY(m_dir.isValid());
    }

    void init()
    {
        FailOnAnyWarning();
        m_db = m_dir.filePath(QStringLiteral("flange.dat"));
        QFile::remove(m_db);
        QVERIFY(QFile::copy(QDir(BuildBinFolder()).filePath(QStringLiteral("flange.dat")), m_db));
        QFile::setPermissions(m_db, QFile::ReadOwner | QFile::WriteOwner);
    }

    void addsTable()
    {
        // Table name, column names and values that would change the statement if pasted into it.
        const QString name = QStringLiteral("HG21515_95\"; DROP TABLE PLPN1_6; --");
        const QString csv = Write(QStringLiteral("new.csv"),
            "\xEF\xBB\xBF公称直径DN,\"人孔 \"\"盖\"\" 厚度\",备注\r\n"
            "450,\"12,5\",\"'); DROP TABLE EHA1; --\"\r\n"
            "500,14,\"两行\n文字\"\r\n");
        const Run run
            = Calc({ QStringLiteral("name=") + name, QStringLiteral("file=") + csv, QStringLiteral("db=") + m_db });
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.out, QStringLiteral("table=%1\nrows=2\n").arg(name));
        const Contents table = ReadTable(m_db, name);
        QVERIFY(table.ok);
        QCOMPARE(table.columns,
            (QStringList { QStringLiteral("公称直径DN"), QStringLiteral("人孔 \"盖\" 厚度"), QStringLiteral("备注") }));
        QCOMPARE(table.rows.size(), 2);
        QCOMPARE(table.rows.at(0),
            (QStringList { QStringLiteral("450"), QStringLiteral("12,5"), QStringLiteral("'); DROP TABLE EHA1; --") }));
        QCOMPARE(table.rows.at(1).at(2), QStringLiteral("两行\n文字"));
        QVERIFY(ReadTable(m_db, QStringLiteral("PLPN1_6")).ok);
        QVERIFY(ReadTable(m_db, QStringLiteral("EHA1")).ok);
    }

    void replacesTableWhole()
    {
        const Contents before = ReadTable(m_db, QStringLiteral("standard_GB"));
        QVERIFY(before.rows.size() > 10);
        const QString csv = Write(QStringLiteral("gb.csv"), "标准号,名称\nGB 150.1-2011,压力容器 第1部分：通用要求\n");
        const Run run
            = Calc({ QStringLiteral("name=standard_GB"), QStringLiteral("file=") + csv, QStringLiteral("db=") + m_db });
        QCOMPARE(run.status, 0);
        const Contents after = ReadTable(m_db, QStringLiteral("standard_GB"));
        QCOMPARE(after.columns, (QStringList { QStringLiteral("标准号"), QStringLiteral("名称") }));
        QCOMPARE(after.rows,
            (QList<QStringList> { { QStringLiteral("GB 150.1-2011"), QStringLiteral("压力容器 第1部分：通用要求") } }));
        QCOMPARE(ReadTable(m_db, QStringLiteral("standard_HG")).rows.size(), 35);
    }

    // Without db= the program's own database: a copy of the program beside a copy of flange.dat.
    void defaultDatabaseIsTheProgramsOwn()
    {
        const QString program = m_dir.filePath(QStringLiteral("davaro-calc"));
        QFile::remove(program);
        QVERIFY(QFile::copy(QDir(BuildBinFolder()).filePath(QStringLiteral("davaro-calc")), program));
        const QString csv = Write(QStringLiteral("own.csv"), "DN,x\n1,2\n");
        const QByteArray built = Digest(QDir(BuildBinFolder()).filePath(QStringLiteral("flange.dat")));
        const Run run = Calc({ QStringLiteral("name=office_table"), QStringLiteral("file=") + csv }, program);
        QCOMPARE(run.status, 0);
        QVERIFY(ReadTable(m_db, QStringLiteral("office_table")).ok);
        QCOMPARE(Digest(QDir(BuildBinFolder()).filePath(QStringLiteral("flange.dat"))), built);
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("csv"); // empty: no file at all
        QTest::addColumn<QString>("database"); // "copy": the fixture copy
        QTest::addColumn<QString>("reason"); // a part of the reason line
        QTest::newRow("ragged row") << QByteArray("DN,D\n10,90\n15\n20,105\n") << "copy"
                                    << "line 3";
        QTest::newRow("unterminated quote") << QByteArray("DN,D\n10,\"90\n") << "copy"
                                            << "line 2";
        QTest::newRow("unreadable file") << QByteArray() << "copy"
                                         << "nothere.csv";
        QTest::newRow("empty column name") << QByteArray("DN,,D\n1,2,3\n") << "copy"
                                           << "列名为空";
        QTest::newRow("duplicate column name") << QByteArray("DN,D,d\n1,2,3\n") << "copy"
                                               << "重复";
        QTest::newRow("not a database") << QByteArray("DN\n1\n") << "junk"
                                        << "无法写入数据库";
        QTest::newRow("no database file") << QByteArray("DN\n1\n") << "missing"
                                          << "数据库文件不存在";
    }
    void refusals()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, database);
        QFETCH(QString, reason);
        const QString file
            = csv.isEmpty() ? m_dir.filePath(QStringLiteral("nothere.csv")) : Write(QStringLiteral("bad.csv"), csv);
        QString db = m_db;
        if (database == QStringLiteral("junk"))
            db = Write(QStringLiteral("junk.dat"), "this is no database\n");
        else if (database == QStringLiteral("missing"))
            db = m_dir.filePath(QStringLiteral("nowhere.dat"));
        const QByteArray before = Digest(db);
        const Run run
            = Calc({ QStringLiteral("name=PLPN1_6"), QStringLiteral("file=") + file, QStringLiteral("db=") + db });
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith(QStringLiteral("davaro-calc: import: ")) && run.err.endsWith(QLatin1Char('\n'))
                && run.err.count(QLatin1Char('\n')) == 1,
            qPrintable(run.err));
        QVERIFY2(run.err.contains(reason), qPrintable(run.err));
        QCOMPARE(Digest(db), before);
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("nowhere.dat"))));
        QCOMPARE(ReadTable(m_db, QStringLiteral("PLPN1_6")).rows.size(), 29);
    }

    // Another program is writing the database: the import waits its turn, then gives up unchanged.
    void lockedDatabase()
    {
        const QString csv = Write(QStringLiteral("ok.csv"), "DN\n1\n");
        const QByteArray before = Digest(m_db);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
            db.setDatabaseName(m_db);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            const Run run
                = Calc({ QStringLiteral("name=PLPN1_6"), QStringLiteral("file=") + csv, QStringLiteral("db=") + m_db });
            QCOMPARE(run.status, 1);
            QVERIFY2(run.err.contains(QStringLiteral("无法写入数据库")), qPrintable(run.err));
            QVERIFY(query.exec(QStringLiteral("ROLLBACK")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("writer"));
        QCOMPARE(Digest(m_db), before);
    }

    void readOnlyDatabase()
    {
        QFile::setPermissions(m_db, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        {
            QFile probe(m_db);
            if (probe.open(QIODevice::ReadWrite))
                QSKIP("file permissions do not bind this user (root)");
        }
        const QString csv = Write(QStringLiteral("ok.csv"), "DN\n1\n");
        const QByteArray before = Digest(m_db);
        const Run run
            = Calc({ QStringLiteral("name=PLPN1_6"), QStringLiteral("file=") + csv, QStringLiteral("db=") + m_db });
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("无法写入数据库")), qPrintable(run.err));
        QCOMPARE(Digest(m_db), before);
    }

    void usage()
    {
        const Run run = Calc({ QStringLiteral("db=") + m_db });
        QCOMPARE(run.status, 2);
        QVERIFY(run.err.startsWith(QStringLiteral("davaro-calc: import: ")));
    }
};

QTEST_GUILESS_MAIN(TestImport)
#include "test_import.moc"
