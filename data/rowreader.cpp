// davaro2000 - engineering calculator for process plant design.
#include "data/rowreader.h"

#include "data/connection.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>

#include <algorithm>
#include <string>
#include <vector>

#include <sql.h>
#include <sqlext.h>

namespace {

// The driver's reason for the last failure on the statement, as Qt would report it.
QSqlError StatementError(SQLHANDLE statement)
{
    SQLWCHAR state[6] = {};
    SQLWCHAR text[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    const SQLRETURN status = SQLGetDiagRecW(
        SQL_HANDLE_STMT, statement, 1, state, &native, text, SQLSMALLINT(sizeof(text) / sizeof(SQLWCHAR)), &length);
    if (!SQL_SUCCEEDED(status))
        return QSqlError(QStringLiteral("Unable to fetch row"), QString(), QSqlError::StatementError);
    const qsizetype count = std::min<qsizetype>(length, qsizetype(sizeof(text) / sizeof(SQLWCHAR)) - 1);
    return QSqlError(QStringLiteral("Unable to fetch row"),
        QString::fromUtf16(reinterpret_cast<const char16_t *>(text), count), QSqlError::StatementError,
        QString::fromUtf16(reinterpret_cast<const char16_t *>(state)));
}

// QODBC reads each text value through a buffer of the column's declared size (64 KB for a TEXT
// column of the SQLite driver) that it clears first: clearing memory took most of the time of a large
// table. The rows are read here from the statement QODBC has opened, through a small buffer that
// grows only for a long value. False when the query is not an ODBC one (it is then read through Qt).
// The ODBC statement QODBC has opened for query, or null when the query is not an ODBC one.
SQLHANDLE StatementOf(const QSqlQuery &query)
{
    const QSqlDriver *driver = query.driver();
    if (!driver || qstrcmp(driver->metaObject()->className(), "QODBCDriver") != 0)
        return nullptr;
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    // QODBC hands out its statement handle as a void*.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "SQLHANDLE") != 0 && qstrcmp(handle.typeName(), "void*") != 0))
        return nullptr;
    return *static_cast<const SQLHANDLE *>(handle.constData());
}

bool ReadFromStatement(
    const QSqlQuery &query, int columns, const std::function<void(QString *values, int count)> &row, bool &failed)
{
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));
    SQLHANDLE statement = StatementOf(query);
    if (!statement)
        return false;
    // The driver converts the whole value again for every piece of it it hands out: a long value is
    // therefore read in pieces that grow (to the rest of it, when the driver says how much is left),
    // so that its reading costs a few conversions, not one per 511 characters.
    constexpr qsizetype kSmall = 512;
    std::vector<SQLWCHAR> buffer(kSmall);
    std::vector<QString> values(static_cast<std::size_t>(columns));
    for (;;) {
        SQLRETURN status = SQLFetch(statement);
        if (status == SQL_NO_DATA)
            return true;
        if (!SQL_SUCCEEDED(status)) {
            LogDatabaseFailure("fetch", StatementError(statement));
            failed = true;
            return true;
        }
        for (int i = 0; i < columns; ++i) {
            QString &value = values[static_cast<std::size_t>(i)];
            value = QString();
            for (;;) {
                const qsizetype capacity = qsizetype(buffer.size()) - 1; // room for the terminating NUL
                SQLLEN length = 0;
                status = SQLGetData(statement, static_cast<SQLUSMALLINT>(i + 1), SQL_C_WCHAR, buffer.data(),
                    SQLLEN(buffer.size() * sizeof(SQLWCHAR)), &length);
                if (status == SQL_NO_DATA || (SQL_SUCCEEDED(status) && length == SQL_NULL_DATA))
                    break;
                if (!SQL_SUCCEEDED(status)) {
                    LogDatabaseFailure("fetch", StatementError(statement));
                    failed = true;
                    return true;
                }
                // A value longer than the buffer comes in pieces, each but the last filling it.
                const bool partial = status == SQL_SUCCESS_WITH_INFO
                    && (length == SQL_NO_TOTAL || length / SQLLEN(sizeof(SQLWCHAR)) > capacity);
                const qsizetype count = partial ? capacity : qsizetype(length / SQLLEN(sizeof(SQLWCHAR)));
                value += QStringView(reinterpret_cast<const char16_t *>(buffer.data()), count);
                if (!partial)
                    break;
                const qsizetype rest
                    = length == SQL_NO_TOTAL ? 0 : qsizetype(length / SQLLEN(sizeof(SQLWCHAR))) - count;
                buffer.resize(static_cast<std::size_t>(std::max(rest, 2 * capacity) + 1));
            }
            if (qsizetype(buffer.size()) > kSmall)
                buffer.assign(kSmall, 0);
        }
        row(values.data(), columns);
    }
}

