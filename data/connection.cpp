// davaro2000 - engineering calculator for process plant design.
#include "data/connection.h"

#include "data/connectionstring.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <clocale>
#include <langinfo.h>
#include <mutex>
#include <optional>
#include <sql.h>
#include <sqlext.h>
#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcDatabase, "davaro.database")

namespace {

// Which file a connection reads, and that file as it was when the connection opened: a file
// renamed over it is a new inode.
struct FileStamp
{
    bool valid = false;
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileStamp &other) const
    {
        return valid == other.valid && device == other.device && inode == other.inode;
    }
};

FileStamp StampOf(const QString &path)
{
    FileStamp stamp;
    struct stat info = {};
    if (!path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0) {
        stamp.valid = true;
        stamp.device = info.st_dev;
        stamp.inode = info.st_ino;
    }
    return stamp;
}

struct OpenedConnection
{
    QString connectionString;
    DatabaseAccess access = DatabaseAccess::ReadOnly;
    QString file;
    FileStamp stamp;
};

// What each connection was opened with. Connections are opened and closed on the loaders' worker
// threads as well as on the window's, and a worker left to end by itself may still close its own
// while the program exits: the table is guarded, and never destroyed.
struct OpenedTable
{
    std::mutex lock;
    QHash<QString, OpenedConnection> connections;
};

OpenedTable &Opened()
{
    static OpenedTable *const opened = new OpenedTable;
    return *opened;
}

std::optional<OpenedConnection> OpenedAs(const QString &connectionName)
{
    OpenedTable &opened = Opened();
    const std::lock_guard hold(opened.lock);
    const auto found = opened.connections.constFind(connectionName);
    if (found == opened.connections.constEnd())
        return std::nullopt;
    return *found;
}

void NoteOpened(const QString &connectionName, const OpenedConnection &connection)
{
    OpenedTable &opened = Opened();
    const std::lock_guard hold(opened.lock);
    opened.connections.insert(connectionName, connection);
}

void ForgetOpened(const QString &connectionName)
{
    OpenedTable &opened = Opened();
    const std::lock_guard hold(opened.lock);
    opened.connections.remove(connectionName);
}

bool &CommandConnectionChosen()
{
    static bool chosen = false;
    return chosen;
}

QString &ServerFailure()
{
    static QString reason;
    return reason;
}

// The file behind a connection string of the embedded database; empty for an office server.
QString FileOfConnection(const QString &connectionString)
{
    if (connectionString == QLatin1String(kDataSourceName))
        return DataFilePath(QString::fromLatin1(kDatabaseFileName));
    static const QRegularExpression database(
        QStringLiteral("(?:^|;)\\s*Database\\s*=\\s*([^;]*)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = database.match(connectionString);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

QString DbmsName(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || !handle.data())
        return {};
    SQLHDBC connection = *static_cast<const SQLHDBC *>(handle.constData());
    if (!connection)
        return {};
    SQLCHAR name[128] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(connection, SQL_DBMS_NAME, name, sizeof(name) - 1, &length)))
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(name));
}

void EnsureUtf8CharacterType()
{
    const char *codeset = nl_langinfo(CODESET);
    if (codeset && (qstricmp(codeset, "UTF-8") == 0 || qstricmp(codeset, "utf8") == 0))
        return;
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        std::setlocale(LC_CTYPE, "C.utf8");
}

namespace {

void Configure(QSqlDatabase &db, DatabaseAccess access)
{
    if (!DbmsName(db).startsWith(QStringLiteral("SQLite"), Qt::CaseInsensitive))
        return;
    QSqlQuery pragma(db);
    // A reader waits for an import's commit instead of failing at once.
    if (!pragma.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(BusyTimeoutMs())))
        LogDatabaseFailure("exec", pragma.lastError());
    // The SQLite driver has no read-only switch of its own; the engine's keeps the file unchanged.
    if (access == DatabaseAccess::ReadOnly && !pragma.exec(QStringLiteral("PRAGMA query_only = 1")))
        LogDatabaseFailure("exec", pragma.lastError());
}

} // namespace

