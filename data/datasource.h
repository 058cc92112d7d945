// davaro2000 - engineering calculator for process plant design.
// The standards database: the ODBC data source "flange" over flange.dat in the program's data
// folder, added when the main window is created and removed when the sheet goes, and the one form of
// every connection to it.
#pragma once

#include "data/connection.h"

#include <QByteArray>
#include <QString>

class QSqlDatabase;

inline constexpr const char *kDataSourceName = "flange";
inline constexpr const char *kDatabaseFileName = "flange.dat";

// Data-layer settings (settings store of platform/settings.h) and their defaults. The password is
// never logged or shown.
inline constexpr const char *kKeyDatabasePassword = "Database/Password";
inline constexpr const char *kDefaultDatabasePassword = "580947";
inline constexpr const char *kKeyOdbcDriver = "Database/OdbcDriver";
inline constexpr const char *kDefaultOdbcDriver = "SQLite3";

// The first clause of the message shown when the data source cannot be created.
inline constexpr const char *kDataSourceFailureMessage = "在您的机器上无法创建ODBC数据源,";
inline constexpr const char *kPathTooLongMessage = "文件路径太深或路径名太长,请退出程序,重新安装";

// The folder of flange.dat, ring.lib and ft.lib: the program's own folder (build tree, portable
// install), else ../share/davaro2000 beside it (installed layout).
QString DataFolder();
QString DataFilePath(const QString &fileName);
// ring.lib and ft.lib are a few kilobytes: a larger file is not one of them.
inline constexpr qint64 kSideFileMaxBytes = 16 << 20;
// Tests point the data folder elsewhere; an empty folder restores the lookup above.
void SetDataFolderOverride(const QString &folder);

QString DatabasePassword();
QString OdbcDriverName();

// "DSN=flange*SERVER=DEC*dbq=<file>*defaultdir=<file>" with each '*' made a NUL and one more NUL at
// the end, as the ODBC installer takes attribute lists.
QByteArray DataSourceAttributes(const QString &dataFile);

// The user data source file, resolved as unixODBC resolves it: $ODBCINI when set, else .odbc.ini in
// the account's home folder from the user database (which need not be $HOME). The data source is
// created, looked for and removed there only; the system file is never written.
QString UserOdbcIniPath();

// Adds (or replaces) the data source. On failure the message has been shown and the result is false.
bool CreateDataSource();
// Removes the data source and nothing else of the user file; the result only says whether one was
// removed.
bool RemoveDataSource();
// Whether a user data source "flange" is defined now.
bool DataSourceExists();
