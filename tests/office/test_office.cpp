// davaro2000 - engineering calculator for process plant design.
// The office database on a real PostgreSQL server of the test's own (pgcluster.h) through the
// PostgreSQL ODBC driver: names as the server folds them, publishing (whole, or not at all, also when
// killed), every shipped table read from the server exactly as from the file, the program's data
// source, read-only readers, and the faults a desk meets (server stopped and back, wrong password,
// a server that does not answer).
#include "data/connection.h"
#include "data/datasource.h"
#include "data/headdata.h"
#include "data/officesource.h"
#include "data/publish.h"
#include "data/tableloader.h"
#include "data/tablesource.h"
#include "pgcluster.h"
#include "platform/message.h"
#include "tests/common/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Until the test ends, the processes stopped are let go on again (a stopped backend would hold up
// the server's own stop).
struct Stopped
{
    QList<qint64> pids;
    ~Stopped() { Continue(); }
    void Continue()
    {
        for (const qint64 pid : pids)
            kill(pid_t(pid), SIGCONT);
        pids.clear();
    }
};

struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

QString CalcProgram()
{
    return QDir(BuildBinFolder()).filePath(QStringLiteral("davaro-calc"));
}

// davaro-calc as the built program; extra environment as NAME=VALUE.
Run RunCalc(const QStringList &args, const QStringList &environment = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DAVARO_DATABASE"));
    env.remove(QString::fromLatin1(kDatabasePasswordVariable));
    for (const QString &pair : environment)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    process.start(CalcProgram(), args);
    Run run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QStringList TablesOfFile(const QString &file)
{
    QStringList tables;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("list"));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(QStringLiteral("select name from sqlite_master where type = 'table' order by name"), db);
            while (query.next())
                tables.append(query.value(0).toString());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("list"));
    return tables;
}

// A database file of `tables` tables of `rows` rows, every value carrying the version mark.
void WriteVersionedDatabase(const QString &file, int tables, int rows, const QString &version)
{
    QFile::remove(file);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        db.transaction();
        QSqlQuery query(db);
        for (int t = 0; t < tables; ++t) {
            QVERIFY(query.exec(
                QStringLiteral("CREATE TABLE \"BIG_%1\" (\"DN\" TEXT, \"尺寸A\" TEXT, \"尺寸B\" TEXT)").arg(t)));
            QVERIFY(query.prepare(QStringLiteral("INSERT INTO \"BIG_%1\" VALUES (?, ?, ?)").arg(t)));
            for (int r = 0; r < rows; ++r) {
                query.addBindValue(QString::number(r));
                query.addBindValue(version);
                query.addBindValue(QStringLiteral("%1-%2").arg(version).arg(r));
                QVERIFY(query.exec());
            }
        }
        QVERIFY(db.commit());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
}

void SetSetting(const QString &key, const QString &value)
{
    QSettings settings(
        QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("devove2Z"), QStringLiteral("davaro2000"));
    if (value.isNull())
        settings.remove(key);
    else
        settings.setValue(key, value);
}

} // namespace

class TestOffice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { FailOnAnyWarning(); }
    void cleanup();
    void cleanupTestCase();

    void publishedNames_data();
    void publishedNames();
    void connectionStrings_data();
    void connectionStrings();

    void everyShippedTableAsFromFile();
    void publishLeavesOtherTablesAlone();
    void publishFailureRollsBackAndNamesTable();
    void publishRefusesPasswordInArguments();
    void publishKilledLeavesOldTables();

    void pageTestsAgainstServer_data();
    void pageTestsAgainstServer();
    void dataSourceKeys();
    void gridAndHeadLookupsGetTitles();
    void readersCannotWrite();
    void userTableBeforeServer();
    void serverStoppedAndBack();
    void wrongPassword();
    void silentServerGivesUpInBoundedTime();
    void serverDownCommands_data();
    void serverDownCommands();
    void serverLostMidTables();
    void headLookupsGiveTheServerMessage();
    void commandsEndWithinTheDeadline_data();
    void commandsEndWithinTheDeadline();
    void longQueryEndsByTheStatementTimeout();
    void serverFaultsKeepTheWindow_data();
    void serverFaultsKeepTheWindow();
    void presenceKeepsTheWindow();
    void secondPickSupersedes();
    void readErrorIsNoMissingTable();
    void updateKeepsPublishedOrder();
    void tablePublishedBeforeStillRead();

private:
    Run Publish(const QString &file, const QString &database = QStringLiteral("davaro"));
    // environment: more NAME=VALUE pairs.
    Run TableFromServer(const QString &name, const QStringList &environment = {});
    // The program's data source over the server, with a small query timeout.
    void UseServerQuickly();
    // Holds an exclusive lock on a table in a session of its own until ReleaseLock.
    void HoldLock(QProcess &session, const QString &table);
    void ReleaseLock(QProcess &session);

    PgCluster m_cluster;
    QString m_temp;
};

void TestOffice::initTestCase()
{
    m_temp = InitTestEnvironment();
    // The faults here are meant: the driver's reasons are checked in the messages instead.
    QLoggingCategory::setFilterRules(QStringLiteral("davaro.database.warning=false"));
    QVERIFY2(QFile::exists(CalcProgram()), "davaro-calc is built beside flange.dat");
    QVERIFY2(m_cluster.Create(), qPrintable(m_cluster.error()));
    // Readers use the program's password setting; its default keeps the page tests unchanged.
    QVERIFY2(m_cluster.Sql(
                 QStringLiteral("ALTER ROLE reader PASSWORD '%1'").arg(QString::fromLatin1(kDefaultDatabasePassword))),
        qPrintable(m_cluster.error()));
}

void TestOffice::cleanup()
{
    SetSetting(QStringLiteral("Database/Connection"), QString());
    SetSetting(QString::fromLatin1(kKeyDatabasePassword), QString());
    SetSetting(QString::fromLatin1(kKeyQueryTimeout), QString());
    qunsetenv("DAVARO_DATABASE");
    m_cluster.Start();
}

void TestOffice::cleanupTestCase()
{
    QVERIFY(m_cluster.Stop());
}

Run TestOffice::Publish(const QString &file, const QString &database)
{
    const QString connection = m_cluster.Connection(QStringLiteral("publisher"), database);
    return RunCalc({ QStringLiteral("publish"), QStringLiteral("to=") + connection, QStringLiteral("db=") + file },
        { QString::fromLatin1(kDatabasePasswordVariable) + QLatin1Char('=')
            + PgCluster::Password(QStringLiteral("publisher")) });
}

Run TestOffice::TableFromServer(const QString &name, const QStringList &environment)
{
    return RunCalc({ QStringLiteral("table"), QStringLiteral("name=") + name },
        QStringList { QStringLiteral("DAVARO_DATABASE=") + m_cluster.Connection(QStringLiteral("reader")) }
            + environment);
}

