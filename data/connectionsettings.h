// davaro2000 - engineering calculator for process plant design.
// What a connection to the standards database is made of, read from the settings store and the
// environment: where the files are, the office server, the driver, the password and the time bounds.
// The lowest unit of the data layer: it opens nothing and includes no other part of it.
#pragma once

#include <QString>

inline constexpr const char *kDataSourceName = "flange";
inline constexpr const char *kDatabaseFileName = "flange.dat";
inline constexpr const char *kUserDataFolderName = "davaro2000";

// Data-layer settings (settings store of platform/settings.h) and their defaults. The password is
// never logged or shown.
inline constexpr const char *kKeyDatabasePassword = "Database/Password";
inline constexpr const char *kDefaultDatabasePassword = "580947";
inline constexpr const char *kKeyOdbcDriver = "Database/OdbcDriver";
inline constexpr const char *kDefaultOdbcDriver = "SQLite3";

inline constexpr const char *kDatabaseEnvironment = "DAVARO_DATABASE";
inline constexpr const char *kKeyDatabaseConnection = "Database/Connection";
// How long a statement waits for another writer's lock before it fails, in milliseconds.
inline constexpr const char *kKeyBusyTimeout = "Database/BusyTimeoutMs";
inline constexpr int kDefaultBusyTimeoutMs = 5000;
// How long one statement on the office server may run before the server cancels it, in milliseconds;
// a wait for another session's lock gives up after half of it, so a lock names itself as the cause.
inline constexpr const char *kKeyQueryTimeout = "Database/QueryTimeoutMs";
inline constexpr int kDefaultQueryTimeoutMs = 10000;

// The folder of flange.dat, ring.lib and ft.lib: the program's own folder (build tree, portable
// install), else ../share/davaro2000 beside it (installed layout).
QString DataFolder();
QString DataFilePath(const QString &fileName);
// Tests point the data folder elsewhere; an empty folder restores the lookup above.
void SetDataFolderOverride(const QString &folder);

// $XDG_DATA_HOME/davaro2000, else ~/.local/share/davaro2000; not created by asking.
QString UserDataFolder();
// The user's own flange.dat (it may not exist yet).
QString UserDatabasePath();

QString DatabasePassword();
QString OdbcDriverName();

// The office database's ODBC connection string: DAVARO_DATABASE when set, else the setting
// Database/Connection, else empty (the embedded flange.dat).
QString DatabaseConnectionSetting();

int BusyTimeoutMs();
int QueryTimeoutMs();
int LockTimeoutMs();

// The bounds a server session is opened with.
struct ServerTimeouts
{
    int queryMs = kDefaultQueryTimeoutMs;
    int lockMs = kDefaultQueryTimeoutMs / 2;
};
// QueryTimeoutMs() and LockTimeoutMs() as they are set now.
ServerTimeouts ServerTimeoutSettings();
