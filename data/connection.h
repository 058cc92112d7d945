// davaro2000 - engineering calculator for process plant design.
// Every connection to the standards database is opened here. The program reaches the embedded
// flange.dat through its data source "flange"; davaro-calc names the driver and the file in a
// connection string of its own, so it never needs the data source and any number of commands run
// beside each other and beside the program. An office database (DAVARO_DATABASE, else the setting
// Database/Connection) replaces the embedded file for both.
//
// The password is always the setting Database/Password, handed to the driver apart from the
// connection string; it is never logged or shown. The settings themselves are
// data/connectionsettings.h, the text of connection strings data/connectionstring.h.
#pragma once

#include "data/connectionsettings.h"

#include <QLoggingCategory>
#include <QString>

class QSqlDatabase;
class QSqlError;

// The driver's reason for every failed open, prepare or exec is logged here (as a warning) before
// the user sees the program's own message.
Q_DECLARE_LOGGING_CATEGORY(lcDatabase)

enum class DatabaseAccess { ReadOnly, Writable };

// "Driver={<driver setting>};Database=<file>;NoCreat=1": the embedded file without a data source.
QString EmbeddedConnectionString(const QString &databaseFile);
// davaro-calc's connection: the office database when one is set, else the embedded flange.dat of
// the data folder.
QString CommandConnectionString();
// The program's connection: the data source "flange", over the office database when one is set.
QString ProgramConnectionString();

// The connection string that lookups of this process use when they name none: the program's,
// unless davaro-calc has chosen its own with UseCommandConnection().
QString DefaultConnectionString();
void UseCommandConnection();
// Whether davaro-calc has chosen it.
bool UsingCommandConnection();

// The driver manager converts the SQLite driver's text (UTF-8, as the database holds it) by the
// character type of the C locale when a connection opens: under "C" (cron, env -i) every non-ASCII
// column name came back garbled and the head lookups found no columns. The database is UTF-8
// whatever the user's locale: this makes the character type UTF-8 (numbers and messages keep the
// user's locale). OpenConnection calls it; a process that opens ODBC connections of its own calls it
// first.
void EnsureUtf8CharacterType();

// Opens (or returns the open) named connection. A connection over the embedded file that was
// replaced since it opened (davaro-calc import renames a new file over it) is opened again, so the
// next table reads the new file. A connection that cannot be opened is returned closed, its reason
// logged: the queries on it fail and the caller shows its own message.
QSqlDatabase OpenConnection(
    const QString &connectionName, const QString &connectionString, DatabaseAccess access = DatabaseAccess::ReadOnly);
// Over DefaultConnectionString(), read-only.
QSqlDatabase OpenConnection(const QString &connectionName);
void CloseConnection(const QString &connectionName);

// davaro-calc reaches the office server within one connect bound per command: once a connection to
// it could not be made (or made again after it was lost), every later one in the process fails at
// once with that reason instead of waiting out the timeout again. The reason is empty until then.
QString CommandServerFailure();
void NoteCommandServerFailure(const QSqlError &error);

// The engine behind an open ODBC connection, as the driver names it ("SQLite", "PostgreSQL").
QString DbmsName(const QSqlDatabase &db);

// Logs the reason of a failed step ("open", "prepare", "exec", ...) under lcDatabase.
void LogDatabaseFailure(const char *step, const QSqlError &error);

// Column names as the SQLite ODBC driver reports them may carry a NUL and garbage after a non-ASCII
// name (it reports byte lengths): the name ends at the first NUL.
QString CleanColumnName(const QString &reported);
