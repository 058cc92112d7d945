// davaro2000 - engineering calculator for process plant design.
#include "data/connection.h"
#include "data/connectionstring.h"
#include "data/csv.h"
#include "data/datasource.h"
#include "data/headdata.h"
#include "data/officesource.h"
#include "data/rowreader.h"
#include "data/tablewriter.h"
#include "platform/settings.h"
#include "tests/common/testenv.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <cstdio>
#include <pwd.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

// The resolver of unixODBC itself of the user file (declared in odbcinstext.h, which needs its build set-up).
extern "C" int _odbcinst_UserINI(char *fileName, int verify);

namespace {

QByteArray ReadBytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDataSource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { FailOnAnyWarning(); }
    void cleanup();

    void attributeList();
    void addedQueriedAndRemoved();
    void leftoverIsReplaced();
    void entryAsItShouldBeIsLeftAlone_data();
    void entryAsItShouldBeIsLeftAlone();
    void failures_data();
    void failures();
    void databaseIsNeverWritten();
    void userFileResolvedAsTheDriverManagerDoes_data();
    void userFileResolvedAsTheDriverManagerDoes();
    void otherSectionsOfTheUserFileStay();
    void unwritableUserFile_data();
    void unwritableUserFile();
    void settingsFileReadableByItsOwnerOnly_data();
    void settingsFileReadableByItsOwnerOnly();
    void headLookupsWithoutUtf8Locale();
    void tableWriter_data();
    void tableWriter();
    void connectionStrings_data();
    void connectionStrings();
    void readerTimeoutsAreArguments();
    void driverInstalled_data();
    void driverInstalled();
    void commandConnectionNeedsNoDataSource();
    void failedOpenIsLogged();
    void replacedFileIsReopened();
    void vanishedFileIsNotCreatedEmpty();
    void columnNamesAreCut_data();
    void columnNamesAreCut();
    void csv_data();
    void csv();
    void csvLongLines_data();
    void csvLongLines();
    void longValueReadBack();
    void bytesAsTheTextsAre();
    void dataSourceFileNotARegularFile_data();
    void dataSourceFileNotARegularFile();

private:
    QString odbcIni() const { return qEnvironmentVariable("ODBCINI"); }
    QString readOdbcIni() const
    {
        QFile file(odbcIni());
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }
};

void TestDataSource::initTestCase()
{
    InitTestEnvironment();
    QVERIFY2(QFile::exists(DataFilePath(QStringLiteral("flange.dat"))), "flange.dat is built beside the program");
}

void TestDataSource::cleanup()
{
    CloseConnection(QStringLiteral("test"));
    RemoveDataSource();
    SetDataFolderOverride(BuildBinFolder());
    OpenSettings()->remove(QString::fromLatin1(kKeyOdbcDriver));
    OpenSettings()->remove(QString::fromLatin1(kKeyDatabaseConnection));
    OpenSettings()->remove(QString::fromLatin1(kKeyQueryTimeout));
    qunsetenv(kDatabaseEnvironment);
}

void TestDataSource::attributeList()
{
    const QByteArray list = DataSourceAttributes(QStringLiteral("/opt/davaro/flange.dat"));
    static const char raw[] = "DSN=flange\0SERVER=DEC\0dbq=/opt/davaro/flange.dat\0defaultdir=/opt/davaro/flange.dat\0";
    const QByteArray expected(raw, sizeof(raw)); // the literal's own NUL is the closing one
    QCOMPARE(list, expected);
}