void TestOffice::publishedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("published");
    QTest::newRow("flange table") << "PLPN1_6"
                                  << "plpn1_6";
    QTest::newRow("Chinese table") << "JB_T4712_92_表2"
                                   << "jb_t4712_92_表2";
    QTest::newRow("column of a lookup") << "公称直径DN"
                                        << "公称直径dn";
    QTest::newRow("already lower") << "provenance"
                                   << "provenance";
    QTest::newRow("only ASCII folds") << "ÄDN"
                                      << "Ädn";
    QTest::newRow("quoted names stay") << "φ (mm)"
                                       << "φ (mm)";
    QTest::newRow("digit first stays") << "2DN"
                                       << "2DN";
    // 21 characters of three bytes each: the 22nd would pass the server's 63 bytes.
    QTest::newRow("cut at a character") << QString(22, QChar(0x5c3a)) + QStringLiteral("A")
                                        << QString(21, QChar(0x5c3a));
    QTest::newRow("cut ASCII") << QString(70, QLatin1Char('A')) << QString(63, QLatin1Char('a'));
}

void TestOffice::publishedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, published);
    QCOMPARE(PublishedName(name), published);
    // The server finds the published name from the statement's own spelling.
    QString out;
    const QString reference = IsPlainIdentifier(name) ? name : QLatin1Char('"') + name + QLatin1Char('"');
    QVERIFY2(m_cluster.Sql(QStringLiteral("create temporary table %1 (a text); "
                                          "select relname from pg_class where relpersistence = 't' and relname = '%2'")
                               .arg(reference, published),
                 &out),
        qPrintable(m_cluster.error()));
    QCOMPARE(out.trimmed(), published);
}

void TestOffice::connectionStrings_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("reader");
    QTest::newRow("office")
        << "Driver=PostgreSQL Unicode;Servername=db.office;Port=5432;Database=davaro;Uid=reader"
        << "Driver=PostgreSQL Unicode;Servername=db.office;Port=5432;Database=davaro;Username=reader;"
           "ReadOnly=1;UseDeclareFetch=1;Fetch=1000;CommLog=0;Pqopt={connect_timeout=5 keepalives=1 keepalives_idle=3 "
           "keepalives_interval=1 "
           "keepalives_count=3 tcp_user_timeout=6000 options='-c default_transaction_read_only=on -c "
           "statement_timeout=10000 -c lock_timeout=5000'}";
    QTest::newRow("communication log asked for")
        << "Driver=PostgreSQL Unicode;Servername=h;CommLog=1"
        << "Driver=PostgreSQL Unicode;Servername=h;CommLog=1;ReadOnly=1;UseDeclareFetch=1;Fetch=1000;Pqopt={"
           "connect_timeout=5 keepalives=1 "
           "keepalives_idle=3 keepalives_interval=1 keepalives_count=3 tcp_user_timeout=6000 options='-c "
           "default_transaction_read_only=on -c statement_timeout=10000 -c lock_timeout=5000'}";
    QTest::newRow("password and read-write dropped")
        << "Driver={PostgreSQL Unicode};Server=h;PWD={a;b}}};ReadOnly=0;ConnSettings={SET search_path = "
           "s};Pqopt={sslmode=require}"
        << "Driver=PostgreSQL Unicode;Servername=h;ConnSettings={SET search_path = "
           "s};ReadOnly=1;UseDeclareFetch=1;Fetch=1000;CommLog=0;Pqopt={connect_timeout=5 "
           "keepalives=1 keepalives_idle=3 keepalives_interval=1 keepalives_count=3 tcp_user_timeout=6000 "
           "options='-c default_transaction_read_only=on -c statement_timeout=10000 -c lock_timeout=5000' "
           "sslmode=require}";
    QTest::newRow("fetching as the connection says")
        << "Driver=PostgreSQL Unicode;Servername=h;UseDeclareFetch=0"
        << "Driver=PostgreSQL Unicode;Servername=h;UseDeclareFetch=0;ReadOnly=1;CommLog=0;Pqopt={connect_timeout=5 "
           "keepalives=1 keepalives_idle=3 keepalives_interval=1 keepalives_count=3 tcp_user_timeout=6000 options='-c "
           "default_transaction_read_only=on -c statement_timeout=10000 -c lock_timeout=5000'}";
    QTest::newRow("other driver as given") << "Driver=SQLite3;Database=/x/flange.dat;Password=p"
                                           << "Driver=SQLite3;Database=/x/flange.dat";
}

void TestOffice::connectionStrings()
{
    QFETCH(QString, connection);
    QFETCH(QString, reader);
    QCOMPARE(ReaderConnectionString(connection), reader);
    QVERIFY(!WriterConnectionString(connection).contains(QStringLiteral("ReadOnly=1")));
    QCOMPARE(
        ConnectionValue(ParseConnectionString(WithPassword(connection, QStringLiteral("p;}w"))), QStringLiteral("PWD")),
        QStringLiteral("p;}w"));
}

void TestOffice::everyShippedTableAsFromFile()
{
    const QString file = DataFilePath(QString::fromLatin1(kDatabaseFileName));
    const Run published = Publish(file);
    QVERIFY2(published.status == 0, published.err.constData());
    const QStringList tables = TablesOfFile(file);
    QVERIFY(tables.size() > 10);
    QVERIFY(published.out.contains("tables=" + QByteArray::number(tables.size()) + '\n'));
    for (const QString &table : tables) {
        const Run fromFile = RunCalc({ QStringLiteral("table"), QStringLiteral("name=") + table });
        const Run fromServer = TableFromServer(table);
        QVERIFY2(fromFile.status == 0, qPrintable(table + QString::fromUtf8(fromFile.err)));
        QCOMPARE(fromServer.status, fromFile.status);
        QCOMPARE(fromServer.out, fromFile.out);
        // Without a UTF-8 locale (cron, env -i) the non-ASCII values come as they are.
        QCOMPARE(TableFromServer(table, { QStringLiteral("LANG=C"), QStringLiteral("LC_ALL=C") }).out, fromFile.out);
        // The same provenance; only the line saying where the table was read differs.
        QCOMPARE(fromServer.err,
            QByteArray(fromFile.err)
                .replace(OriginLine(TableOrigin::Shipped).toUtf8(), OriginLine(TableOrigin::Office).toUtf8()));
    }
    // A table that is in neither: the loader's message from both.
    QCOMPARE(TableFromServer(QStringLiteral("PLPN9_9")).err,
        RunCalc({ QStringLiteral("table"), QStringLiteral("name=PLPN9_9") }).err);
}

