// davaro2000 - engineering calculator for process plant design.
// The one way rows leave the standards database: the column names and every value of an executed
// query, as text. The table loader and the head lookups read through it.
#pragma once

#include <QStringList>

#include <functional>
#include <string_view>

class QSqlQuery;

struct TextRows
{
    // False: the query was no select that ran, or a row could not be fetched.
    bool ok = false;
    // Column names in result order, cut at the NUL some drivers leave in non-ASCII names.
    QStringList columns;
    // The values row by row (columns.size() per row); NULL reads as empty.
    QStringList values;

    qsizetype RowCount() const { return columns.isEmpty() ? 0 : values.size() / columns.size(); }
};

// The column names of an executed query, as ReadRowsAsText gives them.
QStringList ColumnsOf(const QSqlQuery &query);

// Hands every row of query, which has been executed (forward only suffices), to row as it is read:
// count values (NULL reads as empty) that row may move from. Nothing is held but the row, so a large
// table goes straight into what the caller makes of it. False, with the reason logged, when the query
// is no select that ran or a row could not be fetched (row may then have had some rows).
bool ReadRows(QSqlQuery &query, const std::function<void(QString *values, int count)> &row);

// Reads every row of query, which has been executed (forward only suffices). Over QODBC the rows come
// straight from the ODBC statement through a small buffer, which is many times quicker for a large
// table than Qt's reading; any other driver is read through Qt.
// A row that cannot be fetched is logged with the driver's reason and leaves ok false.
TextRows ReadRowsAsText(QSqlQuery &query);

// Hands every row of query, which has been executed (forward only suffices), to row as UTF-8 bytes:
// count values, NULL as empty, valid until row returns (row may change the views). Over the SQLite
// ODBC driver the values land in buffers bound to the columns and are handed on as the driver wrote
// them (UTF-8, as the database holds them), with no text made per value; a value longer than its
// buffer is read whole on its own and its column's buffer grows for the rows after. Any other
// connection is read as ReadRows reads it. False as ReadRows.
bool ReadRowsUtf8(QSqlQuery &query, const std::function<void(std::string_view *values, int count)> &row);
