// davaro2000 - engineering calculator for process plant design.
// The office database: the standards tables on a PostgreSQL server, reached through its ODBC driver
// instead of the embedded flange.dat. The connection is an ODBC connection string without the
// password (the setting Database/Connection; its text forms are data/connectionstring.h). This file
// reads a server's rows as the readers want them, maps the names the server folded back to the
// titles the tables were published with, and tells a server that did not answer from a failed
// statement.
#pragma once

#include "data/connectionstring.h"

#include <QString>
#include <QStringList>

class QSqlDatabase;
class QSqlQuery;
struct TextRows;

// The first line of every message of a server that could not be reached.
inline constexpr const char *kServerUnreachableMessage = "无法连接数据库服务器，请稍后再试或与管理员联系。";

// Environment variable with the publisher's password (else the Database/Password setting).
inline constexpr const char *kDatabasePasswordVariable = "DAVARO_DATABASE_PASSWORD";

// The name under which a published table or column is stored so that a statement naming it finds
// it: a name that can stand unquoted in a statement is folded as the server folds unquoted names
// (ASCII letters to lower case); every name is cut to the server's 63 bytes at a character boundary.
QString PublishedName(const QString &name);
// Whether the name can stand unquoted in a statement (letters, digits and '_', not a digit first).
bool IsPlainIdentifier(const QString &name);

// The column publish adds to every table it writes: each row's position in the published file, so a
// reader can ask for the rows in that order (a server keeps none of its own). Quoted, with a blank,
// it can be no table's own column.
inline constexpr const char *kRowPositionColumn = "davaro row";

// The statement of a whole table as a server reader asks it: in the published order. The statement
// stays as it is for the embedded file (whose rows keep their order) and for any other statement.
QString OrderedStatement(const QSqlDatabase &db, const QString &statement);
// Whether a failed ordered statement failed only for lack of the position column: a table published
// before the column was kept, read again as it stands.
bool LacksPositionColumn(const QString &sqlState);

// A server's rows as the readers want them: the titles for folded names (ServerColumnTitles) and
// without the position column. The file's rows stay as they are.
void ShapeServerRows(const QSqlDatabase &db, const QString &statement, TextRows &rows);

// The SQLSTATE of the last failure on the query's statement ("42P01"), empty when there is none.
QString SqlState(const QSqlQuery &query);
// Whether a failed statement failed because the server did not answer in time or went away (its
// statement or lock timeout, the connection lost), rather than for the statement itself.
bool ServerDidNotAnswer(const QSqlDatabase &db, const QString &sqlState);

// The column names a statement's rows report, with the titles a published table keeps (as column
// comments) for the names the server folded. The file's names are returned unchanged.
QStringList ServerColumnTitles(const QSqlDatabase &db, const QString &statement, const QStringList &reported);

// After a failed statement on a server connection (the server restarted, the network dropped): the
// connection is closed and opened again, so the caller can try once more. False for the embedded
// file, and when the server still cannot be reached.
bool ReopenServerConnection(QSqlDatabase &db);

// The message of a table that could not be loaded: the loader's own for the embedded file and for a
// server that answered; for a server that could not be reached (down, wrong password, timeout) or
// that gave up the statement (its statement or lock timeout, a cancel: sqlState) a message saying
// so, with the server's or the driver's reason (which never holds the password).
QString LoadFailureMessage(const QSqlDatabase &db, const QString &loaderMessage, const QString &sqlState = QString(),
    const QString &statementReason = QString());

// How long a reader waits for the server's answer: the connect bound, the query timeout and 2 s.
int ServerAnswerDeadlineMs();
// "服务器 NAME 在 17.0 秒内没有回答": the reason of a server that let that deadline pass.
QString ServerNoAnswerReason();

// A program without an event loop to abandon a waiting worker (davaro-calc) bounds its waits on the
// server here: once a ServerWait has lived ServerAnswerDeadlineMs(), expired is called on a thread of
// its own with the one-line message (it is to end the process). Without it ServerWait does nothing.
void WatchServerWaits(void (*expired)(const QString &message));
class ServerWait
{
public:
    ServerWait();
    ~ServerWait();
    ServerWait(const ServerWait &) = delete;
    ServerWait &operator=(const ServerWait &) = delete;

private:
    bool m_armed = false;
};