void TestOffice::publishLeavesOtherTablesAlone()
{
    QVERIFY(
        m_cluster.Sql(QStringLiteral("CREATE TABLE office_notes (note text); INSERT INTO office_notes VALUES ('kept');"
                                     "ALTER TABLE office_notes OWNER TO publisher")));
    const QString file = QDir(m_temp).filePath(QStringLiteral("small.dat"));
    WriteVersionedDatabase(file, 2, 3, QStringLiteral("v1"));
    const Run run = Publish(file);
    QVERIFY2(run.status == 0, run.err.constData());
    QCOMPARE(run.out, QByteArray("table=BIG_0 rows=3\ntable=BIG_1 rows=3\ntables=2\nrows=6\n"));
    QString out;
    QVERIFY(m_cluster.Sql(QStringLiteral("select note from office_notes"), &out));
    QCOMPARE(out.trimmed(), QStringLiteral("kept"));
    // The unquoted names the statements write find the tables; titles are kept for folded columns.
    QVERIFY(m_cluster.Sql(QStringLiteral("select count(*) from BIG_1 where DN = '2' and 尺寸A = 'v1'"), &out));
    QCOMPARE(out.trimmed(), QStringLiteral("1"));
    QVERIFY(m_cluster.Sql(QStringLiteral("select col_description('big_0'::regclass, 1)"), &out));
    QCOMPARE(out.trimmed(), QStringLiteral("DN"));
    // Readers may read what the publisher made.
    QVERIFY(m_cluster.Sql(QStringLiteral("select has_table_privilege('reader', 'big_0', 'SELECT')"), &out));
    QCOMPARE(out.trimmed(), QStringLiteral("t"));
}

void TestOffice::publishFailureRollsBackAndNamesTable()
{
    const QString file = QDir(m_temp).filePath(QStringLiteral("roll.dat"));
    WriteVersionedDatabase(file, 3, 5, QStringLiteral("old"));
    QVERIFY(Publish(file).status == 0);
    // A view of the same name cannot be dropped as a table: BIG_2 fails after BIG_0 and BIG_1 were replaced.
    QVERIFY(m_cluster.Sql(
        QStringLiteral("DROP TABLE big_2; CREATE VIEW big_2 AS SELECT 'x' AS a; ALTER VIEW big_2 OWNER TO publisher")));
    WriteVersionedDatabase(file, 3, 5, QStringLiteral("new"));
    const Run run = Publish(file);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("BIG_2"), run.err.constData());
    QVERIFY2(run.err.contains("服务器未作改动"), run.err.constData());
    QString out;
    QVERIFY(m_cluster.Sql(QStringLiteral("select count(*) from big_0 where 尺寸a = 'old'"), &out));
    QCOMPARE(out.trimmed(), QStringLiteral("5"));
    QVERIFY(m_cluster.Sql(QStringLiteral("DROP VIEW big_2")));

    // Names that would meet on the server are refused before anything is sent.
    const QString clash = QDir(m_temp).filePath(QStringLiteral("clash.dat"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("clash"));
        db.setDatabaseName(clash);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // Names the server cuts to the same 63 bytes.
        QVERIFY(query.exec(
            QStringLiteral("CREATE TABLE \"T1\" (\"%1A1\" TEXT, \"%1B2\" TEXT)").arg(QString(63, QLatin1Char('x')))));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("clash"));
    const Run refused = Publish(clash);
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains("T1") && refused.err.contains("xB2"), refused.err.constData());
}

void TestOffice::publishRefusesPasswordInArguments()
{
    const Run run = RunCalc({ QStringLiteral("publish"),
        QStringLiteral("to=") + m_cluster.Connection(QStringLiteral("publisher")) + QStringLiteral(";PWD=secret7") });
    QCOMPARE(run.status, 2);
    QVERIFY(!run.err.contains("secret7"));
    // A wrong publisher password: the driver's reason, never the password.
    const Run wrong = RunCalc(
        { QStringLiteral("publish"), QStringLiteral("to=") + m_cluster.Connection(QStringLiteral("publisher")),
            QStringLiteral("db=") + DataFilePath(QString::fromLatin1(kDatabaseFileName)) },
        { QString::fromLatin1(kDatabasePasswordVariable) + QStringLiteral("=not-the-pw-42") });
    QCOMPARE(wrong.status, 1);
    QVERIFY2(wrong.err.contains("password authentication failed"), wrong.err.constData());
    QVERIFY(!wrong.err.contains("not-the-pw-42") && !wrong.out.contains("not-the-pw-42"));
}

void TestOffice::publishKilledLeavesOldTables()
{
    const QString oldFile = QDir(m_temp).filePath(QStringLiteral("old.dat"));
    const QString newFile = QDir(m_temp).filePath(QStringLiteral("new.dat"));
    WriteVersionedDatabase(oldFile, 12, 3000, QStringLiteral("old"));
    WriteVersionedDatabase(newFile, 12, 3000, QStringLiteral("new"));
    QVERIFY(Publish(oldFile).status == 0);

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kDatabasePasswordVariable), PgCluster::Password(QStringLiteral("publisher")));
    process.setProcessEnvironment(env);
    process.start(CalcProgram(),
        { QStringLiteral("publish"), QStringLiteral("to=") + m_cluster.Connection(QStringLiteral("publisher")),
            QStringLiteral("db=") + newFile });
    // Killed once some tables are on the server, before the commit.
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    while (!out.contains("table=BIG_3 ") && timer.elapsed() < 60000) {
        process.waitForReadyRead(1000);
        out += process.readAllStandardOutput();
    }
    QVERIFY2(!out.contains("tables="), "publish finished before it could be killed");
    kill(pid_t(process.processId()), SIGKILL);
    QVERIFY(process.waitForFinished());

    const auto countOf = [&](const QString &version) {
        QString total;
        QStringList parts;
        for (int t = 0; t < 12; ++t)
            parts.append(QStringLiteral("(select count(*) from big_%1 where 尺寸a = '%2')").arg(t).arg(version));
        m_cluster.Sql(QStringLiteral("select ") + parts.join(QLatin1Char('+')), &total);
        return total.trimmed();
    };
    QCOMPARE(countOf(QStringLiteral("old")), QStringLiteral("36000"));
    QCOMPARE(countOf(QStringLiteral("new")), QStringLiteral("0"));
    // The server holds no lock of the killed publisher: the next publish goes through whole.
    QVERIFY(Publish(newFile).status == 0);
    QCOMPARE(countOf(QStringLiteral("new")), QStringLiteral("36000"));
    QCOMPARE(countOf(QStringLiteral("old")), QStringLiteral("0"));
}

void TestOffice::pageTestsAgainstServer_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("fixture");
    // Functions that need the file itself (a broken database) stay with the file.
    QTest::addColumn<QStringList>("fileOnly");
    const QString pages = QStringLiteral(TABLEPAGES_FIXTURE_DB);
    QTest::newRow("flange") << QStringLiteral(FLANGEPAGE_TEST) << pages << QStringList();
    QTest::newRow("manhole") << QStringLiteral(MANHOLEPAGE_TEST) << pages << QStringList();
    QTest::newRow("support") << QStringLiteral(SUPPORTPAGE_TEST) << pages << QStringList();
    QTest::newRow("standards") << QStringLiteral(STANDARDSPAGE_TEST) << pages << QStringList();
    QTest::newRow("head") << QStringLiteral(HEADPAGE_TEST) << QStringLiteral(HEAD_FIXTURE_DB)
                          << QStringList { QStringLiteral("failingStatements") };
}

