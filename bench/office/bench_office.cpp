// davaro2000 - engineering calculator for process plant design.
// TableLoader::Load of a typical 40-row table and of a 5 000-row, 20-column one, from the office
// server (PostgreSQL through its ODBC driver, on a local socket) beside the same from the embedded
// file through the SQLite ODBC driver.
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
#include <QLoggingCategory>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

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

BENCHMARK(BM_Load40RowsFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load40RowsServer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load5000x20File)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load5000x20Server)->Unit(benchmark::kMillisecond);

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