void TestDataSource::addedQueriedAndRemoved()
{
    QVERIFY(!DataSourceExists());
    QStringList messages;
    QVERIFY(CreateDataSource(&messages));
    QCOMPARE(messages, QStringList());
    QVERIFY(DataSourceExists());
    const QString ini = readOdbcIni();
    QVERIFY2(ini.contains(QStringLiteral("NoCreat")), qPrintable(ini));
    QVERIFY(ini.contains(QStringLiteral("Database")));
    // The password is a setting handed to the driver, never written to the data source.
    QVERIFY(!ini.contains(QString::fromLatin1(kDefaultDatabasePassword)));

    {
        QSqlDatabase db = OpenConnection(QStringLiteral("test"));
        QVERIFY(db.isOpen());
        QSqlQuery query(db);
        query.setForwardOnly(true);
        QVERIFY(query.exec(QStringLiteral("select all * from PLPN1_6")));
        QVERIFY(CleanColumnName(query.record().fieldName(0)).startsWith(QStringLiteral("公称通径")));
        int rows = 0;
        while (query.next())
            ++rows;
        QVERIFY(rows > 0);
    }
    CloseConnection(QStringLiteral("test"));
    QVERIFY(RemoveDataSource());
    QVERIFY(!DataSourceExists());
}

void TestDataSource::leftoverIsReplaced()
{
    // A data source of an earlier run that points at a file that no longer exists.
    QFile file(odbcIni());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[flange]\nDriver=SQLite3\nDatabase=/nowhere/flange.dat\nNoCreat=1\n");
    file.close();
    QVERIFY(DataSourceExists());
    QVERIFY(CreateDataSource());
    QVERIFY(!readOdbcIni().contains(QStringLiteral("/nowhere")));
    QSqlDatabase db = OpenConnection(QStringLiteral("test"));
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("select all * from PLPN1_6")));
    QVERIFY(query.next());
}

// A start that finds the entry as it would write it writes nothing; any difference and it is
// written again, whole.
void TestDataSource::entryAsItShouldBeIsLeftAlone_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("as written") << QString() << QString() << false;
    QTest::newRow("keys in another case and order") << "NoCreat=1\nStepAPI=1"
                                                    << "STEPAPI=1\nnocreat=1" << false;
    QTest::newRow("another database") << "Database=/"
                                      << "Database=/nowhere/" << true;
    QTest::newRow("a key more") << "StepAPI=1"
                                << "StepAPI=1\nReadOnly=1" << true;
    QTest::newRow("a key less") << "NoCreat=1\n"
                                << "" << true;
    QTest::newRow("the entry twice") << "[flange]"
                                     << "[flange]\nDriver=SQLite3\n[flange]" << true;
}

void TestDataSource::entryAsItShouldBeIsLeftAlone()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, rewritten);
    QVERIFY(CreateDataSource());
    const QString written = readOdbcIni();
    QString changed = written;
    if (!from.isEmpty()) {
        QVERIFY2(changed.contains(from), qPrintable(changed));
        changed.replace(from, to);
    }
    {
        QFile file(odbcIni());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(changed.toLocal8Bit());
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.setFileTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime));
    }
    QStringList messages;
    QVERIFY(CreateDataSource(&messages));
    QCOMPARE(messages, QStringList());
    QCOMPARE(QFileInfo(odbcIni()).lastModified().date().year() != 2000, rewritten);
    QCOMPARE(readOdbcIni(), rewritten ? written : changed);
    QSqlDatabase db = OpenConnection(QStringLiteral("test"));
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("select all * from PLPN1_6")));
    QVERIFY(query.next());
}

void TestDataSource::failures_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<bool>("missingFile");
    QTest::newRow("driver not installed") << "No Such Driver" << false;
    QTest::newRow("data file missing") << QString() << true;
}

void TestDataSource::failures()
{
    QFETCH(QString, driver);
    QFETCH(bool, missingFile);
    QTemporaryDir empty;
    if (!driver.isEmpty())
        OpenSettings()->setValue(QString::fromLatin1(kKeyOdbcDriver), driver);
    if (missingFile)
        SetDataFolderOverride(empty.path());
    QStringList messages;
    QVERIFY(!CreateDataSource(&messages));
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.last().startsWith(QString::fromUtf8(kDataSourceFailureMessage)));
    QVERIFY(!DataSourceExists());
    // The driver must not have made an empty database in place of the missing one.
    QVERIFY(!QFile::exists(QDir(empty.path()).filePath(QStringLiteral("flange.dat"))));
}