void TestOffice::pageTestsAgainstServer()
{
    QFETCH(QString, program);
    QFETCH(QString, fixture);
    QFETCH(QStringList, fileOnly);
    const QString database = QStringLiteral("fixture_") + QString::fromLatin1(QTest::currentDataTag());
    QVERIFY2(m_cluster.CreateDatabase(database), qPrintable(m_cluster.error()));
    const Run published = Publish(fixture, database);
    QVERIFY2(published.status == 0, published.err.constData());

    QProcess list;
    list.start(program, { QStringLiteral("-functions") });
    QVERIFY(list.waitForFinished(60000));
    QStringList functions;
    for (const QString &line : QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString name = line.trimmed().remove(QStringLiteral("()"));
        if (!name.isEmpty() && !fileOnly.contains(name))
            functions.append(name);
    }
    QVERIFY(!functions.isEmpty());
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DAVARO_DATABASE"), m_cluster.Connection(QStringLiteral("reader"), database));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, functions);
    QVERIFY(process.waitForFinished(240000));
    const QByteArray output = process.readAll();
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, output.constData());
    QVERIFY2(output.contains(" 0 failed"), output.constData());
}

void TestOffice::dataSourceKeys()
{
    SetSetting(QStringLiteral("Database/Connection"), m_cluster.Connection(QStringLiteral("reader")));
    QVERIFY(CreateDataSource());
    QSettings ini(qEnvironmentVariable("ODBCINI"), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("flange"));
    QCOMPARE(ini.value(QStringLiteral("Driver")).toString(), QStringLiteral("PostgreSQL Unicode"));
    QCOMPARE(ini.value(QStringLiteral("Servername")).toString(), m_cluster.folder());
    QCOMPARE(ini.value(QStringLiteral("Database")).toString(), QStringLiteral("davaro"));
    QCOMPARE(ini.value(QStringLiteral("Username")).toString(), QStringLiteral("reader"));
    QCOMPARE(ini.value(QStringLiteral("ReadOnly")).toString(), QStringLiteral("1"));
    QVERIFY(ini.value(QStringLiteral("Pqopt")).toString().contains(QStringLiteral("connect_timeout=5")));
    QVERIFY(!ini.childKeys().contains(QStringLiteral("dbq")));
    QFile file(qEnvironmentVariable("ODBCINI"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains(kDefaultDatabasePassword));
    QVERIFY(RemoveDataSource());

    // No driver of that name: the data source message, and no data source.
    QStringList messages;
    SetSetting(QStringLiteral("Database/Connection"), QStringLiteral("Driver=No Such Driver;Servername=x"));
    QVERIFY(!CreateDataSource(&messages));
    QVERIFY(messages.last().startsWith(QString::fromUtf8(kDataSourceFailureMessage)));
    QVERIFY(!DataSourceExists());
}

namespace {

QStringList HeaderOf(const GridTable &table)
{
    QStringList header;
    for (int c = 0; c < table.columns && table.rows > 0; ++c)
        header.append(table.At(0, c).text);
    return header;
}

} // namespace

void TestOffice::gridAndHeadLookupsGetTitles()
{
    const Run run = Publish(DataFilePath(QString::fromLatin1(kDatabaseFileName)));
    QVERIFY2(run.status == 0, run.err.constData());
    SetSetting(QStringLiteral("Database/Connection"), m_cluster.Connection(QStringLiteral("reader")));
    QVERIFY(CreateDataSource());
    {
        TableLoader loader;
        const TableLoad loaded = loader.Load(QStringLiteral("EHB"));
        QVERIFY2(loaded.message.isEmpty(), qPrintable(loaded.message));
        const GridTable &table = loaded.table;
        QCOMPARE(table.At(0, 0).text, QStringLiteral("DN"));
        QVERIFY(HeaderOf(table).contains(QStringLiteral("总高度H")));
    }
    // The head lookups' unquoted DN=? finds the folded column; the depth label keeps its title.
    const HeadDbValues values = QueryHeadValues(QStringLiteral("159"), QStringLiteral("4"));
    QVERIFY(values.ok);
    QCOMPARE(values.depthLabel.value_or(QString()), QStringLiteral("总高度H:"));
    RemoveDataSource();
}

void TestOffice::readersCannotWrite()
{
    // Even a role that may write reads only through the readers' connection.
    QString connection = m_cluster.Connection(QStringLiteral("publisher"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("reader"));
        db.setDatabaseName(
            WithPassword(ReaderConnectionString(connection), PgCluster::Password(QStringLiteral("publisher"))));
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        QVERIFY(!query.exec(QStringLiteral("CREATE TABLE scribble (a text)")));
        // The driver refuses it, and the server would too.
        QVERIFY2(query.lastError().text().contains(QStringLiteral("readonly")), qPrintable(query.lastError().text()));
        QVERIFY(query.exec(QStringLiteral("select current_setting('default_transaction_read_only')")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("on"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
}

// A table the user imported wins over the server's, which wins over the shipped one; removed, the
// server's shows again. davaro-calc and the program's loader (through its data source) alike.
void TestOffice::userTableBeforeServer()
{
    const QString published = QDir(m_temp).filePath(QStringLiteral("office.dat"));
    QFile::remove(published);
    QVERIFY(QFile::copy(DataFilePath(QString::fromLatin1(kDatabaseFileName)), published));
    QFile::setPermissions(published, QFile::ReadOwner | QFile::WriteOwner);
    const QString serverCsv = QDir(m_temp).filePath(QStringLiteral("server.csv"));
    const QString userCsv = QDir(m_temp).filePath(QStringLiteral("user.csv"));
    for (const auto &[path, text] :
        { std::pair { serverCsv, "DN,mark\n10,server\n" }, std::pair { userCsv, "DN,mark\n10,user\n" } }) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QCOMPARE(RunCalc({ QStringLiteral("import"), QStringLiteral("name=PLPN1_6"), QStringLiteral("file=") + serverCsv,
                         QStringLiteral("db=") + published })
                 .status,
        0);
    QVERIFY(Publish(published).status == 0);
    const auto shown = [this]() {
        const Run run = TableFromServer(QStringLiteral("PLPN1_6"));
        return QByteArray(run.out.split('\n').value(1) + ' ' + run.err.trimmed().split('\n').last());
    };
    const QByteArray server = "10\tserver " + OriginLine(TableOrigin::Office).toUtf8();
    QCOMPARE(shown(), server);
    QCOMPARE(
        RunCalc({ QStringLiteral("import"), QStringLiteral("name=PLPN1_6"), QStringLiteral("file=") + userCsv }).status,
        0);
    QCOMPARE(shown(), "10\tuser " + OriginLine(TableOrigin::User).toUtf8());
    SetSetting(QStringLiteral("Database/Connection"), m_cluster.Connection(QStringLiteral("reader")));
    QVERIFY(CreateDataSource());
    {
        TableLoader loader;
        QCOMPARE(loader.Load(QStringLiteral("PLPN1_6")).table.At(1, 1).text, QStringLiteral("user"));
        QCOMPARE(loader.origin(), TableOrigin::User);
        QCOMPARE(RunCalc({ QStringLiteral("remove"), QStringLiteral("name=PLPN1_6") }).status, 0);
        // The next load sees the removal, without a new loader.
        QCOMPARE(loader.Load(QStringLiteral("PLPN1_6")).table.At(1, 1).text, QStringLiteral("server"));
        QCOMPARE(loader.origin(), TableOrigin::Office);
    }
    RemoveDataSource();
    QCOMPARE(shown(), server);
}

void TestOffice::serverStoppedAndBack()
{
    QVERIFY(Publish(DataFilePath(QString::fromLatin1(kDatabaseFileName))).status == 0);
    SetSetting(QStringLiteral("Database/Connection"), m_cluster.Connection(QStringLiteral("reader")));
    QVERIFY(CreateDataSource());
    {
        TableLoader loader;
        const TableLoad first = loader.Load(QStringLiteral("EHA1"));
        QVERIFY2(first.message.isEmpty(), qPrintable(first.message));
        const QStringList header = HeaderOf(first.table);
        QVERIFY(!header.isEmpty());

        QVERIFY(m_cluster.Stop());
        QElapsedTimer timer;
        timer.start();
        const TableLoad failed = loader.Load(QStringLiteral("EHA1"));
        // Not a speed figure: the load must give up instead of hanging.
        QVERIFY(timer.elapsed() < 30000);
        QCOMPARE(failed.table.rows, 0);
        QVERIFY2(failed.message.startsWith(QStringLiteral("无法连接数据库服务器")), qPrintable(failed.message));

        QVERIFY(m_cluster.Start());
        const TableLoad back = loader.Load(QStringLiteral("EHA1"));
        QCOMPARE(HeaderOf(back.table), header);
        QVERIFY2(back.message.isEmpty(), qPrintable(back.message));

        // Restarted while no table was loading: the next load still works, on a new connection.
        QVERIFY(m_cluster.Stop());
        QVERIFY(m_cluster.Start());
        const TableLoad again = loader.Load(QStringLiteral("EHA1"));
        QCOMPARE(HeaderOf(again.table), header);
        QVERIFY2(again.message.isEmpty(), qPrintable(again.message));
    }
    RemoveDataSource();
}

void TestOffice::wrongPassword()
{
    QVERIFY(Publish(DataFilePath(QString::fromLatin1(kDatabaseFileName))).status == 0);
    SetSetting(QString::fromLatin1(kKeyDatabasePassword), QStringLiteral("wrong-pw-7781"));
    const Run run = TableFromServer(QStringLiteral("PLPN1_6"));
    QCOMPARE(run.status, 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains("无法连接数据库服务器"), run.err.constData());
    QVERIFY2(run.err.contains("password authentication failed"), run.err.constData());
    QVERIFY(!run.err.contains("wrong-pw-7781"));
}

void TestOffice::silentServerGivesUpInBoundedTime()
{
    // A listener that never answers stands for a server lost on a slow or broken network.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(listener >= 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    QVERIFY(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0);
    QVERIFY(listen(listener, 64) == 0);
    QVERIFY(getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) == 0);
    const QString connection
        = QStringLiteral("Driver=PostgreSQL Unicode;Servername=127.0.0.1;Port=%1;Database=davaro;Uid=reader")
              .arg(ntohs(address.sin_port));
    QElapsedTimer timer;
    timer.start();
    const Run run = RunCalc({ QStringLiteral("table"), QStringLiteral("name=PLPN1_6") },
        { QStringLiteral("DAVARO_DATABASE=") + connection });
    const qint64 elapsed = timer.elapsed();
    close(listener);
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("无法连接数据库服务器"), run.err.constData());
    // Not a speed figure: the connect timeout, with room for a loaded machine.
    QVERIFY2(elapsed < 40000, qPrintable(QString::number(elapsed)));
}

// With the server down every command says so, with the driver's reason, on one line: never a
// missing table or missing data.
void TestOffice::serverDownCommands_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("tables") << QStringList { QStringLiteral("tables") };
    QTest::newRow("table") << QStringList { QStringLiteral("table"), QStringLiteral("name=PLPN1_6") };
    QTest::newRow("head") << QStringList { QStringLiteral("head") };
    QTest::newRow("head with thickness") << QStringList { QStringLiteral("head"), QStringLiteral("DN=500"),
        QStringLiteral("thickness=8") };
}

void TestOffice::serverDownCommands()
{
    QFETCH(QStringList, args);
    QVERIFY(m_cluster.Stop());
    const Run run
        = RunCalc(args, { QStringLiteral("DAVARO_DATABASE=") + m_cluster.Connection(QStringLiteral("reader")) });
    QCOMPARE(run.status, 1);
    QVERIFY(run.out.isEmpty());
    const QString err = QString::fromUtf8(run.err);
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
    QVERIFY2(err.contains(QString::fromUtf8(kServerUnreachableMessage)), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral(".s.PGSQL")), qPrintable(err)); // the driver's reason
    QVERIFY2(!err.contains(QStringLiteral("数据库中无此数据")), qPrintable(err));
}

// The server goes while tables reads them: the command fails, and lists nothing as missing.
void TestOffice::serverLostMidTables()
{
    QVERIFY(Publish(DataFilePath(QString::fromLatin1(kDatabaseFileName))).status == 0);
    // A session holding one table keeps the command waiting there until the server stops.
    const QString holder = QStringLiteral("holder");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), holder);
        db.setDatabaseName(WithPassword(
            m_cluster.Connection(QStringLiteral("publisher")), PgCluster::Password(QStringLiteral("publisher"))));
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QVERIFY(db.transaction());
        QSqlQuery lock(db);
        QVERIFY2(lock.exec(QStringLiteral("LOCK TABLE plpn1_6 IN ACCESS EXCLUSIVE MODE")),
            qPrintable(lock.lastError().text()));
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DAVARO_DATABASE"), m_cluster.Connection(QStringLiteral("reader")));
    process.setProcessEnvironment(env);
    process.start(CalcProgram(), { QStringLiteral("tables") });
    QVERIFY(process.waitForStarted());
    // Until the command waits for the held table.
    bool waiting = false;
    for (int i = 0; i < 300 && !waiting; ++i) {
        QString output;
        m_cluster.Sql(QStringLiteral("select count(*) from pg_stat_activity where wait_event_type = 'Lock'"), &output);
        waiting = output.trimmed().toInt() > 0;
        if (!waiting)
            QTest::qWait(100);
    }
    QVERIFY(waiting);
    QVERIFY(m_cluster.Stop());
    QVERIFY(process.waitForFinished(60000));
    QSqlDatabase::removeDatabase(holder);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
    QVERIFY2(err.startsWith(QStringLiteral("davaro-calc: tables: ") + QString::fromUtf8(kServerUnreachableMessage)),
        qPrintable(err));
}

