// davaro2000 - engineering calculator for process plant design.
// TableLoader::Load into a GridCtrl through the data source, the QODBC driver and the SQLite ODBC
// driver, as a table page does it: a 5 000-row, 20-column table and a typical 40-row one. Then what a
// reader does with a loaded table: a find over the large one, the double-click fit of one of its
// columns, and the catalogue query a page asks at its start to grey the missing tables' entries.
// davaro-calc table of a 50 000-row, 20-column table, as a process (goal: under 60 MB peak).
//
//     QT_QPA_PLATFORM=offscreen bench_tables
#include "bench/common/runprogram.h"
#include "data/datasource.h"
#include "data/tableloader.h"
#include "data/tablesource.h"
#include "platform/gridctrl.h"
#include "platform/message.h"
#include "platform/settings.h"
#include "tablegrid/tablegrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Values as standards tables have them: numbers with runs of equal ones, a few texts.
void WriteTable(const QString &path, int rows, int columns)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QStringList header;
    for (int c = 0; c < columns; ++c)
        header.append(c == 0 ? QStringLiteral("公称通径DN") : QStringLiteral("尺寸%1").arg(c));
    file.write(header.join(QLatin1Char(',')).toUtf8() + '\n');
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row.append(c == 0    ? QString::number(10 + 5 * r)
                    : c % 5 == 4 ? QStringLiteral("M%1").arg(12 + 4 * (r / 7 % 9))
                                 : QString::number((r / (1 + c % 3)) * (c + 2) % 1200 + 0.5 * (c % 2)));
        file.write(row.join(QLatin1Char(',')).toUtf8() + '\n');
    }
}

struct Environment
{
    QTemporaryDir folder;
    bool ready = false;

    Environment()
    {
        const QDir dir(folder.path());
        dir.mkpath(QStringLiteral("odbc"));
        dir.mkpath(QStringLiteral("config"));
        QFile::copy(QStringLiteral("/etc/odbcinst.ini"), dir.filePath(QStringLiteral("odbc/odbcinst.ini")));
        QFile(dir.filePath(QStringLiteral("odbc.ini"))).open(QIODevice::WriteOnly);
        qputenv("ODBCSYSINI", dir.filePath(QStringLiteral("odbc")).toLocal8Bit());
        qputenv("ODBCINI", dir.filePath(QStringLiteral("odbc.ini")).toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
        WriteTable(dir.filePath(QStringLiteral("BIG_TABLE.csv")), 5000, 20);
        WriteTable(dir.filePath(QStringLiteral("PLPN1_6.csv")), 40, 9);
        WriteTable(dir.filePath(QStringLiteral("HUGE_TABLE.csv")), 50000, 20);
        const int built = QProcess::execute(QStringLiteral(DAVARO_BUILDDB),
            { dir.filePath(QStringLiteral("flange.dat")), dir.filePath(QStringLiteral("BIG_TABLE.csv")),
                dir.filePath(QStringLiteral("PLPN1_6.csv")), dir.filePath(QStringLiteral("HUGE_TABLE.csv")) });
        // davaro-calc finds flange.dat beside itself.
        QFile::copy(QStringLiteral(DAVARO_CALC), dir.filePath(QStringLiteral("davaro-calc")));
        // A user folder of the run's own: empty unless a benchmark puts tables there.
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
        WriteTable(dir.filePath(QStringLiteral("HG21515_95.csv")), 10, 5);
        const int user = QProcess::execute(QStringLiteral(DAVARO_BUILDDB),
            { dir.filePath(QStringLiteral("user.dat")), dir.filePath(QStringLiteral("HG21515_95.csv")) });
        SetDataFolderOverride(folder.path());
        ready = built == 0 && user == 0 && CreateDataSource();
    }
    ~Environment() { RemoveDataSource(); }
};

Environment *g_environment = nullptr;

void LoadTable(benchmark::State &state, const char *table, bool switchesOn)
{
    if (!g_environment->ready) {
        state.SkipWithError("no fixture database");
        return;
    }
    CurrentSwitches().m_bAutoCellSize = switchesOn;
    CurrentSwitches().m_bFillColor = switchesOn;
    GridCtrl grid;
    grid.resize(454, 279);
    SetUpTableGrid(&grid, nullptr, {});
    TableLoader loader;
    MessageCapture messages;
    for (auto _ : state) {
        ShowTableLoad(&grid, loader.Load(QString::fromLatin1(table)));
        benchmark::DoNotOptimize(grid.GetRowCount());
    }
    if (!messages.messages().isEmpty())
        state.SkipWithError("the table did not load");
    state.counters["rows"] = grid.GetRowCount() - 1;
    state.counters["columns"] = grid.GetColumnCount();
}

void BM_Load5000x20(benchmark::State &state)
{
    LoadTable(state, "BIG_TABLE", state.range(0) != 0);
}
BENCHMARK(BM_Load5000x20)->Arg(0)->Arg(1)->ArgName("autosize_and_colours")->Unit(benchmark::kMillisecond);

void BM_Load40Rows(benchmark::State &state)
{
    LoadTable(state, "PLPN1_6", state.range(0) != 0);
}
BENCHMARK(BM_Load40Rows)->Arg(0)->Arg(1)->ArgName("autosize_and_colours")->Unit(benchmark::kMillisecond);

// The same shipped table with a user database beside it (one table of its own): the lookup asks the
// user's catalogue first. Arg 1: the user's table itself.
void BM_Load40RowsBesideUserTables(benchmark::State &state)
{
    const QString own = UserDatabasePath();
    QDir().mkpath(UserDataFolder());
    QFile::remove(own);
    QFile::copy(QDir(g_environment->folder.path()).filePath(QStringLiteral("user.dat")), own);
    LoadTable(state, state.range(0) != 0 ? "HG21515_95" : "PLPN1_6", false);
    QFile::remove(own);
}
BENCHMARK(BM_Load40RowsBesideUserTables)->Arg(0)->Arg(1)->ArgName("user_table")->Unit(benchmark::kMillisecond);

// A grid showing the large table, sized as with auto-size off (the fit then has work to do).
struct LoadedGrid
{
    GridCtrl grid;
    bool ok = false;