void TestDataSource::databaseIsNeverWritten()
{
    const QString path = DataFilePath(QStringLiteral("flange.dat"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    file.close();
    QVERIFY(CreateDataSource());
    {
        QSqlDatabase db = OpenConnection(QStringLiteral("test"));
        QSqlQuery query(db);
        QVERIFY(!query.exec(QStringLiteral("create table scratch (a text)")));
        QVERIFY(!query.exec(QStringLiteral("delete from PLPN1_6")));
    }
    CloseConnection(QStringLiteral("test"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256), before);
}

void TestDataSource::userFileResolvedAsTheDriverManagerDoes_data()
{
    QTest::addColumn<QByteArray>("odbcIni");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QString>("expected"); // empty: .odbc.ini in the account's home folder
    QTest::newRow("ODBCINI names it") << QByteArray("/srv/odbc/user.ini") << QByteArray("/x") << "/srv/odbc/user.ini";
    QTest::newRow("HOME unlike the account's home") << QByteArray() << QByteArray("/x") << "";
    QTest::newRow("no HOME") << QByteArray() << QByteArray() << "";
}

void TestDataSource::userFileResolvedAsTheDriverManagerDoes()
{
    QFETCH(QByteArray, odbcIni);
    QFETCH(QByteArray, home);
    QFETCH(QString, expected);
    const QByteArray savedIni = qgetenv("ODBCINI");
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("ODBCINI", odbcIni);
    if (home.isEmpty())
        qunsetenv("HOME");
    else
        qputenv("HOME", home);
    char manager[4096] = {};
    _odbcinst_UserINI(manager, 0);
    const QString resolved = UserOdbcIniPath();
    qputenv("ODBCINI", savedIni);
    qputenv("HOME", savedHome);
    if (expected.isEmpty())
        expected = QFile::decodeName(getpwuid(getuid())->pw_dir) + QStringLiteral("/.odbc.ini");
    QCOMPARE(resolved, expected);
    QCOMPARE(resolved, QFile::decodeName(manager));
}

void TestDataSource::otherSectionsOfTheUserFileStay()
{
    const QByteArray others = "[ODBC Data Sources]\nother=SQLite3\n\n[other]\nDriver=SQLite3\nDatabase=/srv/other.db\n";
    {
        QFile file(odbcIni());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(others);
    }
    QVERIFY(CreateDataSource());
    QVERIFY(DataSourceExists());
    QVERIFY(RemoveDataSource());
    QVERIFY(!DataSourceExists());
    const QString after = readOdbcIni();
    for (const char *line : { "[other]", "Driver=SQLite3", "Database=/srv/other.db", "other=SQLite3" })
        QVERIFY2(after.contains(QString::fromLatin1(line)), qPrintable(after));
}

void TestDataSource::unwritableUserFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder") << "folder";
    QTest::newRow("unreadable garbage") << "garbage";
    QTest::newRow("read-only file") << "read-only";
    // The driver manager writes through links: a link to the system file must not make it the user's.
    QTest::newRow("link to the system file") << "system link";
    QTest::newRow("links to the system file") << "system link chain";
    QTest::newRow("link to the system driver list") << "driver list link";
    QTest::newRow("another user's file") << "foreign";
}

void TestDataSource::unwritableUserFile()
{
    QFETCH(QString, kind);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("odbc.ini"));
    const QString systemFolder = qEnvironmentVariable("ODBCSYSINI");
    if (kind == QStringLiteral("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind.endsWith(QStringLiteral("link"))) {
        const QString target = kind == QStringLiteral("driver list link") ? QStringLiteral("/odbcinst.ini")
                                                                          : QStringLiteral("/odbc.ini");
        QVERIFY(QFile::exists(systemFolder + target));
        QVERIFY(QFile::link(systemFolder + target, path));
    } else if (kind == QStringLiteral("system link chain")) {
        const QString middle = QDir(folder.path()).filePath(QStringLiteral("middle.ini"));
        QVERIFY(QFile::link(systemFolder + QStringLiteral("/odbc.ini"), middle));
        QVERIFY(QFile::link(QStringLiteral("middle.ini"), path));
    } else if (kind == QStringLiteral("foreign")) {
        if (::geteuid() != 0)
            QSKIP("making a file of another user needs root");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kind == QStringLiteral("garbage") ? QByteArray("\0\xff[[[\n=\n", 8) : QByteArray("[other]\n"));
        file.close();
        // Root too is held to the bits: the file is not one the user could write unprivileged.
        if (kind == QStringLiteral("read-only"))
            QFile::setPermissions(path, QFile::ReadOwner);
    }
    const QString systemFile = systemFolder + QStringLiteral("/odbc.ini");
    const QByteArray driverList = ReadBytesOf(systemFolder + QStringLiteral("/odbcinst.ini"));
    const QByteArray savedIni = qgetenv("ODBCINI");
    qputenv("ODBCINI", QFile::encodeName(path));
    QStringList messages;
    const bool created = CreateDataSource(&messages);
    const bool exists = DataSourceExists();
    qputenv("ODBCINI", savedIni);
    QVERIFY(!created);
    QVERIFY(!exists);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.last().startsWith(QString::fromUtf8(kDataSourceFailureMessage)) && messages.last().contains(path),
        qPrintable(messages.last()));
    QFile system(systemFile);
    QVERIFY(system.open(QIODevice::ReadOnly));
    QCOMPARE(system.readAll(), QByteArray());
    QCOMPARE(ReadBytesOf(systemFolder + QStringLiteral("/odbcinst.ini")), driverList);
}