// Every table held by another session: the commands fail with the server's reason for the lock;
// with their backends stopped while they wait, they end within the window's deadline and say so.
// Never a missing table, never "no such data".
void TestOffice::commandsEndWithinTheDeadline_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("queryTimeoutMs"); // the lock timeout is half of it
    QTest::addColumn<QString>("reason");
    QTest::newRow("all tables locked") << "lock" << 1500 << "lock timeout";
    // Room enough to see the waits and stop their backends before the lock timeout.
    QTest::newRow("waiting backends stopped") << "stop" << 6000 << "没有回答";
}

void TestOffice::commandsEndWithinTheDeadline()
{
    QFETCH(QString, fault);
    QFETCH(int, queryTimeoutMs);
    QFETCH(QString, reason);
    QVERIFY(Publish(DataFilePath(QString::fromLatin1(kDatabaseFileName))).status == 0);
    QString tables;
    QVERIFY(m_cluster.Sql(
        QStringLiteral("select string_agg(quote_ident(tablename), ', ') from pg_tables where schemaname = 'public'"),
        &tables));
    QProcess session;
    const auto release = qScopeGuard([&] { ReleaseLock(session); });
    QVERIFY2(m_cluster.StartSql(session,
                 QStringLiteral("BEGIN; LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE; SELECT pg_sleep(60); COMMIT;")
                     .arg(tables.trimmed())),
        qPrintable(m_cluster.error()));
    QVERIFY(QTest::qWaitFor(
        [&]() {
            QString out;
            m_cluster.Sql(QStringLiteral("select count(*) from pg_stat_activity where query like '%pg_sleep(60)%' "
                                         "and state = 'active' and pid <> pg_backend_pid()"),
                &out);
            return out.trimmed() == QLatin1String("1");
        },
        30000));
    SetSetting(QString::fromLatin1(kKeyQueryTimeout), QString::number(queryTimeoutMs));
    const QList<QStringList> commands { { QStringLiteral("table"), QStringLiteral("name=PLPN1_6") },
        { QStringLiteral("tables") },
        { QStringLiteral("head"), QStringLiteral("DN=500"), QStringLiteral("thickness=8") } };
    // The three at once, so the deadline is waited out once.
    std::vector<std::unique_ptr<QProcess>> processes;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DAVARO_DATABASE"), m_cluster.Connection(QStringLiteral("reader")));
    QElapsedTimer clock;
    clock.start();
    for (const QStringList &args : commands) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->setProcessEnvironment(env);
        processes.back()->start(CalcProgram(), args);
        QVERIFY(processes.back()->waitForStarted());
    }
    Stopped stopped;
    if (fault == QLatin1String("stop")) {
        // Each backend stopped as soon as it is seen waiting for the lock.
        QVERIFY(QTest::qWaitFor(
            [&]() {
                QString out;
                m_cluster.Sql(QStringLiteral("select pid from pg_stat_activity where usename = 'reader' and "
                                             "wait_event_type = 'Lock'"),
                    &out);
                for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                    const qint64 pid = line.trimmed().toLongLong();
                    if (pid > 0 && !stopped.pids.contains(pid) && kill(pid_t(pid), SIGSTOP) == 0)
                        stopped.pids.append(pid);
                }
                return stopped.pids.size() >= qsizetype(commands.size());
            },
            30000));
    }
    const int deadlineMs = kServerConnectTimeoutSeconds * 1000 + queryTimeoutMs + 2000;
    for (std::size_t i = 0; i < processes.size(); ++i) {
        QProcess &process = *processes[i];
        // Room for a loaded machine beyond the deadline, far short of a wait without end.
        QVERIFY2(process.waitForFinished(deadlineMs + 20000), qPrintable(commands[i].join(QLatin1Char(' '))));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(process.exitCode() == 1 && err.count(QLatin1Char('\n')) == 1, qPrintable(err));
        QVERIFY2(err.contains(QString::fromUtf8(kServerUnreachableMessage)) && err.contains(reason), qPrintable(err));
        QVERIFY2(!err.contains(QStringLiteral("数据库中无此数据")), qPrintable(err));
        QVERIFY2(!out.contains(QStringLiteral("缺")), qPrintable(out));
    }
    stopped.Continue();
}

