// davaro2000 - engineering calculator for process plant design.
#include "data/officesource.h"

#include "data/connection.h"
#include "data/datasource.h"
#include "data/rowreader.h"
#include "platform/message.h"
#include "platform/settings.h"

#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

#include <algorithm>

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

namespace {

// PostgreSQL keeps 63 bytes of an identifier (NAMEDATALEN - 1).
constexpr qsizetype kIdentifierBytes = 63;

const QString kServerDriverPackage = QStringLiteral("odbc-postgresql");

bool SameKey(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsAnyKey(const QString &key, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (SameKey(key, QLatin1String(name)))
            return true;
    }
    return false;
}

bool IsPasswordKey(const QString &key)
{
    return IsAnyKey(key, { "PWD", "Password" });
}

// The libpq options that bound how long a lost server can keep a reader waiting.
QString TimeoutOptions()
{
    return QStringLiteral("connect_timeout=%1 keepalives=1 keepalives_idle=3 keepalives_interval=1 "
                          "keepalives_count=3 tcp_user_timeout=6000")
        .arg(kServerConnectTimeoutSeconds);
}

// Every transaction of a reader's session read-only on the server, whatever the statement (the
// driver's ReadOnly switch alone would also refuse a SET of the session's own settings), and every
// statement bounded by the server: a lock held elsewhere, vacuum or overload cannot keep a desk
// waiting longer than the query timeout.
QString ReaderSessionOption()
{
    return QStringLiteral("options='-c default_transaction_read_only=on -c statement_timeout=%1 -c lock_timeout=%2'")
        .arg(QueryTimeoutMs())
        .arg(LockTimeoutMs());
}

// The attributes of a server connection with the driver's own key names, the password keys and
// DSN dropped, and the timeouts (and for a reader the read-only switches) added. Options the user
// gave come after ours, so they win where they name the same thing.
ConnectionAttributes ServerAttributes(const QString &connection, bool reader)
{
    const ConnectionAttributes given = ParseConnectionString(connection);
    const bool postgres = IsPostgreSqlConnection(connection);
    ConnectionAttributes result;
    QString pqopt = postgres ? TimeoutOptions() : QString();
    if (postgres && reader)
        pqopt += QLatin1Char(' ') + ReaderSessionOption();
    for (const auto &[key, value] : given) {
        if (IsPasswordKey(key) || SameKey(key, QStringLiteral("DSN")))
            continue;
        if (!postgres) {
            result.append({ key, value });
        } else if (IsAnyKey(key, { "Server", "Servername", "Host" })) {
            result.append({ QStringLiteral("Servername"), value });
        } else if (IsAnyKey(key, { "Database", "DB" })) {
            result.append({ QStringLiteral("Database"), value });
        } else if (IsAnyKey(key, { "UID", "Username", "User" })) {
            result.append({ QStringLiteral("Username"), value });
        } else if (SameKey(key, QStringLiteral("Pqopt"))) {
            pqopt += QLatin1Char(' ') + value;
        } else if (reader && SameKey(key, QStringLiteral("ReadOnly"))) {
            continue;
        } else {
            result.append({ key, value });
        }
    }
    if (postgres) {
        if (reader)
            result.append({ QStringLiteral("ReadOnly"), QStringLiteral("1") });
        result.append({ QStringLiteral("Pqopt"), pqopt });
    }
    return result;
}

bool DriverInstalled(const QString &driver)
{
    char path[1024] = {};
    const QByteArray name = driver.toLocal8Bit();
    return SQLGetPrivateProfileString(name.constData(), "Driver", "", path, sizeof(path), "odbcinst.ini") > 0
        && path[0] != '\0';
}

// The table a "select ... from <name> ..." statement reads, as the statement writes it (quoted or
// not); empty when there is none.
QString TableReference(const QString &statement)
{
    const qsizetype from = statement.indexOf(QStringLiteral(" from "), 0, Qt::CaseInsensitive);
    if (from < 0)
        return {};
    qsizetype i = from + 6;
    while (i < statement.size() && statement.at(i).isSpace())
        ++i;
    if (i >= statement.size())
        return {};
    const qsizetype start = i;
    if (statement.at(i) == QLatin1Char('"')) {
        for (++i; i < statement.size(); ++i) {
            if (statement.at(i) != QLatin1Char('"'))
                continue;
            if (i + 1 < statement.size() && statement.at(i + 1) == QLatin1Char('"'))
                ++i;
            else
                return statement.mid(start, i - start + 1);
        }
        return {};
    }
    while (i < statement.size() && (statement.at(i).isLetterOrNumber() || statement.at(i) == QLatin1Char('_')))
        ++i;
    return statement.mid(start, i - start);
}

QHash<QString, QHash<QString, QString>> &TitleCache()
{
    static QHash<QString, QHash<QString, QString>> cache;
    return cache;
}

QMutex &TitleCacheMutex()
{
    static QMutex mutex;
    return mutex;
}

void ForgetTitles(const QString &connectionName)
{
    const QMutexLocker lock(&TitleCacheMutex());
    const QString prefix = connectionName + QLatin1Char('\n');
    for (auto it = TitleCache().begin(); it != TitleCache().end();) {
        if (it.key().startsWith(prefix))
            it = TitleCache().erase(it);
        else
            ++it;
    }
}

// Whether the driver knows the connection to be lost (the server went away under it).
bool ConnectionDead(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || !handle.data())
        return true;
    SQLHDBC connection = *static_cast<const SQLHDBC *>(handle.constData());
    if (!connection)
        return true;
    SQLUINTEGER dead = SQL_CD_FALSE;
    if (!SQL_SUCCEEDED(SQLGetConnectAttr(connection, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)))
        return true;
    return dead == SQL_CD_TRUE;
}

} // namespace