void TestDataSource::settingsFileReadableByItsOwnerOnly_data()
{
    QTest::addColumn<bool>("existing"); // a file of an earlier version, readable by all
    QTest::newRow("new file") << false;
    QTest::newRow("file readable by all") << true;
}

void TestDataSource::settingsFileReadableByItsOwnerOnly()
{
    QFETCH(bool, existing);
    const QString path = OpenSettings()->fileName();
    QFile::remove(path);
    if (existing) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Database]\nPassword=secret\n");
        file.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        QCOMPARE(DatabasePassword(), QStringLiteral("secret"));
    }
    QVERIFY(WriteSwitchSetting(QStringLiteral("Sound"), true));
    ReadSwitchSetting(QStringLiteral("FillColor"));
    QVERIFY(WriteSwitchSetting(QStringLiteral("Sound"), false));
    QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(path);
}

// The head page's lookups in a program started without a UTF-8 locale (cron, env -i).
void TestDataSource::headLookupsWithoutUtf8Locale()
{
    const QByteArray saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    QVERIFY(CreateDataSource());
    const HeadThicknessRows rows = QueryHeadThicknesses(QStringLiteral("159"));
    const HeadDbValues values = QueryHeadValues(QStringLiteral("159"), rows.thicknesses.value(0));
    std::setlocale(LC_ALL, saved.constData());
    QVERIFY(rows.ok);
    QVERIFY(!rows.thicknesses.isEmpty());
    QVERIFY(values.ok);
    QCOMPARE(values.depthLabel.value_or(QString()), QStringLiteral("总高度H:"));
    QVERIFY(!values.volume.value_or(QString()).isEmpty());
}

void TestDataSource::tableWriter_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("inCsv");
    QTest::addColumn<QString>("reason"); // a part of it
    QTest::newRow("written") << QByteArray("DN,\"a, b\"\n1,x\n2,\n") << false << true << false << "";
    QTest::newRow("ragged: the CSV's fault, nothing logged")
        << QByteArray("DN,D\n1,2\n3\n") << false << false << true << "line 3";
    QTest::newRow("NUL in a name") << QByteArray("DN,D\0x\n1,2\n", 12) << false << false << true << "NUL";
    QTest::newRow("database refuses: its reason logged")
        << QByteArray("DN\n1\n") << true << false << false << "readonly";
}