// A statement the server is slow to answer, with no lock in its way, is ended by the statement
// timeout the session sets: the table read as a view that takes 20 s for its first row. Without the
// server's bound davaro-calc's own watch would end it later, saying the server did not answer.
void TestOffice::longQueryEndsByTheStatementTimeout()
{
    QVERIFY(Publish(DataFilePath(QString::fromLatin1(kDatabaseFileName))).status == 0);
    QVERIFY2(m_cluster.Sql(QStringLiteral(
                 "ALTER TABLE plpn1_6 RENAME TO plpn1_6_slow; "
                 "CREATE FUNCTION davaro_slow() RETURNS boolean LANGUAGE sql AS 'SELECT pg_sleep(20); SELECT true'; "
                 "CREATE VIEW plpn1_6 AS SELECT * FROM plpn1_6_slow WHERE davaro_slow(); "
                 "GRANT SELECT ON plpn1_6 TO reader;")),
        qPrintable(m_cluster.error()));
    const auto restore = qScopeGuard([&] {
        m_cluster.Sql(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = 'reader'; "
                                     "DROP VIEW plpn1_6; DROP FUNCTION davaro_slow(); "
                                     "ALTER TABLE plpn1_6_slow RENAME TO plpn1_6;"));
    });
    SetSetting(QString::fromLatin1(kKeyQueryTimeout), QStringLiteral("1500"));
    const Run run = TableFromServer(QStringLiteral("PLPN1_6"));
    const QString err = QString::fromUtf8(run.err);
    QCOMPARE(run.status, 1);
    QVERIFY2(
        err.contains(QString::fromUtf8(kServerUnreachableMessage)) && err.contains(QStringLiteral("statement timeout")),
        qPrintable(err));
}

// The head page's lookups with the server gone: the server's message for the page to show, not
// "no such data".
void TestOffice::headLookupsGiveTheServerMessage()
{
    QVERIFY(Publish(DataFilePath(QString::fromLatin1(kDatabaseFileName))).status == 0);
    SetSetting(QStringLiteral("Database/Connection"), m_cluster.Connection(QStringLiteral("reader")));
    QVERIFY(CreateDataSource());
    QVERIFY(QueryHeadThicknesses(QStringLiteral("159")).ok);
    QVERIFY(m_cluster.Stop());
    const HeadThicknessRows rows = QueryHeadThicknesses(QStringLiteral("159"));
    const HeadDbValues values = QueryHeadValues(QStringLiteral("159"), QStringLiteral("4"));
    RemoveDataSource();
    QVERIFY(!rows.ok);
    QVERIFY2(
        rows.serverFailure.startsWith(QString::fromUtf8(kServerUnreachableMessage)), qPrintable(rows.serverFailure));
    QVERIFY(!values.ok);
    QVERIFY2(values.serverFailure.startsWith(QString::fromUtf8(kServerUnreachableMessage)),
        qPrintable(values.serverFailure));
}

