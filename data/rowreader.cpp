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
bool ReadFromStatement(
    const QSqlQuery &query, int columns, const std::function<void(QString *values, int count)> &row, bool &failed)
{
    const QSqlDriver *driver = query.driver();
    if (!driver || qstrcmp(driver->metaObject()->className(), "QODBCDriver") != 0)
        return false;
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    // QODBC hands out its statement handle as a void*.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "SQLHANDLE") != 0 && qstrcmp(handle.typeName(), "void*") != 0))
        return false;
    SQLHANDLE statement = *static_cast<const SQLHANDLE *>(handle.constData());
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
