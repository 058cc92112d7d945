// davaro2000 - engineering calculator for process plant design.
// TableLoader::Load of a typical 40-row table and of a 5 000-row, 20-column one, from the office
// server (PostgreSQL through its ODBC driver, on a local socket) beside the same from the embedded
// file through the SQLite ODBC driver; davaro-calc table of a 50 000 x 20 table from each, with the
// run's peak memory ("peak_MB", from the server <= 30).
//
//     bench_office
#include "data/connection.h"
#include "data/datasource.h"
#include "data/officesource.h"
#include "data/publish.h"
#include "data/tableloader.h"
#include "pgcluster.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

void WriteTable(QSqlDatabase &db, const QString &name, int rows, int columns)
{
    QStringList header;
    QStringList marks;
    for (int c = 0; c < columns; ++c) {
        header.append(
            QStringLiteral("\"%1\" TEXT").arg(c == 0 ? QStringLiteral("公称通径DN") : QStringLiteral("尺寸%1").arg(c)));
        marks.append(QStringLiteral("?"));
    }
    QSqlQuery query(db);
    query.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, header.join(QLatin1Char(','))));
    query.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(name, marks.join(QLatin1Char(','))));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            query.bindValue(c,
                c == 0           ? QString::number(10 + 5 * r)
                    : c % 5 == 4 ? QStringLiteral("M%1").arg(12 + 4 * (r / 7 % 9))
                                 : QString::number((r / (1 + c % 3)) * (c + 2) % 1200 + 0.5 * (c % 2)));
        query.exec();
    }
}

struct Environment
{
    QTemporaryDir folder;
    PgCluster cluster;
    QString file;
    QString server;
    QString program; // davaro-calc beside the file
    bool ready = false;