namespace {

constexpr int kTestQueryTimeoutMs = 1500;

// What a LoadInto handed to its page, and how the event loop fared meanwhile.
struct LoadSeen
{
    QList<GridTable> shown;
    QStringList messages;
    qint64 elapsedMs = 0;
    int ticks = 0; // of a 20 ms timer while the load ran
};

LoadSeen LoadAndWait(TableLoader &loader, const QString &table)
{
    LoadSeen seen;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&]() { ++seen.ticks; });
    timer.start();
    QElapsedTimer clock;
    clock.start();
    loader.LoadInto(table, [&](TableLoad shown) {
        seen.shown.append(std::move(shown.table));
        if (!shown.message.isEmpty())
            seen.messages.append(shown.message);
    });
    const bool ended = QTest::qWaitFor([&]() { return !loader.Loading(); }, 120000);
    seen.elapsedMs = clock.elapsed();
    if (!ended)
        seen.messages.append(QStringLiteral("<the load never ended>"));
    return seen;
}

} // namespace

void TestOffice::UseServerQuickly()
{
    SetSetting(QString::fromLatin1(kKeyQueryTimeout), QString::number(kTestQueryTimeoutMs));
    SetSetting(QStringLiteral("Database/Connection"), m_cluster.Connection(QStringLiteral("reader")));
    QVERIFY(CreateDataSource());
}

void TestOffice::HoldLock(QProcess &session, const QString &table)
{
    QVERIFY2(
        m_cluster.StartSql(session,
            QStringLiteral("BEGIN; LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE; SELECT pg_sleep(60); COMMIT;").arg(table)),
        qPrintable(m_cluster.error()));
    QVERIFY(QTest::qWaitFor(
        [&]() {
            QString out;
            m_cluster.Sql(QStringLiteral("select count(*) from pg_locks where relation = '%1'::regclass "
                                         "and mode = 'AccessExclusiveLock' and granted")
                              .arg(table),
                &out);
            return out.trimmed() == QLatin1String("1");
        },
        30000));
}

void TestOffice::ReleaseLock(QProcess &session)
{
    m_cluster.Sql(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                                 "where query like '%pg_sleep(60)%' and pid <> pg_backend_pid()"));
    session.waitForFinished(30000);
}

void TestOffice::serverFaultsKeepTheWindow_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason"); // in the message and on the grid's line
    QTest::newRow("table locked by another session") << "lock"
                                                     << "lock timeout";
    QTest::newRow("backend stopped") << "stop backend"
                                     << "没有回答";
    QTest::newRow("server stopped") << "stop server" << m_cluster.folder();
}

void TestOffice::serverFaultsKeepTheWindow()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    QVERIFY(Publish(DataFilePath(QString::fromLatin1(kDatabaseFileName))).status == 0);
    UseServerQuickly();
    QProcess session;
    Stopped stopped;
    {
        TableLoader loader;
        // The loader's connection is open before the fault.
        const LoadSeen before = LoadAndWait(loader, QStringLiteral("EHA1"));
        QVERIFY2(before.messages.isEmpty(), qPrintable(before.messages.join(QLatin1Char('\n'))));
        QVERIFY(!before.shown.isEmpty() && before.shown.last().rows > 1);

        if (fault == QLatin1String("lock")) {
            HoldLock(session, QStringLiteral("plpn1_6"));
        } else if (fault == QLatin1String("stop backend")) {
            stopped.pids = m_cluster.BackendsOf(QStringLiteral("reader"));
            QVERIFY(!stopped.pids.isEmpty());
            for (const qint64 pid : stopped.pids)
                QCOMPARE(kill(pid_t(pid), SIGSTOP), 0);
        } else {
            QVERIFY(m_cluster.Stop());
        }
        const LoadSeen seen = LoadAndWait(loader, QStringLiteral("PLPN1_6"));
        // Bounds with room for a loaded machine, not speed figures.
        QVERIFY2(seen.elapsedMs < TableLoader::AnswerDeadlineMs() + 10000, qPrintable(QString::number(seen.elapsedMs)));
        // The event loop ran all along: the timer kept firing.
        QVERIFY2(seen.ticks >= seen.elapsedMs / 200,
            qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(seen.ticks).arg(seen.elapsedMs)));
        QCOMPARE(seen.messages.size(), 1);
        QVERIFY2(seen.messages.first().startsWith(QString::fromUtf8(kServerFailureMessage) + QLatin1Char('\n'))
                && seen.messages.first().contains(reason),
            qPrintable(seen.messages.first()));
        // A load that took a while showed its busy line first.
        if (seen.elapsedMs > 2 * kBusyLineDelayMs) {
            QVERIFY(seen.shown.size() >= 2);
            QCOMPARE(seen.shown.first().emptyNotice, GridNotice::Loading);
            QCOMPARE(seen.shown.first().emptyText, TableLoader::LoadingText(QStringLiteral("PLPN1_6")));
        }
        const GridTable &emptied = seen.shown.last();
        QCOMPARE(emptied.rows, 0);
        QCOMPARE(emptied.emptyNotice, GridNotice::ServerUnreachable);
        QVERIFY2(
            emptied.emptyText.startsWith(QStringLiteral("单位服务器无响应：")) && emptied.emptyText.contains(reason),
            qPrintable(emptied.emptyText));

        // The next pick works: the lock gone, the server back, or (the stopped backend still
        // stopped) on a connection of its own.
        if (fault == QLatin1String("lock"))
            ReleaseLock(session);
        else if (fault == QLatin1String("stop server"))
            QVERIFY(m_cluster.Start());
        const LoadSeen after = LoadAndWait(loader, QStringLiteral("PLPN1_6"));
        QVERIFY2(after.messages.isEmpty(), qPrintable(after.messages.join(QLatin1Char('\n'))));
        QVERIFY(!after.shown.isEmpty());
        QCOMPARE(after.shown.last().Text(1, 0), QStringLiteral("10"));
        stopped.Continue();
    }
    ReleaseLock(session);
    RemoveDataSource();
}

// Which tables the server holds is asked for off the window's thread too: a page's lists grey once
// the answer comes, and a server that stopped answering leaves them as they are.
void TestOffice::presenceKeepsTheWindow()
{
    QVERIFY(Publish(DataFilePath(QString::fromLatin1(kDatabaseFileName))).status == 0);
    UseServerQuickly();
    Stopped stopped;
    {
        TableLoader loader;
        const auto ask = [&loader](int *ticks) {
            std::optional<TablePresence> seen;
            QTimer timer;
            timer.setInterval(20);
            QObject::connect(&timer, &QTimer::timeout, [ticks]() { ++*ticks; });
            timer.start();
            loader.PresentTablesInto([&seen](TablePresence presence) { seen = std::move(presence); });
            const bool returnedAtOnce = !seen.has_value();
            const bool answered
                = QTest::qWaitFor([&]() { return seen.has_value(); }, TableLoader::AnswerDeadlineMs() + 10000);
            return std::make_pair(returnedAtOnce, answered ? seen : std::nullopt);
        };
        int ticks = 0;
        const auto [waited, answered] = ask(&ticks);
        QVERIFY(waited);
        QVERIFY(answered && answered->known);
        QVERIFY(answered->Has(QStringLiteral("EHA1")));

        stopped.pids = m_cluster.BackendsOf(QStringLiteral("reader"));
        QVERIFY(!stopped.pids.isEmpty());
        for (const qint64 pid : stopped.pids)
            QCOMPARE(kill(pid_t(pid), SIGSTOP), 0);
        QElapsedTimer clock;
        clock.start();
        ticks = 0;
        const auto [returnedAtOnce, unanswered] = ask(&ticks);
        const qint64 elapsedMs = clock.elapsed();
        QVERIFY(returnedAtOnce);
        QVERIFY2(unanswered.has_value(), qPrintable(QString::number(elapsedMs)));
        QVERIFY(!unanswered->known);
        QVERIFY(!unanswered->Missing(QStringLiteral("EHA1")));
        // The event loop ran all along: the timer kept firing.
        QVERIFY2(ticks >= elapsedMs / 200, qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(ticks).arg(elapsedMs)));
        stopped.Continue();
        // A read says why it brought nothing: the standards find stops there instead of asking on.
        QVERIFY(m_cluster.Stop());
        LoadFailure failure = LoadFailure::None;
        QVERIFY(!loader.Read(QStringLiteral("EHA1"), &failure));
        QCOMPARE(failure, LoadFailure::ServerUnreachable);
        QVERIFY(m_cluster.Start());
    }
    RemoveDataSource();
}