void TestDataSource::tableWriter()
{
    QFETCH(QByteArray, csv);
    QFETCH(bool, readOnly);
    QFETCH(bool, ok);
    QFETCH(bool, inCsv);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("t.dat"));
    QVERIFY(QFile::copy(DataFilePath(QStringLiteral("flange.dat")), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    if (!ok && !inCsv)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^exec failed: .*") + reason));
    bool written = false;
    qsizetype rows = 0;
    TableWriteFailure failure;
    QStringList stored; // the second column's name, then its values
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        db.setDatabaseName(path);
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            CsvReader reader;
            reader.SetData(csv);
            written = WriteCsvTable(db, QStringLiteral("new \"table\""), reader, rows, failure);
            QSqlQuery query(db);
            if (written && query.exec(QStringLiteral("select * from \"new \"\"table\"\"\""))) {
                stored.append(query.record().fieldName(1));
                while (query.next())
                    stored.append(query.value(1).toString());
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    if (ok)
        QCOMPARE(stored, (QStringList { QStringLiteral("a, b"), QStringLiteral("x"), QString() }));
    QCOMPARE(written, ok);
    if (ok) {
        QCOMPARE(rows, 2);
        return;
    }
    QCOMPARE(failure.inCsv, inCsv);
    QVERIFY2(failure.reason.contains(reason), qPrintable(failure.reason));
}

void TestDataSource::connectionStrings_data()
{
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("office");
    QTest::newRow("none: the embedded file") << ""
                                             << ""
                                             << "";
    QTest::newRow("setting") << ""
                             << "Driver={PostgreSQL Unicode};Server=db"
                             << "Driver={PostgreSQL Unicode};Server=db";
    QTest::newRow("environment before setting") << "Driver={X};Server=env"
                                                << "Driver={Y};Server=set"
                                                << "Driver={X};Server=env";
}

void TestDataSource::connectionStrings()
{
    QFETCH(QString, environment);
    QFETCH(QString, setting);
    QFETCH(QString, office);
    if (!environment.isEmpty())
        qputenv(kDatabaseEnvironment, environment.toUtf8());
    if (!setting.isEmpty())
        OpenSettings()->setValue(QString::fromLatin1(kKeyDatabaseConnection), setting);
    QCOMPARE(DatabaseConnectionSetting(), office);
    const QString embedded = QStringLiteral("Driver={SQLite3};Database=%1;NoCreat=1;StepAPI=1")
                                 .arg(DataFilePath(QStringLiteral("flange.dat")));
    QCOMPARE(CommandConnectionString(), office.isEmpty() ? embedded : ReaderConnectionString(office));
    QCOMPARE(ProgramConnectionString(), QStringLiteral("flange"));
    // The password never goes into the string.
    QVERIFY(!CommandConnectionString().contains(QString::fromLatin1(kDefaultDatabasePassword)));
}

void TestDataSource::readerTimeoutsAreArguments()
{
    // The settings are read by the caller: given timeouts win over what is set.
    OpenSettings()->setValue(QString::fromLatin1(kKeyQueryTimeout), 4000);
    const QString connection = QStringLiteral("Driver={PostgreSQL Unicode};Server=db;PWD=secret");
    const QString given = ReaderConnectionString(connection, { 3000, 700 });
    QVERIFY2(given.contains(QStringLiteral("statement_timeout=3000 -c lock_timeout=700")), qPrintable(given));
    QVERIFY(!given.contains(QStringLiteral("secret")));
    QVERIFY2(ReaderConnectionString(connection).contains(QStringLiteral("statement_timeout=4000 -c lock_timeout=2000")),
        qPrintable(ReaderConnectionString(connection)));
    QCOMPARE(ConnectionValue(DataSourceKeys(connection, { 3000, 700 }), QStringLiteral("Pqopt")),
        ConnectionValue(ParseConnectionString(given), QStringLiteral("Pqopt")));
}

void TestDataSource::driverInstalled_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<bool>("installed");
    QTest::newRow("the embedded file's") << "SQLite3" << true;
    QTest::newRow("the server's") << "PostgreSQL Unicode" << true;
    QTest::newRow("case as the driver manager reads it") << "sqlite3" << true;
    QTest::newRow("unknown") << "No Such Driver" << false;
    QTest::newRow("none") << "" << false;
}

void TestDataSource::driverInstalled()
{
    QFETCH(QString, driver);
    QFETCH(bool, installed);
    QCOMPARE(DriverInstalled(driver), installed);
}

void TestDataSource::commandConnectionNeedsNoDataSource()
{
    const QByteArray odbcBefore = readOdbcIni().toUtf8();
    {
        QSqlDatabase db = OpenConnection(QStringLiteral("test"), CommandConnectionString());
        QVERIFY(db.isOpen());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("select all * from PLPN1_6")));
        QVERIFY(query.next());
        // Read-only, as the data source's connections are.
        QVERIFY(!query.exec(QStringLiteral("create table scratch (a text)")));
    }
    CloseConnection(QStringLiteral("test"));
    QVERIFY(!DataSourceExists());
    QCOMPARE(readOdbcIni().toUtf8(), odbcBefore);
}