ConnectionAttributes ParseConnectionString(const QString &connection)
{
    ConnectionAttributes attributes;
    qsizetype i = 0;
    const qsizetype n = connection.size();
    while (i < n) {
        const qsizetype equals = connection.indexOf(QLatin1Char('='), i);
        const qsizetype semicolon = connection.indexOf(QLatin1Char(';'), i);
        if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
            // A piece without '=' carries nothing.
            if (semicolon < 0)
                break;
            i = semicolon + 1;
            continue;
        }
        const QString key = connection.mid(i, equals - i).trimmed();
        i = equals + 1;
        QString value;
        if (i < n && connection.at(i) == QLatin1Char('{')) {
            for (++i; i < n; ++i) {
                if (connection.at(i) == QLatin1Char('}')) {
                    if (i + 1 < n && connection.at(i + 1) == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += connection.at(i);
            }
            const qsizetype end = connection.indexOf(QLatin1Char(';'), i);
            i = end < 0 ? n : end + 1;
        } else {
            const qsizetype end = connection.indexOf(QLatin1Char(';'), i);
            value = connection.mid(i, (end < 0 ? n : end) - i).trimmed();
            i = end < 0 ? n : end + 1;
        }
        if (!key.isEmpty())
            attributes.append({ key, value });
    }
    return attributes;
}

QString JoinConnectionString(const ConnectionAttributes &attributes)
{
    QStringList parts;
    for (const auto &[key, value] : attributes) {
        const bool braces = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{'))
            || value.contains(QLatin1Char('}')) || value.contains(QLatin1Char('=')) || value != value.trimmed();
        if (braces)
            parts.append(key + QStringLiteral("={") + QString(value).replace(QStringLiteral("}"), QStringLiteral("}}"))
                + QLatin1Char('}'));
        else
            parts.append(key + QLatin1Char('=') + value);
    }
    return parts.join(QLatin1Char(';'));
}

QString ConnectionValue(const ConnectionAttributes &attributes, const QString &key)
{
    for (const auto &[name, value] : attributes) {
        if (SameKey(name, key))
            return value;
    }
    return {};
}

bool IsPostgreSqlConnection(const QString &connection)
{
    return ConnectionValue(ParseConnectionString(connection), QStringLiteral("Driver"))
        .contains(QStringLiteral("PostgreSQL"), Qt::CaseInsensitive);
}

QString ReaderConnectionString(const QString &connection)
{
    return JoinConnectionString(ServerAttributes(connection, true));
}

QString WriterConnectionString(const QString &connection)
{
    return JoinConnectionString(ServerAttributes(connection, false));
}

QString WithPassword(const QString &connection, const QString &password)
{
    ConnectionAttributes attributes = ParseConnectionString(connection);
    attributes.erase(std::remove_if(attributes.begin(), attributes.end(),
                         [](const QPair<QString, QString> &pair) { return IsPasswordKey(pair.first); }),
        attributes.end());
    if (!password.isEmpty()) {
        // Braced even when plain, so no password can end the attribute early.
        return JoinConnectionString(attributes) + QStringLiteral(";PWD={")
            + QString(password).replace(QStringLiteral("}"), QStringLiteral("}}")) + QLatin1Char('}');
    }
    return JoinConnectionString(attributes);
}

QString ConnectionDriver(const QString &connection)
{
    return ConnectionValue(ParseConnectionString(connection), QStringLiteral("Driver"));
}

ConnectionAttributes DataSourceKeys(const QString &connection)
{
    ConnectionAttributes keys = ServerAttributes(connection, true);
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                   [](const QPair<QString, QString> &pair) { return SameKey(pair.first, QStringLiteral("Driver")); }),
        keys.end());
    return keys;
}

