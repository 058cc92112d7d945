// davaro2000 - engineering calculator for process plant design.
// The standards database's ODBC data source "flange" over flange.dat in the program's data folder
// (or over the office server), added when the main window is created and removed when the sheet
// goes. Only this unit talks to the ODBC installer.
#pragma once

#include "data/connection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The first clause of the message shown when the data source cannot be created.
inline constexpr const char *kDataSourceFailureMessage = "在您的机器上无法创建ODBC数据源,";
inline constexpr const char *kPathTooLongMessage = "文件路径太深或路径名太长,请退出程序,重新安装";

// "DSN=flange*SERVER=DEC*dbq=<file>*defaultdir=<file>" with each '*' made a NUL and one more NUL at
// the end, as the ODBC installer takes attribute lists.
QByteArray DataSourceAttributes(const QString &dataFile);

// The user data source file, resolved as unixODBC resolves it: $ODBCINI when set, else .odbc.ini in
// the account's home folder from the user database (which need not be $HOME). The data source is
// created, looked for and removed there only; the system file is never written.
QString UserOdbcIniPath();

// Whether the ODBC driver of that name is installed: listed among the driver manager's drivers
// (the name compared as the driver manager compares it, without regard to case) with the library
// it loads.
bool DriverInstalled(const QString &driver);

// Adds (or replaces) the data source: over flange.dat of the data folder, or with the office
// server's keys when one is set. False when it could not be made. Every text for the user is
// appended to messages in the order it is to be shown (a path too long for the installer is one
// also when the data source is made); the caller shows them.
bool CreateDataSource(QStringList *messages = nullptr);
// The same for the server connection alone.
bool CreateServerDataSource(const QString &connection, QStringList *messages = nullptr);
// Removes the data source and nothing else of the user file; the result only says whether one was
// removed.
bool RemoveDataSource();
// Whether a user data source "flange" is defined now.
bool DataSourceExists();
