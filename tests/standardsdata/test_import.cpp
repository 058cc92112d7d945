// davaro2000 - engineering calculator for process plant design.
// davaro-calc import run as the built program, on copies of the built flange.dat: a table added or
// replaced whole, names and values that could change SQL stored as they stand, and every refusal
// (ragged or unreadable CSV, a bad header, a database that cannot be written) leaving the file as it
// was, with exit status 1 and a one-line reason.
#include "tests/common/testenv.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

#include <csignal>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

QString CalcProgram()
{
    return QDir(BuildBinFolder()).filePath(QStringLiteral("davaro-calc"));
}

// fileSizeLimit: a full disk, as the process sees it: no file it writes grows past that many bytes.
Run RunProgram(const QStringList &args, const QString &program, rlim_t fileSizeLimit = RLIM_INFINITY);

Run Calc(const QStringList &args, const QString &program = CalcProgram(), rlim_t fileSizeLimit = RLIM_INFINITY)
{
    return RunProgram(QStringList { QStringLiteral("import") } + args, program, fileSizeLimit);
}

Run RunProgram(const QStringList &args, const QString &program, rlim_t fileSizeLimit)
{
    QProcess process;
    if (fileSizeLimit != RLIM_INFINITY) {
        process.setChildProcessModifier([fileSizeLimit]() {
            std::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit = { fileSizeLimit, fileSizeLimit };
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    process.start(program, args);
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

// The provenance row of a table: column name to value; empty when there is none.
QMap<QString, QString> ProvenanceOf(const QString &database, const QString &table)
{
    QMap<QString, QString> row;
    const Contents provenance = ReadTable(database, QStringLiteral("provenance"));
    const qsizetype key = provenance.columns.indexOf(QStringLiteral("表名"));
    for (const QStringList &values : provenance.rows) {
        if (key >= 0 && values.at(key) == table) {
            if (!row.isEmpty())
                row.insert(QStringLiteral("twice"), QStringLiteral("yes"));
            for (qsizetype i = 0; i < provenance.columns.size(); ++i)
                row.insert(provenance.columns.at(i), values.at(i));
        }
    }
    return row;
}

// Journals, copies and locks beside the databases of the folder: an import leaves none behind.
// The tables of a database file as its schema spells them, in order of name.
QStringList TablesOf(const QString &database)
{
    QStringList names;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("names"));
        db.setDatabaseName(database);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("select name from sqlite_master where type = 'table' order by name"))) {
                while (query.next())
                    names.append(query.value(0).toString());
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("names"));
    return names;
}

// The user's own folder of the test's account; fresh: emptied first.
QString UserFolder(bool fresh = true)
{
    const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/davaro2000");
    if (fresh)
        QDir(folder).removeRecursively();
    return folder;
}

QStringList Leftovers(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeIf([](const QString &name) {
        return !name.contains(QStringLiteral(".dat")) || name.endsWith(QStringLiteral(".dat"));
    });
    return names;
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

    void cleanup() { QSettings(QSettings::NativeFormat, QSettings::UserScope, "devove2Z", "davaro2000").clear(); }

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

    // What is stored of each field: an empty one is NULL, every other one text as the file has it
    // (digits stay text, a long value and non-ASCII whole), in the columns' order.
    void storedValues()
    {
        const QByteArray longValue = QByteArray("长").repeated(4000) + "end";
        const QString csv = Write(QStringLiteral("stored.csv"), "a,b,c\n1,,2.50\n," + longValue + ",\" \"\n");
        const Run run
            = Calc({ QStringLiteral("name=STORED"), QStringLiteral("file=") + csv, QStringLiteral("db=") + m_db });
        QCOMPARE(run.status, 0);
        QStringList stored;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stored"));
            db.setDatabaseName(m_db);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("select typeof(a) || ':' || coalesce(a, ''), typeof(b) || ':' || "
                                              "coalesce(b, ''), typeof(c) || ':' || coalesce(c, '') from STORED")));
            while (query.next()) {
                for (int i = 0; i < 3; ++i)
                    stored.append(query.value(i).toString());
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("stored"));
        QCOMPARE(stored,
            (QStringList { QStringLiteral("text:1"), QStringLiteral("null:"), QStringLiteral("text:2.50"),
                QStringLiteral("null:"), QStringLiteral("text:") + QString::fromUtf8(longValue),
                QStringLiteral("text: ") }));
    }

    // Names that would change a statement if pasted into it: imported as they stand, read back by
    // davaro-calc table with their own provenance; an unknown one is as unknown as a plain name.
    void outsideNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("quote") << "a'b";
        QTest::newRow("or true") << "PLPN1_6' OR '1'='1";
        QTest::newRow("double quotes") << "PLPN1_6\" OR \"1\"=\"1";
        QTest::newRow("statement after") << "x'; DROP TABLE provenance; --";
        QTest::newRow("semicolon") << "WNPN1_6;";
        QTest::newRow("comment") << "PLPN1_6 --";
    }
    void outsideNames()
    {
        QFETCH(QString, name);
        // A copy of the program beside the database copy reads that one.
        const QString program = m_dir.filePath(QStringLiteral("davaro-calc"));
        if (!QFile::exists(program))
            QVERIFY(QFile::copy(QDir(BuildBinFolder()).filePath(QStringLiteral("davaro-calc")), program));
        const QString table = QStringLiteral("table");

        const Run unknown = RunProgram({ table, QStringLiteral("name=") + name }, program);
        const Run plainUnknown = RunProgram({ table, QStringLiteral("name=no_such_table") }, program);
        QCOMPARE(unknown.status, 1);
        QCOMPARE(plainUnknown.status, 1);
        QCOMPARE(unknown.out, QString());
        QCOMPARE(QString(unknown.err).replace(name, QStringLiteral("no_such_table")), plainUnknown.err);

        const QString source = QStringLiteral("source of ") + QString::fromLatin1(QTest::currentDataTag());
        const Run imported = Calc(
            { QStringLiteral("name=") + name, QStringLiteral("file=") + Write(QStringLiteral("o.csv"), "DN,x\n7,8\n"),
                QStringLiteral("db=") + m_db, QStringLiteral("source=") + source });
        QCOMPARE(imported.status, 0);
        const Run shown = RunProgram({ table, QStringLiteral("name=") + name }, program);
        QCOMPARE(shown.status, 0);
        QCOMPARE(shown.out, QStringLiteral("DN\tx\n7\t8\n"));
        // Its own provenance row, no other table's.
        const QStringList lines = shown.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.contains(QStringLiteral("表名：") + name), qPrintable(shown.err));
        QVERIFY2(lines.contains(QStringLiteral("来源：") + source), qPrintable(shown.err));
        QCOMPARE(lines.filter(QStringLiteral("表名：")).size(), 1);
        // The tables the name mentions are all there.
        for (const char *other : { "PLPN1_6", "WNPN1_6", "provenance" })
            QVERIFY2(ReadTable(m_db, QString::fromLatin1(other)).ok, other);
        QCOMPARE(
            ProvenanceOf(m_db, QStringLiteral("PLPN1_6")).value(QStringLiteral("表名")), QStringLiteral("PLPN1_6"));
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

    // Without db= the user's own database, made on first use in a folder of the account's alone; the
    // flange.dat beside the program stays as it was. A page's table named in another letter case is
    // that table, stored under the page's spelling with one provenance row.
    void defaultDatabaseIsTheUsersOwn()
    {
        const QString program = m_dir.filePath(QStringLiteral("davaro-calc"));
        QFile::remove(program);
        QVERIFY(QFile::copy(QDir(BuildBinFolder()).filePath(QStringLiteral("davaro-calc")), program));
        const QString folder = UserFolder();
        const QString own = folder + QStringLiteral("/flange.dat");
        const QByteArray shipped = Digest(m_db);
        const QString csv = Write(QStringLiteral("own.csv"), "DN,x\n1,2\n");
        for (const char *name : { "plpn1_6", "PlPn1_6" }) {
            const Run run
                = Calc({ QStringLiteral("name=") + QLatin1String(name), QStringLiteral("file=") + csv }, program);
            QCOMPARE(run.status, 0);
            QCOMPARE(run.out, QStringLiteral("table=PLPN1_6\nrows=1\n"));
        }
        QCOMPARE(QFile::permissions(folder),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                | QFile::ExeUser);
        QCOMPARE(Digest(m_db), shipped);
        QCOMPARE(TablesOf(own), (QStringList { QStringLiteral("PLPN1_6"), QStringLiteral("provenance") }));
        QCOMPARE(ReadTable(own, QStringLiteral("PLPN1_6")).rows, (QList<QStringList> { { "1", "2" } }));
        QCOMPARE(ReadTable(own, QStringLiteral("provenance")).rows.size(), 1);
        QCOMPARE(
            ProvenanceOf(own, QStringLiteral("PLPN1_6")).value(QStringLiteral("计算或转录")), QStringLiteral("导入"));
    }

    // A name of no page in another letter case replaces the table SQL finds under it, and its
    // provenance row with it: one row, under the new spelling.
    void otherNameInAnotherCase()
    {
        const QString csv = Write(QStringLiteral("x.csv"), "DN\n1\n");
        for (const char *name : { "desk_table", "DESK_TABLE" }) {
            QCOMPARE(Calc({ QStringLiteral("name=") + QLatin1String(name), QStringLiteral("file=") + csv,
                              QStringLiteral("db=") + m_db })
                         .status,
                0);
        }
        const Contents provenance = ReadTable(m_db, QStringLiteral("provenance"));
        const qsizetype key = provenance.columns.indexOf(QStringLiteral("表名"));
        QStringList keys;
        for (const QStringList &row : provenance.rows) {
            if (row.at(key).compare(QStringLiteral("desk_table"), Qt::CaseInsensitive) == 0)
                keys.append(row.at(key));
        }
        QCOMPARE(keys, QStringList { QStringLiteral("DESK_TABLE") });
    }

    // Imports into the user's database at once, the first of them making it, queue up and all land,
    // even when no wait for another writer is set.
    void parallelImportsIntoTheUsersOwn()
    {
        UserFolder();
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "devove2Z", "davaro2000")
            .setValue("Database/BusyTimeoutMs", "0");
        QList<QProcess *> processes;
        const QString csv = Write(QStringLiteral("q.csv"), "DN,n\n1,2\n");
        for (int i = 0; i < 12; ++i) {
            auto *process = new QProcess(this);
            process->start(CalcProgram(),
                { QStringLiteral("import"), QStringLiteral("name=queue_%1").arg(i), QStringLiteral("file=") + csv });
            processes.append(process);
        }
        for (QProcess *process : processes) {
            QVERIFY(process->waitForFinished(90000));
            QVERIFY2(process->exitCode() == 0, process->readAllStandardError().constData());
            delete process;
        }
        const QString own = UserFolder(false) + QStringLiteral("/flange.dat");
        QCOMPARE(TablesOf(own).size(), 13);
        QCOMPARE(ReadTable(own, QStringLiteral("provenance")).rows.size(), 12);
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("csv"); // empty: no file at all
        QTest::addColumn<QString>("database"); // "copy": the fixture copy
        QTest::addColumn<QString>("reason"); // a part of the reason line
        QTest::addColumn<int>("status");
        QTest::newRow("ragged row") << QByteArray("DN,D\n10,90\n15\n20,105\n") << "copy"
                                    << "line 3" << 1;
        QTest::newRow("unterminated quote") << QByteArray("DN,D\n10,\"90\n") << "copy"
                                            << "line 2" << 1;
        QTest::newRow("unreadable file") << QByteArray() << "copy"
                                         << "nothere.csv" << 1;
        QTest::newRow("empty column name") << QByteArray("DN,,D\n1,2,3\n") << "copy"
                                           << "列名为空" << 1;
        QTest::newRow("duplicate column name") << QByteArray("DN,D,d\n1,2,3\n") << "copy"
                                               << "重复" << 1;
        QTest::newRow("NUL in a column name") << QByteArray("DN,D\0x\n1,2\n", 12) << "copy"
                                              << "NUL" << 1;
        QTest::newRow("GBK without encoding=gbk") << QByteArray("DN,\xb1\xb8\xd7\xa2\n1,2\n") << "copy"
                                                  << "line 1: not valid UTF-8" << 1;
        QTest::newRow("bad byte further down") << QByteArray("DN,x\n1,2\n3,\xff\n") << "copy"
                                               << "line 3: not valid UTF-8" << 1;
        QTest::newRow("not a database") << QByteArray("DN\n1\n") << "junk"
                                        << "不是标准数据库文件" << 2;
        QTest::newRow("empty database file") << QByteArray("DN\n1\n") << "empty"
                                             << "不是标准数据库文件" << 2;
        QTest::newRow("no database file") << QByteArray("DN\n1\n") << "missing"
                                          << "数据库文件不存在" << 1;
    }
    void refusals()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, database);
        QFETCH(QString, reason);
        QFETCH(int, status);
        const QString file
            = csv.isEmpty() ? m_dir.filePath(QStringLiteral("nothere.csv")) : Write(QStringLiteral("bad.csv"), csv);
        QString db = m_db;
        if (database == QStringLiteral("junk"))
            db = Write(QStringLiteral("junk.dat"), "this is no database\n");
        else if (database == QStringLiteral("empty"))
            db = Write(QStringLiteral("empty.dat"), QByteArray());
        else if (database == QStringLiteral("missing"))
            db = m_dir.filePath(QStringLiteral("nowhere.dat"));
        const QByteArray before = Digest(db);
        const Run run
            = Calc({ QStringLiteral("name=PLPN1_6"), QStringLiteral("file=") + file, QStringLiteral("db=") + db });
        QCOMPARE(run.status, status);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith(QStringLiteral("davaro-calc: import: ")) && run.err.endsWith(QLatin1Char('\n'))
                && run.err.count(QLatin1Char('\n')) == 1,
            qPrintable(run.err));
        QVERIFY2(run.err.contains(reason), qPrintable(run.err));
        QCOMPARE(Digest(db), before);
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("nowhere.dat"))));
        QCOMPARE(ReadTable(m_db, QStringLiteral("PLPN1_6")).rows.size(), 29);
        QCOMPARE(Leftovers(m_dir.path()), QStringList());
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
            // Not the five seconds a user waits for another writer.
            QSettings(QSettings::NativeFormat, QSettings::UserScope, "devove2Z", "davaro2000")
                .setValue("Database/BusyTimeoutMs", "200");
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
        const QString why = MakeUnwritable(m_db);
        const auto writable = qScopeGuard([this] { AllowWriting(m_db); });
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        const QString csv = Write(QStringLiteral("ok.csv"), "DN\n1\n");
        const QByteArray before = Digest(m_db);
        const Run run
            = Calc({ QStringLiteral("name=PLPN1_6"), QStringLiteral("file=") + csv, QStringLiteral("db=") + m_db });
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("无法写入数据库")), qPrintable(run.err));
        QCOMPARE(Digest(m_db), before);
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("encoding");
        // "备注" and "两行" in GBK, as a spreadsheet here saves them.
        QTest::newRow("gbk") << QByteArray("DN,\xb1\xb8\xd7\xa2\r\n10,\xc1\xbd\xd0\xd0\r\n") << "gbk";
        QTest::newRow("utf-8 with byte order mark") << QByteArray("\xEF\xBB\xBF"
                                                                  "DN,备注\n10,两行\n")
                                                    << "utf-8";
        QTest::newRow("utf-8 by default") << QByteArray("DN,备注\n10,两行\n") << "";
    }
    void encodings()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, encoding);
        QStringList args { QStringLiteral("name=office"), QStringLiteral("file=") + Write(QStringLiteral("e.csv"), csv),
            QStringLiteral("db=") + m_db };
        if (!encoding.isEmpty())
            args.append(QStringLiteral("encoding=") + encoding);
        const Run run = Calc(args);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        const Contents table = ReadTable(m_db, QStringLiteral("office"));
        QCOMPARE(table.columns, (QStringList { QStringLiteral("DN"), QStringLiteral("备注") }));
        QCOMPARE(table.rows, (QList<QStringList> { { QStringLiteral("10"), QStringLiteral("两行") } }));
    }

    void badEncodingInput()
    {
        const Run run
            = Calc({ QStringLiteral("name=office"), QStringLiteral("file=") + Write(QStringLiteral("e.csv"), "DN\n1\n"),
                QStringLiteral("db=") + m_db, QStringLiteral("encoding=latin1") });
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(QStringLiteral("encoding")), qPrintable(run.err));
    }

    // Every import leaves a provenance row of its table, one only, replaced by the next import.
    void provenanceRow()
    {
        const QString csv = Write(QStringLiteral("p.csv"), "DN\n1\n");
        const QStringList args { QStringLiteral("name=PLPN1_6"), QStringLiteral("file=") + csv,
            QStringLiteral("db=") + m_db };
        QCOMPARE(Calc(args).status, 0);
        QMap<QString, QString> row = ProvenanceOf(m_db, QStringLiteral("PLPN1_6"));
        QVERIFY(!row.contains(QStringLiteral("twice")));
        const QString user = QString::fromLocal8Bit(getpwuid(getuid())->pw_name);
        const QString imported = row.value(QStringLiteral("来源"));
        QVERIFY2(imported.contains(user) && imported.contains(csv)
                && imported.contains(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd"))),
            qPrintable(imported));
        QCOMPARE(row.value(QStringLiteral("计算或转录")), QStringLiteral("导入"));

        QCOMPARE(Calc(args + QStringList { QStringLiteral("source=GB/T 9119-2010 表3，本院转录") }).status, 0);
        row = ProvenanceOf(m_db, QStringLiteral("PLPN1_6"));
        QVERIFY(!row.contains(QStringLiteral("twice")));
        QCOMPARE(row.value(QStringLiteral("来源")), QStringLiteral("GB/T 9119-2010 表3，本院转录"));
        // The other tables keep theirs.
        QVERIFY(!ProvenanceOf(m_db, QStringLiteral("WNPN1_6")).isEmpty());
    }

    void provenanceTableMadeWhenMissing()
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("drop"));
            db.setDatabaseName(m_db);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("DROP TABLE provenance")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("drop"));
        const Run run
            = Calc({ QStringLiteral("name=x"), QStringLiteral("file=") + Write(QStringLiteral("p.csv"), "DN\n1\n"),
                QStringLiteral("db=") + m_db, QStringLiteral("source=office") });
        QCOMPARE(run.status, 0);
        QCOMPARE(ProvenanceOf(m_db, QStringLiteral("x")).value(QStringLiteral("来源")), QStringLiteral("office"));
    }

    // A disk that fills up while the new database is written: the old file stays byte for byte and
    // nothing is left beside it.
    void fullDisk_data()
    {
        QTest::addColumn<qint64>("room"); // bytes a file may grow to, past the database's own size
        QTest::addColumn<QString>("reason"); // what the message must name
        // Not a byte: the queue's lock file cannot be written either, and the message says why.
        QTest::newRow("not a byte") << std::numeric_limits<qint64>::min() << QStringLiteral("不可写：File too large");
        QTest::newRow("not even room for the copy") << qint64(-4096) << QString();
        QTest::newRow("full while the rows go in") << qint64(8192) << QString();
    }
    void fullDisk()
    {
        QFETCH(qint64, room);
        QFETCH(QString, reason);
        QByteArray csv = "DN,text\n";
        for (int i = 0; i < 2000; ++i)
            csv += QByteArray::number(i) + ",a value long enough to need pages of their own " + QByteArray::number(i)
                + '\n';
        const QString file = Write(QStringLiteral("big.csv"), csv);
        const QByteArray before = Digest(m_db);
        const qint64 size = QFileInfo(m_db).size();
        const Run run
            = Calc({ QStringLiteral("name=PLPN1_6"), QStringLiteral("file=") + file, QStringLiteral("db=") + m_db },
                CalcProgram(), static_cast<rlim_t>(room < -size ? 0 : size + room));
        QCOMPARE(run.status, 1);
        QVERIFY2(
            run.err.contains(QStringLiteral("未作改动")) && run.err.count(QLatin1Char('\n')) == 1, qPrintable(run.err));
        QVERIFY2(run.err.contains(reason), qPrintable(run.err));
        QCOMPARE(Digest(m_db), before);
        QCOMPARE(Leftovers(m_dir.path()), QStringList());
        // The next import, with room, goes through.
        QCOMPARE(Calc({ QStringLiteral("name=PLPN1_6"), QStringLiteral("file=") + file, QStringLiteral("db=") + m_db })
                     .status,
            0);
        QCOMPARE(ReadTable(m_db, QStringLiteral("PLPN1_6")).rows.size(), 2000);
    }

    // Killed at any moment, an import leaves the old database or the new one, never a mix, and the
    // next import is not held up by what the killed one left.
    void killedMidway()
    {
        QByteArray csv = "DN,text\n";
        for (int i = 0; i < 100000; ++i)
            csv += QByteArray::number(i) + ",row " + QByteArray::number(i) + '\n';
        const QString file = Write(QStringLiteral("huge.csv"), csv);
        const QByteArray before = Digest(m_db);
        const QStringList args { QStringLiteral("import"), QStringLiteral("name=PLPN1_6"),
            QStringLiteral("file=") + file, QStringLiteral("db=") + m_db };
        for (int delayMs : { 5, 30, 80, 150 }) {
            QProcess process;
            process.start(CalcProgram(), args);
            QVERIFY(process.waitForStarted());
            QTest::qWait(delayMs);
            process.kill();
            process.waitForFinished();
            const qsizetype rows = ReadTable(m_db, QStringLiteral("PLPN1_6")).rows.size();
            QVERIFY2(rows == 100000 ? true : (rows == 29 && Digest(m_db) == before), qPrintable(QString::number(rows)));
        }
        QCOMPARE(Calc(args.mid(1)).status, 0);
        QCOMPARE(ReadTable(m_db, QStringLiteral("PLPN1_6")).rows.size(), 100000);
        QCOMPARE(Leftovers(m_dir.path()), QStringList());
    }

    // Imports of one database at the same time each keep their table.
    void parallelImports()
    {
        QList<QProcess *> processes;
        for (int i = 0; i < 4; ++i) {
            auto *process = new QProcess(this);
            const QString csv = Write(QStringLiteral("t%1.csv").arg(i), "DN,n\n1," + QByteArray::number(i) + "\n");
            process->start(CalcProgram(),
                { QStringLiteral("import"), QStringLiteral("name=parallel_%1").arg(i), QStringLiteral("file=") + csv,
                    QStringLiteral("db=") + m_db });
            processes.append(process);
        }
        for (QProcess *process : processes) {
            QVERIFY(process->waitForFinished(60000));
            QCOMPARE(process->exitCode(), 0);
            delete process;
        }
        for (int i = 0; i < 4; ++i) {
            const Contents table = ReadTable(m_db, QStringLiteral("parallel_%1").arg(i));
            QCOMPARE(table.rows, (QList<QStringList> { { QStringLiteral("1"), QString::number(i) } }));
        }
        QCOMPARE(Leftovers(m_dir.path()), QStringList());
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
