// davaro2000 - engineering calculator for process plant design.
// The office database: the standards tables on a PostgreSQL server, reached through its ODBC driver
// instead of the embedded flange.dat. The connection is an ODBC connection string without the
// password (the setting Database/Connection); this file turns it into the keys of the program's data
// source, into the read-only connection string of one command, and maps the names the server folded
// back to the titles the tables were published with.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QSqlDatabase;
class QSqlQuery;
struct TextRows;

// The first line of every message of a server that could not be reached.
inline constexpr const char *kServerUnreachableMessage = "无法连接数据库服务器，请稍后再试或与管理员联系。";

// Seconds a connection attempt to the server may take before it fails.
inline constexpr int kServerConnectTimeoutSeconds = 5;
// Environment variable with the publisher's password (else the Database/Password setting).
inline constexpr const char *kDatabasePasswordVariable = "DAVARO_DATABASE_PASSWORD";

using ConnectionAttributes = QList<QPair<QString, QString>>;

// key=value pairs separated by ';', a value in braces may hold ';' ("}}" stands for one '}').
// Empty pairs are skipped; keys keep their spelling.
ConnectionAttributes ParseConnectionString(const QString &connection);
// The attributes as a connection string, values that need it in braces.
QString JoinConnectionString(const ConnectionAttributes &attributes);
// The value of a key, compared without regard to case; empty when absent.
QString ConnectionValue(const ConnectionAttributes &attributes, const QString &key);

// Whether the connection names the PostgreSQL ODBC driver.
bool IsPostgreSqlConnection(const QString &connection);

// The connection as the readers use it: password keys removed; for PostgreSQL read-only in the
// driver and in every transaction of the session, with a connect timeout and keepalives so a lost
// server is noticed in bounded time.
QString ReaderConnectionString(const QString &connection);
// The same for a writer (davaro-calc publish): timeouts, no read-only switches.
QString WriterConnectionString(const QString &connection);
// A connection string with the password added in the form the driver takes it; never log the result.
QString WithPassword(const QString &connection, const QString &password);

// The keys of the data source "flange" for a server connection, without the driver (first) and
// without any password: psqlODBC's own data-source names (Servername, Port, Database, Username,
// ReadOnly, ConnSettings, Pqopt), other keys as given.
QString ConnectionDriver(const QString &connection);
ConnectionAttributes DataSourceKeys(const QString &connection);

// Writes the user data source "flange" for the server connection. On failure the message has been
// shown and the result is false.
bool CreateServerDataSource(const QString &connection);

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
// server that answered; for a server that could not be reached (down, wrong password, timeout) a
// message saying so, with the driver's reason (which never holds the password).
QString LoadFailureMessage(const QSqlDatabase &db, const QString &loaderMessage);

// The server a connection names (Servername, Server or Host), for messages; empty when none.
QString ServerNameOf(const QString &connection);