bool CreateServerDataSource(const QString &connection)
{
    const QString driver = ConnectionDriver(connection);
    const auto fail = [&]() {
        ShowMessage(QString::fromUtf8(kDataSourceFailureMessage)
            + QStringLiteral("请确认已安装ODBC驱动程序“%1”(Debian 软件包 %2)，并且设置 Database/Connection 正确。")
                  .arg(driver, kServerDriverPackage));
        return false;
    };
    if (driver.isEmpty() || !DriverInstalled(driver))
        return fail();
    SQLRemoveDSNFromIni(kDataSourceName);
    bool written = SQLWriteDSNToIni(kDataSourceName, driver.toLocal8Bit().constData());
    for (const auto &[key, value] : DataSourceKeys(connection)) {
        written = written
            && SQLWritePrivateProfileString(
                kDataSourceName, key.toLocal8Bit().constData(), value.toLocal8Bit().constData(), "odbc.ini");
    }
    return written || fail();
}

bool IsPlainIdentifier(const QString &name)
{
    if (name.isEmpty() || !(name.front().isLetter() || name.front() == QLatin1Char('_')))
        return false;
    return std::all_of(
        name.begin(), name.end(), [](QChar ch) { return ch.isLetterOrNumber() || ch == QLatin1Char('_'); });
}

QString PublishedName(const QString &name)
{
    QString folded = name;
    if (IsPlainIdentifier(name)) {
        // The server folds only ASCII letters of an unquoted name in a multi-byte encoding.
        for (QChar &ch : folded) {
            if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
                ch = QChar(ch.unicode() + ('a' - 'A'));
        }
    }
    if (folded.toUtf8().size() <= kIdentifierBytes)
        return folded;
    QString cut;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const qsizetype length = folded.at(i).isHighSurrogate() && i + 1 < folded.size() ? 2 : 1;
        const qsizetype size = folded.mid(i, length).toUtf8().size();
        if (bytes + size > kIdentifierBytes)
            break;
        cut += folded.mid(i, length);
        bytes += size;
        i += length - 1;
    }
    return cut;
}

QStringList ServerColumnTitles(const QSqlDatabase &db, const QString &statement, const QStringList &reported)
{
    if (!db.isOpen() || !db.driver() || db.driver()->dbmsType() != QSqlDriver::PostgreSQL)
        return reported;
    // Only a name with a lower-case ASCII letter, or one at the server's length, can have been folded.
    const bool folded = std::any_of(reported.begin(), reported.end(), [](const QString &name) {
        return name.toUtf8().size() >= kIdentifierBytes - 3 || std::any_of(name.begin(), name.end(), [](QChar ch) {
            return ch >= QLatin1Char('a') && ch <= QLatin1Char('z');
        });
    });
    if (!folded)
        return reported;
    const QString table = TableReference(statement);
    if (table.isEmpty())
        return reported;
    // Asking the catalog costs more than a small table itself: the titles are asked once per
    // connection and table (a reopened connection asks again).
    const QString key = db.connectionName() + QLatin1Char('\n') + db.databaseName() + QLatin1Char('\n') + table;
    QHash<QString, QString> titles;
    {
        const QMutexLocker lock(&TitleCacheMutex());
        const auto cached = TitleCache().constFind(key);
        if (cached != TitleCache().constEnd())
            titles = *cached;
    }
    if (titles.isEmpty()) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        // to_regclass reads the name as the statement did: folded when unquoted, as written when quoted.
        if (!query.prepare(QStringLiteral("select a.attname, d.description from pg_catalog.pg_attribute a "
                                          "join pg_catalog.pg_description d on d.objoid = a.attrelid "
                                          "and d.classoid = 'pg_catalog.pg_class'::pg_catalog.regclass "
                                          "and d.objsubid = a.attnum "
                                          "where a.attrelid = pg_catalog.to_regclass(?) and a.attnum > 0"))) {
            LogDatabaseFailure("prepare", query.lastError());
            return reported;
        }
        query.addBindValue(table);
        if (!query.exec()) {
            LogDatabaseFailure("exec", query.lastError());
            return reported;
        }
        while (query.next()) {
            // Only a comment the name was folded from is a title; any other comment is left alone.
            const QString name = query.value(0).toString();
            const QString title = query.value(1).toString();
            if (!title.isEmpty() && PublishedName(title) == name)
                titles.insert(name, title);
        }
        // An empty map is kept too, as one entry that maps nothing.
        if (titles.isEmpty())
            titles.insert(QString(), QString());
        const QMutexLocker lock(&TitleCacheMutex());
        TitleCache().insert(key, titles);
    }
    QStringList names = reported;
    for (QString &name : names)
        name = titles.value(name, name);
    return names;
}