void TestDataSource::failedOpenIsLogged()
{
    QTemporaryDir empty;
    const QString missing = QDir(empty.path()).filePath(QStringLiteral("flange.dat"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^open failed: .+")));
    {
        QSqlDatabase db = OpenConnection(QStringLiteral("test"), EmbeddedConnectionString(missing));
        QVERIFY(!db.isOpen());
    }
    CloseConnection(QStringLiteral("test"));
    QVERIFY(!QFile::exists(missing));
}

// A file renamed over the open one (what davaro-calc import does) is read from the next open on.
void TestDataSource::replacedFileIsReopened()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("flange.dat"));
    QVERIFY(QFile::copy(DataFilePath(QStringLiteral("flange.dat")), path));
    const auto count = [&]() {
        QSqlDatabase db = OpenConnection(QStringLiteral("test"), EmbeddedConnectionString(path));
        QSqlQuery query(db);
        return query.exec(QStringLiteral("select count(*) from sqlite_master where name = 'fresh'")) && query.next()
            ? query.value(0).toInt()
            : -1;
    };
    QCOMPARE(count(), 0);
    const QString fresh = QDir(folder.path()).filePath(QStringLiteral("fresh.dat"));
    QVERIFY(QFile::copy(path, fresh));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        db.setDatabaseName(fresh);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("create table fresh (a text)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    QVERIFY(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) == 0);
    QCOMPARE(count(), 1);
}

void TestDataSource::vanishedFileIsNotCreatedEmpty()
{
    QTemporaryDir folder;
    const QString copy = QDir(folder.path()).filePath(QStringLiteral("flange.dat"));
    QVERIFY(QFile::copy(DataFilePath(QStringLiteral("flange.dat")), copy));
    SetDataFolderOverride(folder.path());
    QVERIFY(CreateDataSource());
    QVERIFY(QFile::remove(copy));
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^open failed: .*connect failed")));
        QSqlDatabase db = OpenConnection(QStringLiteral("test"));
        QTest::ignoreMessage(QtWarningMsg, "QSqlQuery::exec: database not open");
        QSqlQuery query(db);
        QVERIFY(!query.exec(QStringLiteral("select all * from PLPN1_6")));
    }
    CloseConnection(QStringLiteral("test"));
    QVERIFY(!QFile::exists(copy));
}

void TestDataSource::columnNamesAreCut_data()
{
    QTest::addColumn<QString>("reported");
    QTest::addColumn<QString>("name");
    QTest::newRow("ascii") << "DN"
                           << "DN";
    QTest::newRow("chinese with garbage")
        << QString(QStringLiteral("公称通径DN") + QChar(u'\0') + QStringLiteral("\u00e5x")) << "公称通径DN";
    QTest::newRow("empty") << ""
                           << "";
}

void TestDataSource::columnNamesAreCut()
{
    QFETCH(QString, reported);
    QFETCH(QString, name);
    QCOMPARE(CleanColumnName(reported), name);
}

