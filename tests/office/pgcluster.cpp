// davaro2000 - engineering calculator for process plant design.
#include "pgcluster.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

constexpr int kPort = 5432; // the socket's name only: the server listens on no network address
const char *const kClusterPrefix = "davaro-pg-";

bool RunningAsRoot()
{
    return geteuid() == 0;
}

// The newest installed server's bin folder (Debian keeps it off PATH).
QString ServerBinFolder()
{
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList names = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator collator;
    collator.setNumericMode(true);
    std::sort(
        names.begin(), names.end(), [&](const QString &a, const QString &b) { return collator.compare(a, b) > 0; });
    for (const QString &name : names) {
        const QString bin = versions.filePath(name + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return {};
}

} // namespace

PgCluster::PgCluster()
    : m_bin(ServerBinFolder())
{
}

PgCluster::~PgCluster()
{
    Stop();
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
}

QString PgCluster::Password(const QString &role)
{
    // Characters that a connection string or the shell would take apart, on purpose.
    return role + QStringLiteral("-pw;{x}=1");
}

bool PgCluster::Run(const QString &program, const QStringList &args, QString *output, const QStringList &environment)
{
    QProcess process;
    QStringList arguments = args;
    QString command = program;
    if (RunningAsRoot() && program.startsWith(m_bin) && !program.endsWith(QStringLiteral("/psql"))) {
        arguments.prepend(program);
        arguments.prepend(QStringLiteral("--"));
        arguments.prepend(QStringLiteral("nobody"));
        arguments.prepend(QStringLiteral("-u"));
        command = QStringLiteral("runuser");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    for (const QString &pair : environment)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(m_folder.isEmpty() ? QDir::rootPath() : m_folder);
    process.start(command, arguments);
    if (!process.waitForStarted(10000) || !process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        m_error = QStringLiteral("%1 did not run: %2").arg(program, process.errorString());
        return false;
    }
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    if (output)
        *output = out;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error = QStringLiteral("%1 failed: %2%3")
                      .arg(program, QString::fromUtf8(process.readAllStandardError()), out.left(2000));
        return false;
    }
    return true;
}

void PgCluster::RemoveStale()
{
    // Clusters of test runs that were killed before they could clean up.
    const QDir tmp(QStringLiteral("/tmp"));
    for (const QString &name : tmp.entryList({ QString::fromLatin1(kClusterPrefix) + QLatin1Char('*') }, QDir::Dirs)) {
        const QString folder = tmp.filePath(name);
        QFile mark(folder + QStringLiteral("/owner.pid"));
        if (!mark.open(QIODevice::ReadOnly))
            continue;
        const pid_t pid = mark.readAll().trimmed().toInt();
        if (pid <= 0 || kill(pid, 0) == 0)
            continue;
        Run(m_bin + QStringLiteral("/pg_ctl"),
            { QStringLiteral("-D"), folder + QStringLiteral("/data"), QStringLiteral("-m"), QStringLiteral("immediate"),
                QStringLiteral("stop") });
        QDir(folder).removeRecursively();
    }
}

bool PgCluster::Create()
{
    if (m_bin.isEmpty()) {
        m_error = QStringLiteral("no PostgreSQL server installed under /usr/lib/postgresql");
        return false;
    }
    RemoveStale();
    QByteArray pattern = QByteArray("/tmp/") + kClusterPrefix + "XXXXXX";
    if (!mkdtemp(pattern.data())) {
        m_error = QStringLiteral("cannot make a folder under /tmp");
        return false;
    }
    m_folder = QString::fromLocal8Bit(pattern);
    QFile mark(m_folder + QStringLiteral("/owner.pid"));
    mark.open(QIODevice::WriteOnly);
    mark.write(QByteArray::number(getpid()));
    mark.close();
    QFile passwordFile(m_folder + QStringLiteral("/pw"));
    passwordFile.open(QIODevice::WriteOnly);
    passwordFile.write(Password(QStringLiteral("owner")).toUtf8() + '\n');
    passwordFile.close();
    if (RunningAsRoot()) {
        const passwd *nobody = getpwnam("nobody");
        if (!nobody) {
            m_error = QStringLiteral("no user nobody to run the server as");
            return false;
        }
        const QByteArray path = m_folder.toLocal8Bit();
        const QByteArray pw = (m_folder + QStringLiteral("/pw")).toLocal8Bit();
        if (chown(path.constData(), nobody->pw_uid, nobody->pw_gid) != 0
            || chown(pw.constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
            m_error = QStringLiteral("cannot hand the cluster folder to nobody");
            return false;
        }
    }
    if (!Run(m_bin + QStringLiteral("/initdb"),
            { QStringLiteral("-D"), m_folder + QStringLiteral("/data"), QStringLiteral("-U"), QStringLiteral("owner"),
                QStringLiteral("--pwfile=") + m_folder + QStringLiteral("/pw"), QStringLiteral("--auth=scram-sha-256"),
                QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
                QStringLiteral("--no-sync") }))
        return false;
    if (!Start())
        return false;
    for (const QString &role : { QStringLiteral("publisher"), QStringLiteral("reader") }) {
        if (!Sql(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(role, Password(role)), nullptr,
                QStringLiteral("postgres")))
            return false;
    }
    return CreateDatabase(QStringLiteral("davaro"));
}

bool PgCluster::CreateDatabase(const QString &name)
{
    // CREATE DATABASE cannot share a statement string with others.
    if (!Sql(QStringLiteral("CREATE DATABASE %1 OWNER publisher").arg(name), nullptr, QStringLiteral("postgres")))
        return false;
    // As the README gives it: the reader may read every table the publisher makes, now and later.
    return Sql(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC;"
                              "GRANT CONNECT ON DATABASE %1 TO reader;"
                              "GRANT USAGE ON SCHEMA public TO reader;"
                              "GRANT CREATE ON SCHEMA public TO publisher;"
                              "ALTER DEFAULT PRIVILEGES FOR ROLE publisher IN SCHEMA public "
                              "GRANT SELECT ON TABLES TO reader;")
                   .arg(name),
        nullptr, name);
}

bool PgCluster::Start()
{
    if (m_running)
        return true;
    const QString options = QStringLiteral("-k %1 -p %2 -c listen_addresses= -c fsync=off -c max_connections=120")
                                .arg(m_folder)
                                .arg(kPort);
    m_running = Run(m_bin + QStringLiteral("/pg_ctl"),
        { QStringLiteral("-D"), m_folder + QStringLiteral("/data"), QStringLiteral("-l"),
            m_folder + QStringLiteral("/server.log"), QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
            QStringLiteral("-o"), options, QStringLiteral("start") });
    return m_running;
}

bool PgCluster::Stop()
{
    if (!m_running)
        return true;
    m_running = !Run(m_bin + QStringLiteral("/pg_ctl"),
        { QStringLiteral("-D"), m_folder + QStringLiteral("/data"), QStringLiteral("-m"), QStringLiteral("fast"),
            QStringLiteral("-w"), QStringLiteral("stop") });
    return !m_running;
}

QString PgCluster::Connection(const QString &role, const QString &database) const
{
    return QStringLiteral("Driver=PostgreSQL Unicode;Servername=%1;Port=%2;Database=%3;Uid=%4")
        .arg(m_folder)
        .arg(kPort)
        .arg(database, role);
}

bool PgCluster::Sql(const QString &sql, QString *output, const QString &database)
{
    return Run(m_bin + QStringLiteral("/psql"),
        { QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
            QStringLiteral("-A"), QStringLiteral("-t"), QStringLiteral("-F"), QStringLiteral("\t"),
            QStringLiteral("-h"), m_folder, QStringLiteral("-p"), QString::number(kPort), QStringLiteral("-U"),
            QStringLiteral("owner"), QStringLiteral("-d"), database, QStringLiteral("-c"), sql },
        output, { QStringLiteral("PGPASSWORD=") + Password(QStringLiteral("owner")) });
}

bool PgCluster::StartSql(QProcess &process, const QString &sql, const QString &database)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), Password(QStringLiteral("owner")));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    process.start(m_bin + QStringLiteral("/psql"),
        { QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
            QStringLiteral("-h"), m_folder, QStringLiteral("-p"), QString::number(kPort), QStringLiteral("-U"),
            QStringLiteral("owner"), QStringLiteral("-d"), database, QStringLiteral("-c"), sql });
    if (!process.waitForStarted(10000)) {
        m_error = QStringLiteral("psql did not start: %1").arg(process.errorString());
        return false;
    }
    return true;
}

QList<qint64> PgCluster::BackendsOf(const QString &role)
{
    QString out;
    QList<qint64> pids;
    if (!Sql(QStringLiteral("select pid from pg_stat_activity where usename = '%1'").arg(role), &out,
            QStringLiteral("postgres")))
        return pids;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        pids.append(line.trimmed().toLongLong());
    return pids;
}
