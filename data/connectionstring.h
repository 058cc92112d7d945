// davaro2000 - engineering calculator for process plant design.
// ODBC connection strings as text: parsed, joined, and turned into the forms the readers, the
// publisher and the data source "flange" take. Pure functions: nothing here opens a connection or
// reads a setting (the timeouts default to the settings at the call).
#pragma once

#include "data/connectionsettings.h"

#include <QList>
#include <QPair>
#include <QString>

// Seconds a connection attempt to the server may take before it fails.
inline constexpr int kServerConnectTimeoutSeconds = 5;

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
// server is noticed in bounded time, and every statement and lock wait bounded by the timeouts.
QString ReaderConnectionString(const QString &connection, const ServerTimeouts &timeouts = ServerTimeoutSettings());
// The same for a writer (davaro-calc publish): connect timeout and keepalives, no read-only switches.
QString WriterConnectionString(const QString &connection);
// A connection string with the password added in the form the driver takes it; never log the result.
QString WithPassword(const QString &connection, const QString &password);

// The keys of the data source "flange" for a server connection, without the driver (first) and
// without any password: psqlODBC's own data-source names (Servername, Port, Database, Username,
// ReadOnly, ConnSettings, Pqopt), other keys as given.
QString ConnectionDriver(const QString &connection);
ConnectionAttributes DataSourceKeys(
    const QString &connection, const ServerTimeouts &timeouts = ServerTimeoutSettings());

// The server a connection names (Servername, Server or Host), for messages; empty when none.
QString ServerNameOf(const QString &connection);