void TestDataSource::csv_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("lastCell");
    QTest::newRow("plain") << QByteArray("a,b\n1,2\n3,4\n") << true << 2 << "4";
    QTest::newRow("crlf and bom") << QByteArray("\xEF\xBB\xBF"
                                                "a,b\r\n1,2\r\n")
                                  << true << 1 << "2";
    QTest::newRow("quoted comma and quote") << QByteArray("a,b\n1,\"x, \"\"y\"\"\"\n") << true << 1 << "x, \"y\"";
    // A quote opens a quoted field only where the field begins: inch marks stay in their rows.
    QTest::newRow("inch marks") << QByteArray("a,b\n1,2\"\n3,4\"\n5,6\"x\n") << true << 3 << "6\"x";
    QTest::newRow("text after a quoted field") << QByteArray("a,b\n1,\"2\"x\n") << true << 1 << "2x";
    QTest::newRow("empty values") << QByteArray("a,b,c\n,,\n") << true << 1 << "";
    QTest::newRow("no final newline") << QByteArray("a\n5") << true << 1 << "5";
    QTest::newRow("header only") << QByteArray("a,b\n") << true << 0 << "";
    QTest::newRow("ragged") << QByteArray("a,b\n1\n") << false << 0 << "";
    QTest::newRow("open quote") << QByteArray("a\n\"1\n") << false << 0 << "";
    QTest::newRow("nothing") << QByteArray() << false << 0 << "";
    QTest::newRow("quotes inside a plain field") << QByteArray("a,b\n1,x\"y\"z\n") << true << 1 << "x\"y\"z";
    QTest::newRow("lone CR ends lines") << QByteArray("a,b\r1,2\r3,45\r") << true << 2 << "45";
    QTest::newRow("quoted line breaks") << QByteArray("a,b\n1,\"p\r\nq\n\"\n") << true << 1 << "p\r\nq\n";
    // The line a failure names counts the line breaks inside quoted fields.
    QTest::newRow("ragged after quoted lines") << QByteArray("a,b\n1,\"p\nq\"\n2\n") << false << 0 << "line 4";
}

void TestDataSource::csv()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(int, rows);
    QFETCH(QString, lastCell);
    CsvTable table;
    QString error;
    QCOMPARE(ParseCsv(text, table, error), ok);
    if (!ok) {
        QVERIFY(!error.isEmpty());
        QVERIFY2(error.contains(lastCell), qPrintable(error)); // lastCell: what the failure says
        return;
    }
    QCOMPARE(table.rows.size(), rows);
    if (rows > 0)
        QCOMPARE(table.rows.last().last(), lastCell);
}

// A line is bounded (a file that is no table is refused before it is read whole, naming the line);
// a long value spread over many lines of a quoted field is no long line.
void TestDataSource::csvLongLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error"); // empty: read
    const qsizetype mib = qsizetype(1) << 20;
    QTest::newRow("2 MiB line") << QByteArray("a\n1\n") + QByteArray(2 * mib, 'x') + "\n"
                                << "line 3: longer than 1048576 bytes";
    QTest::newRow("1 MiB line with its line break") << QByteArray("a\n") + QByteArray(mib, 'x') + "\n"
                                                    << "";
    QTest::newRow("5 MB quoted field of short lines")
        << QByteArray("a\n\"") + QByteArray("xy\n").repeated(1700000) + "\"\n"
        << "";
}

void TestDataSource::csvLongLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    CsvTable table;
    QString reason;
    QCOMPARE(ParseCsv(text, table, reason), error.isEmpty());
    QCOMPARE(reason, error);
    if (error.isEmpty())
        QCOMPARE(table.rows.last().last().size(), text.size() - text.indexOf('\n') - (text.contains('"') ? 4 : 2));
}

