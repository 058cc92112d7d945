// davaro2000 - engineering calculator for process plant design.
// Publishing the standards database to the office server: every table of a database file, the
// provenance table among them, copied in one transaction. Each table is replaced whole; a failure
// rolls back everything; the server's other tables are left alone. Names are stored as the server
// finds the program's unquoted statements' names (PublishedName), the titles as column comments.
#pragma once

#include <QString>

#include <functional>

struct PublishOutcome
{
    bool ok = false;
    // On failure: why, naming the table where one was at fault. Never holds the password.
    QString reason;
    int tables = 0;
    qint64 rows = 0;
};

// progress is told of each table once its rows are on the server (not yet committed).
PublishOutcome PublishDatabase(const QString &databaseFile, const QString &connection, const QString &password,
    const std::function<void(const QString &table, qint64 rows)> &progress = {});

// The publisher's password: DAVARO_DATABASE_PASSWORD from the environment, else the
// Database/Password setting.
QString PublisherPassword();