QString EmbeddedConnectionString(const QString &databaseFile)
{
    // The SQLite driver takes the file name as it stands: braces around it would be part of the name.
    // StepAPI=1: rows are stepped one at a time instead of the whole result read first.
    return QStringLiteral("Driver={%1};Database=%2;NoCreat=1;StepAPI=1").arg(OdbcDriverName(), databaseFile);
}

QString CommandConnectionString()
{
    const QString office = DatabaseConnectionSetting();
    // The office server read-only, with its timeouts (data/officesource.h).
    if (!office.isEmpty())
        return ReaderConnectionString(office);
    return EmbeddedConnectionString(DataFilePath(QString::fromLatin1(kDatabaseFileName)));
}

QString ProgramConnectionString()
{
    // With an office server set, CreateDataSource writes "flange" with the server's keys.
    return QString::fromLatin1(kDataSourceName);
}

QString DefaultConnectionString()
{
    return CommandConnectionChosen() ? CommandConnectionString() : ProgramConnectionString();
}

void UseCommandConnection()
{
    CommandConnectionChosen() = true;
}

bool UsingCommandConnection()
{
    return CommandConnectionChosen();
}

QSqlDatabase OpenConnection(const QString &connectionName, const QString &connectionString, DatabaseAccess access)
{
    if (QSqlDatabase::contains(connectionName)) {
        const std::optional<OpenedConnection> found = OpenedAs(connectionName);
        const bool same = found && found->connectionString == connectionString && found->access == access;
        const bool replaced = same && !found->file.isEmpty() && !(StampOf(found->file) == found->stamp);
        if (same && !replaced) {
            QSqlDatabase db = QSqlDatabase::database(connectionName, false);
            if (db.isOpen())
                return db;
        }
        CloseConnection(connectionName);
    }
    EnsureUtf8CharacterType();
    OpenedConnection opened { connectionString, access, FileOfConnection(connectionString), {} };
    opened.stamp = StampOf(opened.file);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName);
    // The password apart: QODBC would rewrite "flange;PWD=..." wrongly, and it never goes into a
    // text that could be logged.
    db.setDatabaseName(connectionString);
    db.setPassword(DatabasePassword());
    const bool bounded = CommandConnectionChosen() && !DatabaseConnectionSetting().isEmpty()
        && connectionString == CommandConnectionString();
    if (bounded && !ServerFailure().isEmpty()) {
        // Returned closed: the server was tried once in this command already.
    } else if (db.open()) {
        Configure(db, access);
    } else {
        LogDatabaseFailure("open", db.lastError());
        if (bounded)
            NoteCommandServerFailure(db.lastError());
    }
    NoteOpened(connectionName, opened);
    return db;
}

QSqlDatabase OpenConnection(const QString &connectionName)
{
    return OpenConnection(connectionName, DefaultConnectionString(), DatabaseAccess::ReadOnly);
}

void CloseConnection(const QString &connectionName)
{
    ForgetOpened(connectionName);
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

QString CommandServerFailure()
{
    return ServerFailure();
}

void NoteCommandServerFailure(const QSqlError &error)
{
    if (!CommandConnectionChosen() || !ServerFailure().isEmpty())
        return;
    QString reason = error.databaseText().simplified();
    if (reason.isEmpty())
        reason = error.text().simplified();
    ServerFailure() = reason.isEmpty() ? QStringLiteral("no answer") : reason;
}

void LogDatabaseFailure(const char *step, const QSqlError &error)
{
    qCWarning(lcDatabase, "%s failed: %s", step, qUtf8Printable(error.text().simplified()));
}

QString CleanColumnName(const QString &reported)
{
    const qsizetype nul = reported.indexOf(QChar(u'\0'));
    return nul < 0 ? reported : reported.left(nul);
}
