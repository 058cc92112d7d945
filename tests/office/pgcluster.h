// davaro2000 - engineering calculator for process plant design.
// A throwaway PostgreSQL cluster for tests and benchmarks: initdb in a folder of its own under /tmp,
// the server listening only on a socket in that folder, stopped and removed when the object goes.
// Run as root, the server runs as the unprivileged user "nobody" (the server refuses root).
// Roles: "owner" (superuser), "publisher" (owns the database "davaro"), "reader" (SELECT only).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QProcess;

class PgCluster
{
public:
    PgCluster();
    ~PgCluster();
    PgCluster(const PgCluster &) = delete;
    PgCluster &operator=(const PgCluster &) = delete;

    // initdb, start, roles and database. False with the reason in error() when any step fails
    // (no server installed among them).
    bool Create();
    bool Start();
    bool Stop();
    const QString &error() const { return m_error; }

    // A database owned by the publisher, readable by the reader.
    bool CreateDatabase(const QString &name);
    // The connection string of a role to a database, without the password.
    QString Connection(const QString &role, const QString &database = QStringLiteral("davaro")) const;
    static QString Password(const QString &role);

    // Runs SQL through psql as the superuser; false (and error()) on failure. Output unaligned, tab separated.
    bool Sql(const QString &sql, QString *output = nullptr, const QString &database = QStringLiteral("davaro"));

    // Starts psql with the SQL as the superuser and returns once it runs (it may hold locks meanwhile).
    bool StartSql(QProcess &process, const QString &sql, const QString &database = QStringLiteral("davaro"));
    // The server processes serving a role's sessions.
    QList<qint64> BackendsOf(const QString &role);

    const QString &folder() const { return m_folder; }

private:
    bool Run(const QString &program, const QStringList &args, QString *output = nullptr,
        const QStringList &environment = {});
    void RemoveStale();

    QString m_bin;
    QString m_folder;
    QString m_error;
    bool m_running = false;
};