    LoadedGrid()
    {
        CurrentSwitches().m_bAutoCellSize = false;
        CurrentSwitches().m_bFillColor = false;
        grid.resize(454, 279);
        SetUpTableGrid(&grid, nullptr, {});
        TableLoader loader;
        MessageCapture messages;
        ShowTableLoad(&grid, loader.Load(QStringLiteral("BIG_TABLE")));
        ok = messages.messages().isEmpty() && grid.GetRowCount() == 5001;
    }
};

void BM_Find5000x20(benchmark::State &state)
{
    LoadedGrid loaded;
    if (!g_environment->ready || !loaded.ok) {
        state.SkipWithError("no fixture database");
        return;
    }
    loaded.grid.OpenFind();
    // A number that is in many cells, and a standard number in none (every cell is read to the end).
    const QString pattern = state.range(0) == 0 ? QStringLiteral("M24") : QStringLiteral("GB/T 150");
    for (auto _ : state) {
        loaded.grid.Find(pattern);
        benchmark::DoNotOptimize(loaded.grid.FindMatches().size());
    }
    state.counters["matches"] = static_cast<double>(loaded.grid.FindMatches().size());
}
BENCHMARK(BM_Find5000x20)->Arg(0)->Arg(1)->ArgName("no_match")->Unit(benchmark::kMillisecond);

void BM_FitColumn5000Rows(benchmark::State &state)
{
    LoadedGrid loaded;
    if (!g_environment->ready || !loaded.ok) {
        state.SkipWithError("no fixture database");
        return;
    }
    for (auto _ : state) {
        loaded.grid.SetColumnWidth(4, 20);
        loaded.grid.FitColumn(4);
        benchmark::DoNotOptimize(loaded.grid.GetColumnWidth(4));
    }
}
BENCHMARK(BM_FitColumn5000Rows)->Unit(benchmark::kMillisecond);

void BM_PresenceCheck(benchmark::State &state)
{
    if (!g_environment->ready) {
        state.SkipWithError("no fixture database");
        return;
    }
    for (auto _ : state) {
        // A page's start: its own connection, then the one catalogue query.
        TableLoader loader;
        const TablePresence presence = loader.PresentTables();
        benchmark::DoNotOptimize(presence.names.size());
    }
}
BENCHMARK(BM_PresenceCheck)->Unit(benchmark::kMillisecond);

void BM_CliTable50000x20(benchmark::State &state)
{
    if (!g_environment->ready) {
        state.SkipWithError("no fixture database");
        return;
    }
    const std::string program
        = QDir(g_environment->folder.path()).filePath(QStringLiteral("davaro-calc")).toStdString();
    RunFigures figures;
    for (auto _ : state) {
        if (!RunProgram(program, { "table", "name=HUGE_TABLE" }, figures)) {
            state.SkipWithError("davaro-calc table failed");
            break;
        }
        state.SetIterationTime(figures.seconds);
    }
    state.counters["peak_MB"] = figures.peakMb;
    state.counters["user_s"] = figures.userSeconds;
    state.counters["sys_s"] = figures.systemSeconds;
}
BENCHMARK(BM_CliTable50000x20)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Environment environment;
    g_environment = &environment;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