// Whether the query's ODBC connection is to the SQLite driver, which hands text over as the database
// holds it (UTF-8) whatever the locale, and reads a bound column again with SQLGetData. (The server's
// driver converts text handed over as bytes by the locale it was loaded in: under "C" non-ASCII
// values fail.)
bool HandsOverUtf8(const QSqlQuery &query)
{
    const QVariant handle = query.driver() ? query.driver()->handle() : QVariant();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "SQLHANDLE") != 0 && qstrcmp(handle.typeName(), "void*") != 0))
        return false;
    SQLHANDLE connection = *static_cast<const SQLHANDLE *>(handle.constData());
    SQLCHAR name[64] = {};
    SQLSMALLINT length = 0;
    SQLUINTEGER extensions = 0;
    return connection && SQL_SUCCEEDED(SQLGetInfo(connection, SQL_DBMS_NAME, name, sizeof name, &length))
        && qstrcmp(reinterpret_cast<const char *>(name), "SQLite") == 0
        && SQL_SUCCEEDED(SQLGetInfo(connection, SQL_GETDATA_EXTENSIONS, &extensions, sizeof extensions, nullptr))
        && (extensions & SQL_GD_BOUND) != 0;
}

// A column bound to a buffer of its own, with the length the driver writes beside it.
struct BoundColumn
{
    std::vector<char> buffer;
    SQLLEN length = 0;
};

// The rows of the statement through columns bound as UTF-8 text, one fetch per row: the driver
// writes each value into its buffer, and a row costs one call whatever its width. (Several rows
// per fetch would lose a value longer than its buffer in any row but the last: the SQLite driver
// cannot move back to such a row.) False when the columns cannot be bound (then nothing was read).
bool ReadBoundColumns(
    SQLHANDLE statement, int columns, const std::function<void(std::string_view *values, int count)> &row, bool &failed)
{
    constexpr std::size_t kStart = 256;
    std::vector<BoundColumn> bound(static_cast<std::size_t>(columns));
    const auto bind = [&](int i, std::size_t size) {
        BoundColumn &column = bound[static_cast<std::size_t>(i)];
        column.buffer.assign(size, 0);
        return SQL_SUCCEEDED(SQLBindCol(statement, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR, column.buffer.data(),
            SQLLEN(column.buffer.size()), &column.length));
    };
    for (int i = 0; i < columns; ++i) {
        if (!bind(i, kStart)) {
            SQLFreeStmt(statement, SQL_UNBIND);
            return false;
        }
    }
    std::vector<std::string_view> values(static_cast<std::size_t>(columns));
    std::vector<std::string> longValues(static_cast<std::size_t>(columns));
    bool ok = true;
    for (;;) {
        const SQLRETURN status = SQLFetch(statement);
        if (status == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(status)) {
            LogDatabaseFailure("fetch", StatementError(statement));
            ok = false;
            break;
        }
        for (int i = 0; i < columns && ok; ++i) {
            BoundColumn &column = bound[static_cast<std::size_t>(i)];
            std::string_view &value = values[static_cast<std::size_t>(i)];
            const SQLLEN capacity = SQLLEN(column.buffer.size()) - 1; // room for the terminating NUL
            if (column.length == SQL_NULL_DATA || (column.length <= 0 && column.length != SQL_NO_TOTAL)) {
                value = {};
            } else if (column.length != SQL_NO_TOTAL && column.length <= capacity) {
                value = std::string_view(column.buffer.data(), std::size_t(column.length));
            } else {
                // Cut short: the driver hands the whole value again, into a buffer of its length
                // (or, when it does not say, one that grows until it holds it).
                std::string &whole = longValues[static_cast<std::size_t>(i)];
                SQLLEN wanted = column.length == SQL_NO_TOTAL ? 2 * capacity : column.length;
                for (;;) {
                    whole.resize(std::size_t(wanted) + 1);
                    SQLLEN length = 0;
                    const SQLRETURN got = SQLGetData(statement, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR,
                        whole.data(), SQLLEN(whole.size()), &length);
                    if (!SQL_SUCCEEDED(got)) {
                        LogDatabaseFailure("fetch", StatementError(statement));
                        ok = false;
                        break;
                    }
                    if (length == SQL_NULL_DATA || (length != SQL_NO_TOTAL && length >= 0 && length <= wanted)) {
                        whole.resize(length == SQL_NULL_DATA ? 0 : std::size_t(length));
                        break;
                    }
                    // Longer than said, or still unsaid: the whole value is asked for again.
                    wanted = length == SQL_NO_TOTAL ? 2 * wanted : length;
                }
                value = whole;
                // The rows after find a buffer that holds as long a value (the next fetch writes there).
                if (ok && !bind(i, std::min<std::size_t>(whole.size() + 1, std::size_t(1) << 20))) {
                    LogDatabaseFailure("fetch", StatementError(statement));
                    ok = false;
                }
            }
        }
        if (!ok)
            break;
        row(values.data(), columns);
    }
    SQLFreeStmt(statement, SQL_UNBIND);
    failed = !ok;
    return true;
}

} // namespace