// A long value comes back whole, in time linear in its length: read piece by piece as the driver
// hands out 511 characters at a time, with each piece converting the whole value again, 10 MB took
// minutes. The bound is far above the linear reading's time and far below the old one's.
void TestDataSource::longValueReadBack()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("long.dat"));
    const QString value = QStringLiteral("a汉 ").repeated(2500000) + QStringLiteral("end");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("long-writer"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("create table t (v text, w text)")));
        QVERIFY(query.prepare(QStringLiteral("insert into t values (?, 'after')")));
        query.addBindValue(value);
        QVERIFY(query.exec());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("long-writer"));
    TextRows rows;
    QElapsedTimer clock;
    {
        QSqlDatabase db
            = OpenConnection(QStringLiteral("long-reader"), EmbeddedConnectionString(path), DatabaseAccess::ReadOnly);
        QVERIFY(db.isOpen());
        QSqlQuery query(db);
        query.setForwardOnly(true);
        QVERIFY(query.exec(QStringLiteral("select v, w from t")));
        clock.start();
        rows = ReadRowsAsText(query);
    }
    const qint64 elapsedMs = clock.elapsed();
    CloseConnection(QStringLiteral("long-reader"));
    QVERIFY(rows.ok);
    QCOMPARE(rows.values, (QStringList { value, QStringLiteral("after") }));
    QVERIFY2(elapsedMs < 30000, qPrintable(QString::number(elapsedMs)));
}

// The bytes reader hands on what the text reader does, as UTF-8: NULL and empty alike, values longer
// than a column's buffer (one after another, each longer than the buffer grown for the one before,
// then short ones again), non-ASCII text and numbers.
void TestDataSource::bytesAsTheTextsAre()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("bytes.dat"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bytes-writer"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("create table t (a text, b, c text)")));
        QVERIFY(query.prepare(QStringLiteral("insert into t values (?, ?, ?)")));
        const QVariantList rows[] = { { QVariant(), QString(), QStringLiteral("公称通径") },
            { QStringLiteral("汉").repeated(300), 2.5, QStringLiteral("x").repeated(5000) + QStringLiteral("尾") },
            { QStringLiteral("y").repeated(3000000), 12, QStringLiteral("z").repeated(20000) },
            { QStringLiteral("M12"), QVariant(), QString() } };
        for (const QVariantList &row : rows) {
            for (int i = 0; i < row.size(); ++i)
                query.bindValue(i, row.at(i));
            QVERIFY(query.exec());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bytes-writer"));
    TextRows texts;
    QList<QByteArray> bytes;
    bool ok = false;
    {
        QSqlDatabase db
            = OpenConnection(QStringLiteral("bytes-reader"), EmbeddedConnectionString(path), DatabaseAccess::ReadOnly);
        QVERIFY(db.isOpen());
        QSqlQuery query(db);
        query.setForwardOnly(true);
        QVERIFY(query.exec(QStringLiteral("select * from t")));
        texts = ReadRowsAsText(query);
        QVERIFY(query.exec(QStringLiteral("select * from t")));
        ok = ReadRowsUtf8(query, [&](std::string_view *values, int count) {
            QCOMPARE(count, 3);
            for (int i = 0; i < count; ++i)
                bytes.append(QByteArray(values[i].data(), qsizetype(values[i].size())));
        });
    }
    CloseConnection(QStringLiteral("bytes-reader"));
    QVERIFY(texts.ok);
    QVERIFY(ok);
    QCOMPARE(bytes.size(), texts.values.size());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        QVERIFY2(bytes.at(i) == texts.values.at(i).toUtf8(), qPrintable(QString::number(i)));
    QCOMPARE(bytes.at(0), QByteArray());
    QCOMPARE(bytes.at(5).size(), 5000 + 3);
}

// The user's ODBC file as a FIFO or a device: not read (no wait, no endless read), no data source.
void TestDataSource::dataSourceFileNotARegularFile_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("/dev/zero") << "/dev/zero";
}

void TestDataSource::dataSourceFileNotARegularFile()
{
    QFETCH(QString, obstacle);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("odbc.ini"));
    if (obstacle == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(obstacle, path));
    const QByteArray saved = qgetenv("ODBCINI");
    qputenv("ODBCINI", QFile::encodeName(path));
    const bool exists = DataSourceExists();
    qputenv("ODBCINI", saved);
    QVERIFY(!exists);
}

QTEST_GUILESS_MAIN(TestDataSource)
#include "test_datasource.moc"