    Environment()
    {
        const QDir dir(folder.path());
        dir.mkpath(QStringLiteral("odbc"));
        dir.mkpath(QStringLiteral("config"));
        QFile::copy(QStringLiteral("/etc/odbcinst.ini"), dir.filePath(QStringLiteral("odbc/odbcinst.ini")));
        qputenv("ODBCSYSINI", dir.filePath(QStringLiteral("odbc")).toLocal8Bit());
        qputenv("ODBCINI", dir.filePath(QStringLiteral("odbc.ini")).toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
        file = dir.filePath(QStringLiteral("flange.dat"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
            db.setDatabaseName(file);
            db.open();
            db.transaction();
            WriteTable(db, QStringLiteral("BIG_TABLE"), 5000, 20);
            WriteTable(db, QStringLiteral("PLPN1_6"), 40, 9);
            WriteTable(db, QStringLiteral("HUGE_TABLE"), 50000, 20);
            db.commit();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("make"));
        if (!cluster.Create()
            || !cluster.Sql(
                QStringLiteral("ALTER ROLE reader PASSWORD '%1'").arg(QString::fromLatin1(kDefaultDatabasePassword)))) {
            std::fprintf(stderr, "bench_office: %s\n", qPrintable(cluster.error()));
            return;
        }
        const PublishOutcome published = PublishDatabase(
            file, cluster.Connection(QStringLiteral("publisher")), PgCluster::Password(QStringLiteral("publisher")));
        if (!published.ok) {
            std::fprintf(stderr, "bench_office: %s\n", qPrintable(published.reason));
            return;
        }
        server = cluster.Connection(QStringLiteral("reader"));
        dir.mkpath(QStringLiteral("home"));
        program = dir.filePath(QStringLiteral("davaro-calc"));
        const QDir bin = QFileInfo(QStringLiteral(DAVARO_CALC)).dir();
        QFile::copy(QStringLiteral(DAVARO_CALC), program);
        QFile::copy(bin.filePath(QStringLiteral("ft.lib")), dir.filePath(QStringLiteral("ft.lib")));
        SetDataFolderOverride(folder.path());
        ready = true;
    }
};

Environment *g_environment = nullptr;

void LoadTable(benchmark::State &state, bool fromServer, const char *table)
{
    if (!g_environment || !g_environment->ready) {
        state.SkipWithError("no server");
        return;
    }
    // The loader's connections follow the process's connection string.
    if (fromServer)
        qputenv("DAVARO_DATABASE", g_environment->server.toUtf8());
    else
        qunsetenv("DAVARO_DATABASE");
    TableLoader loader;
    int rows = 0;
    QString message;
    for (auto _ : state) {
        const TableLoad loaded = loader.Load(QString::fromLatin1(table));
        rows = loaded.table.rows;
        message = loaded.message;
        benchmark::DoNotOptimize(rows);
    }
    if (!message.isEmpty())
        state.SkipWithError(qPrintable(message));
    state.counters["rows"] = rows - 1;
}
void BM_Load40RowsFile(benchmark::State &state)
{
    LoadTable(state, false, "PLPN1_6");
}
void BM_Load40RowsServer(benchmark::State &state)
{
    LoadTable(state, true, "PLPN1_6");
}
void BM_Load5000x20File(benchmark::State &state)
{
    LoadTable(state, false, "BIG_TABLE");
}
void BM_Load5000x20Server(benchmark::State &state)
{
    LoadTable(state, true, "BIG_TABLE");
}

// davaro-calc table name=HUGE_TABLE to /dev/null, from the server or the file.
void CalcTable(benchmark::State &state, bool fromServer)
{
    if (!g_environment || !g_environment->ready) {
        state.SkipWithError("no server");
        return;
    }
    const QByteArray server = fromServer ? g_environment->server.toUtf8() : QByteArray();
    // The copy beside the database file reads that file.
    const QByteArray program = QFile::encodeName(g_environment->program);
    const QByteArray home = QFile::encodeName(QDir(g_environment->folder.path()).filePath(QStringLiteral("home")));
    // This process's environment (its ODBC files), the user's folders in the temporary one.
    std::vector<QByteArray> variables;
    for (char **entry = environ; *entry; ++entry) {
        const QByteArray variable(*entry);
        if (!variable.startsWith("DAVARO_DATABASE=") && !variable.startsWith("HOME=")
            && !variable.startsWith("XDG_CONFIG_HOME=") && !variable.startsWith("XDG_DATA_HOME="))
            variables.push_back(variable);
    }
    for (const char *name : { "HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=" })
        variables.push_back(name + home);
    if (fromServer)
        variables.push_back("DAVARO_DATABASE=" + server);
    const QByteArray peakFile = QFile::encodeName(QDir(g_environment->folder.path()).filePath(QStringLiteral("peak")));
    std::vector<char *> environment;
    for (QByteArray &variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    double peakMb = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        // Through time(1): a child of this process would count this process's memory in its peak.
        char *args[] = { const_cast<char *>("/usr/bin/time"), const_cast<char *>("-f"), const_cast<char *>("%M"),
            const_cast<char *>("-o"), const_cast<char *>(peakFile.constData()), const_cast<char *>(program.constData()),
            const_cast<char *>("table"), const_cast<char *>("name=HUGE_TABLE"), nullptr };
        const bool started = ::posix_spawn(&pid, args[0], &actions, nullptr, args, environment.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (!started) {
            state.SkipWithError("davaro-calc did not start");
            return;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        QFile peak(QString::fromLocal8Bit(peakFile));
        if (peak.open(QIODevice::ReadOnly))
            peakMb = std::max(peakMb, peak.readAll().trimmed().toDouble() / 1024);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("davaro-calc table failed");
            return;
        }
    }
    state.counters["peak_MB"] = peakMb;
}
void BM_CalcTable50000File(benchmark::State &state)
{
    CalcTable(state, false);
}
void BM_CalcTable50000Server(benchmark::State &state)
{
    CalcTable(state, true);
}

BENCHMARK(BM_Load40RowsFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load40RowsServer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load5000x20File)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load5000x20Server)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcTable50000File)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcTable50000Server)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    UseCommandConnection();
    QLoggingCategory::setFilterRules(QStringLiteral("davaro.database.warning=false"));
    benchmark::Initialize(&argc, argv);
    auto environment = std::make_unique<Environment>();
    g_environment = environment.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_environment = nullptr;
    return 0;
}