void TestOffice::secondPickSupersedes()
{
    QVERIFY(Publish(DataFilePath(QString::fromLatin1(kDatabaseFileName))).status == 0);
    UseServerQuickly();
    QProcess session;
    HoldLock(session, QStringLiteral("plpn1_6"));
    {
        TableLoader loader;
        QList<GridTable> shown;
        QStringList messages;
        const auto show = [&](TableLoad loaded) {
            shown.append(std::move(loaded.table));
            if (!loaded.message.isEmpty())
                messages.append(loaded.message);
        };
        loader.LoadInto(QStringLiteral("PLPN1_6"), show);
        loader.LoadInto(QStringLiteral("EHA1"), show);
        QVERIFY(QTest::qWaitFor([&]() { return !loader.Loading(); }, 60000));
        // Past the lock timeout of the first: its failure never comes.
        QTest::qWait(kTestQueryTimeoutMs + 1000);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.last().At(0, 0).text, QStringLiteral("公称直径DN"));
        for (const GridTable &table : shown)
            QVERIFY(table.emptyNotice == GridNotice::None || table.emptyNotice == GridNotice::Loading);
        QCOMPARE(loader.GetSql(), TableLoader::SelectAllStatement(QStringLiteral("EHA1")));
    }
    ReleaseLock(session);
    RemoveDataSource();
}

void TestOffice::readErrorIsNoMissingTable()
{
    // A table the readers were never given: there, but not readable.
    QVERIFY(m_cluster.Sql(QStringLiteral("CREATE TABLE IF NOT EXISTS ungranted (a text)")));
    UseServerQuickly();
    {
        TableLoader loader;
        const LoadSeen seen = LoadAndWait(loader, QStringLiteral("UNGRANTED"));
        QCOMPARE(seen.messages, QStringList { QString::fromUtf8(kNoSuchDataMessage) });
        QCOMPARE(seen.shown.last().emptyNotice, GridNotice::ReadError);
        QVERIFY2(seen.shown.last().emptyText.startsWith(QStringLiteral("无法读取表 UNGRANTED："))
                && seen.shown.last().emptyText.contains(QStringLiteral("permission denied")),
            qPrintable(seen.shown.last().emptyText));
        // A table that is not there at all is still the missing one.
        const LoadSeen missing = LoadAndWait(loader, QStringLiteral("PLPN9_9"));
        QCOMPARE(missing.shown.last().emptyNotice, GridNotice::MissingTable);
        QCOMPARE(missing.shown.last().emptyText, TableLoader::MissingTableText(QStringLiteral("PLPN9_9")));
    }
    RemoveDataSource();
}

void TestOffice::updateKeepsPublishedOrder()
{
    QVERIFY(Publish(DataFilePath(QString::fromLatin1(kDatabaseFileName))).status == 0);
    QVERIFY(m_cluster.Sql(QStringLiteral("UPDATE plpn1_0 SET 钢管外径a = 钢管外径a WHERE 公称通径dn = '10'")));
    // The server's own order has DN 10 last now.
    QString out;
    QVERIFY(m_cluster.Sql(QStringLiteral("select 公称通径dn from plpn1_0"), &out));
    QCOMPARE(out.trimmed().split(QLatin1Char('\n')).last(), QStringLiteral("10"));
    const Run fromServer = TableFromServer(QStringLiteral("PLPN1_0"));
    QCOMPARE(fromServer.status, 0);
    QCOMPARE(fromServer.out, RunCalc({ QStringLiteral("table"), QStringLiteral("name=PLPN1_0") }).out);

    UseServerQuickly();
    {
        TableLoader loader;
        const LoadSeen seen = LoadAndWait(loader, QStringLiteral("PLPN1_0"));
        QVERIFY(!seen.shown.isEmpty());
        const GridTable &table = seen.shown.last();
        QCOMPARE(table.Text(1, 0), QStringLiteral("10"));
        QCOMPARE(table.Text(0, table.columns - 1), QStringLiteral("密封面高度f1"));
    }
    RemoveDataSource();
}

void TestOffice::tablePublishedBeforeStillRead()
{
    const QString file = QDir(m_temp).filePath(QStringLiteral("before.dat"));
    WriteVersionedDatabase(file, 1, 4, QStringLiteral("v"));
    QVERIFY(Publish(file).status == 0);
    const QByteArray expected = "DN\t尺寸A\t尺寸B\n0\tv\tv-0\n1\tv\tv-1\n2\tv\tv-2\n3\tv\tv-3\n";
    QCOMPARE(TableFromServer(QStringLiteral("BIG_0")).out, expected);
    // As the previous version published it: no position column.
    const QString position = QStringLiteral("select count(*) from pg_attribute where attrelid = 'big_0'::regclass "
                                            "and attname = 'davaro row' and not attisdropped");
    QString out;
    QVERIFY(m_cluster.Sql(QStringLiteral("ALTER TABLE big_0 DROP COLUMN \"davaro row\"")));
    QVERIFY(m_cluster.Sql(position, &out));
    QCOMPARE(out.trimmed(), QStringLiteral("0"));
    const Run before = TableFromServer(QStringLiteral("BIG_0"));
    QCOMPARE(before.status, 0);
    QCOMPARE(before.out, expected);
    UseServerQuickly();
    {
        TableLoader loader;
        const LoadSeen seen = LoadAndWait(loader, QStringLiteral("BIG_0"));
        QVERIFY2(seen.messages.isEmpty(), qPrintable(seen.messages.join(QLatin1Char('\n'))));
        QCOMPARE(seen.shown.last().rows, 5);
    }
    RemoveDataSource();
    // Publishing again gives it its position column back.
    QVERIFY(Publish(file).status == 0);
    QVERIFY(m_cluster.Sql(position, &out));
    QCOMPARE(out.trimmed(), QStringLiteral("1"));
    QCOMPARE(TableFromServer(QStringLiteral("BIG_0")).out, expected);
}

QTEST_GUILESS_MAIN(TestOffice)
#include "test_office.moc"