QStringList ColumnsOf(const QSqlQuery &query)
{
    QStringList columns;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        columns.append(CleanColumnName(record.fieldName(i)));
    return columns;
}

bool ReadRows(QSqlQuery &query, const std::function<void(QString *values, int count)> &row)
{
    if (!query.isActive() || !query.isSelect())
        return false;
    const int n = query.record().count();
    bool failed = false;
    if (!ReadFromStatement(query, n, row, failed)) {
        std::vector<QString> values(static_cast<std::size_t>(n));
        while (query.next()) {
            for (int i = 0; i < n; ++i)
                values[static_cast<std::size_t>(i)] = query.value(i).toString();
            row(values.data(), n);
        }
        failed = query.lastError().isValid();
        if (failed)
            LogDatabaseFailure("fetch", query.lastError());
    }
    return !failed;
}

TextRows ReadRowsAsText(QSqlQuery &query)
{
    TextRows rows;
    if (!query.isActive() || !query.isSelect())
        return rows;
    rows.columns = ColumnsOf(query);
    rows.ok = ReadRows(query, [&rows](QString *values, int count) {
        for (int i = 0; i < count; ++i)
            rows.values.append(std::move(values[i]));
    });
    if (!rows.ok)
        rows.values.clear();
    return rows;
}

bool ReadRowsUtf8(QSqlQuery &query, const std::function<void(std::string_view *values, int count)> &row)
{
    if (!query.isActive() || !query.isSelect())
        return false;
    const int n = query.record().count();
    bool failed = false;
    SQLHANDLE statement = StatementOf(query);
    if (statement && HandsOverUtf8(query) && ReadBoundColumns(statement, n, row, failed))
        return !failed;
    std::vector<QByteArray> bytes(static_cast<std::size_t>(n));
    std::vector<std::string_view> values(static_cast<std::size_t>(n));
    return ReadRows(query, [&](QString *texts, int count) {
        for (int i = 0; i < count; ++i) {
            bytes[static_cast<std::size_t>(i)] = texts[i].toUtf8();
            values[static_cast<std::size_t>(i)] = std::string_view(
                bytes[static_cast<std::size_t>(i)].constData(), std::size_t(bytes[static_cast<std::size_t>(i)].size()));
        }
        row(values.data(), count);
    });
}
