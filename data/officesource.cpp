// davaro2000 - engineering calculator for process plant design.
#include "data/officesource.h"

#include "data/connection.h"
#include "data/rowreader.h"

#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <sql.h>
#include <sqlext.h>

namespace {

// PostgreSQL keeps 63 bytes of an identifier (NAMEDATALEN - 1).
constexpr qsizetype kIdentifierBytes = 63;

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

QString LoadFailureMessage(
    const QSqlDatabase &db, const QString &loaderMessage, const QString &sqlState, const QString &statementReason)
{
    if (!db.isValid() || DatabaseConnectionSetting().isEmpty())
        return loaderMessage;
    // The server answered, but gave the statement up (lock or statement timeout, a cancel, a shut
    // down): no table is missing, the server says why.
    if (db.isOpen() && !sqlState.isEmpty() && ServerDidNotAnswer(db, sqlState))
        return QStringLiteral("%1\n%2").arg(QString::fromUtf8(kServerUnreachableMessage),
            statementReason.isEmpty() ? sqlState : statementReason.simplified());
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

int ServerAnswerDeadlineMs()
{
    return kServerConnectTimeoutSeconds * 1000 + QueryTimeoutMs() + 2000;
}

QString ServerNoAnswerReason()
{
    return QStringLiteral("服务器 %1 在 %2 秒内没有回答")
        .arg(ServerNameOf(DatabaseConnectionSetting()))
        .arg(ServerAnswerDeadlineMs() / 1000.0, 0, 'f', 1);
}

namespace {

std::atomic<void (*)(const QString &)> g_serverWaitExpired { nullptr };
std::atomic<int> g_serverWaits { 0 };
// Milliseconds of the steady clock when the outermost wait ends its allowance; 0 while none waits.
std::atomic<long long> g_serverWaitEnd { 0 };

long long SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void WatchServerWaits(void (*expired)(const QString &message))
{
    if (g_serverWaitExpired.exchange(expired) || !expired)
        return;
    // Lives as long as the process; it only looks at the clock while a wait is underway.
    std::thread([] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const long long end = g_serverWaitEnd.load();
            if (end == 0 || SteadyMs() < end)
                continue;
            if (auto *handler = g_serverWaitExpired.load()) {
                handler(
                    QStringLiteral("%1 %2").arg(QString::fromUtf8(kServerUnreachableMessage), ServerNoAnswerReason()));
                return;
            }
        }
    }).detach();
}

ServerWait::ServerWait()
{
    if (!g_serverWaitExpired.load() || DatabaseConnectionSetting().isEmpty())
        return;
    m_armed = true;
    if (g_serverWaits.fetch_add(1) == 0)
        g_serverWaitEnd.store(SteadyMs() + ServerAnswerDeadlineMs());
}

ServerWait::~ServerWait()
{
    if (m_armed && g_serverWaits.fetch_sub(1) == 1)
        g_serverWaitEnd.store(0);
}