bool ReopenServerConnection(QSqlDatabase &db)
{
    if (!db.isValid())
        return false;
    const bool server
        = (db.driver() && db.driver()->dbmsType() == QSqlDriver::PostgreSQL) || !DatabaseConnectionSetting().isEmpty();
    if (!server)
        return false;
    // A live connection on which a statement failed (no such table) is no lost connection.
    if (db.isOpen() && !ConnectionDead(db))
        return false;
    ForgetTitles(db.connectionName());
    db.close();
    // davaro-calc waits for the server once per command.
    if (!CommandServerFailure().isEmpty())
        return false;
    if (db.open())
        return true;
    LogDatabaseFailure("open", db.lastError());
    NoteCommandServerFailure(db.lastError());
    return false;
}

QString LoadFailureMessage(const QSqlDatabase &db, const QString &loaderMessage)
{
    if (!db.isValid() || DatabaseConnectionSetting().isEmpty())
        return loaderMessage;
    // A connection the server dropped under a statement is as lost as one never made.
    if (db.isOpen() && !ConnectionDead(db))
        return loaderMessage;
    QString reason = db.lastError().databaseText().simplified();
    if (reason.isEmpty())
        reason = db.lastError().text().simplified();
    if (reason.isEmpty())
        reason = CommandServerFailure();
    return QStringLiteral("%1\n%2").arg(QString::fromUtf8(kServerUnreachableMessage), reason);
}

QString ServerNameOf(const QString &connection)
{
    const ConnectionAttributes attributes = ParseConnectionString(connection);
    for (const char *key : { "Servername", "Server", "Host" }) {
        const QString name = ConnectionValue(attributes, QString::fromLatin1(key));
        if (!name.isEmpty())
            return name;
    }
    return ConnectionValue(attributes, QStringLiteral("DSN"));
}

QString OrderedStatement(const QSqlDatabase &db, const QString &statement)
{
    if (!db.isOpen() || DbmsName(db).startsWith(QStringLiteral("SQLite"), Qt::CaseInsensitive)
        || TableReference(statement).isEmpty())
        return statement;
    if (statement.contains(QStringLiteral(" where "), Qt::CaseInsensitive)
        || statement.contains(QStringLiteral(" order by "), Qt::CaseInsensitive))
        return statement;
    return statement + QStringLiteral(" order by \"%1\"").arg(QString::fromLatin1(kRowPositionColumn));
}

bool LacksPositionColumn(const QString &sqlState)
{
    // PostgreSQL's undefined_column, the ODBC state of other drivers.
    return sqlState == QLatin1String("42703") || sqlState == QLatin1String("42S22");
}

void ShapeServerRows(const QSqlDatabase &db, const QString &statement, TextRows &rows)
{
    rows.columns = ServerColumnTitles(db, statement, rows.columns);
    const qsizetype position = rows.columns.indexOf(QString::fromLatin1(kRowPositionColumn));
    if (position < 0)
        return;
    const qsizetype width = rows.columns.size();
    const qsizetype count = rows.RowCount();
    // In place: the values after the position column move up, row by row.
    qsizetype to = 0;
    for (qsizetype r = 0; r < count; ++r) {
        for (qsizetype c = 0; c < width; ++c) {
            if (c != position)
                rows.values[to++] = std::move(rows.values[r * width + c]);
        }
    }
    rows.values.resize(to);
    rows.columns.removeAt(position);
}

QString SqlState(const QSqlQuery &query)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || !handle.data())
        return {};
    SQLHANDLE statement = *static_cast<const SQLHANDLE *>(handle.constData());
    if (!statement)
        return {};
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRec(SQL_HANDLE_STMT, statement, 1, state, &native, nullptr, 0, &length)))
        return {};
    return QString::fromLatin1(reinterpret_cast<const char *>(state));
}

bool ServerDidNotAnswer(const QSqlDatabase &db, const QString &sqlState)
{
    // query_canceled (the statement timeout), lock_not_available (the lock timeout), the server shut
    // down or starting, and every connection exception.
    if (sqlState == QLatin1String("57014") || sqlState == QLatin1String("55P03")
        || sqlState.startsWith(QLatin1String("57P")) || sqlState.startsWith(QLatin1String("08")))
        return true;
    if (!db.isOpen())
        return !DatabaseConnectionSetting().isEmpty();
    return db.driver() && db.driver()->dbmsType() == QSqlDriver::PostgreSQL && ConnectionDead(db);
}
