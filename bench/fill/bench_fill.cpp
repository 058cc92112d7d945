// davaro2000 - engineering calculator for process plant design.
// Gauging table figures: rows per second of the table builder; davaro-calc fill writing ten million
// rows to /dev/null and into a CSV file (goal: under 0.5 s each, memory flat; beside dd and a limit
// writer below), one million rows into
// an XLSX file (goal: under 5 s, peak memory under 50 MB); one level-from-volume solve (goal: under
// 10 µs); the page from pressing 计算 to the first screen of a ten-million-row table (goal: under
// 50 ms, resident memory growing by less than 20 MB) and the curve dialog of that table (goal:
// open and painted in under 100 ms).
#include "bench/common/runprogram.h"
#include "bench/fill/filllimit.h"
#include "pages/fill/fillcalc.h"
#include "pages/fill/fillcurve.h"
#include "pages/fill/fillexport.h"
#include "pages/fill/filllevel.h"
#include "pages/fill/filllist.h"
#include "pages/fill/fillpage.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

long ResidentKb()
{
    long pages = 0, resident = 0;
    if (FILE *file = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(file);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Rows of the whole table, as the page's callers get them: D / 1 mm rows.
void BM_BuildHorizontalFillTable(benchmark::State &state)
{
    const int diameter = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<FillRow> rows = BuildHorizontalFillTable(diameter, 8630, 870, 1, true);
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * diameter);
    state.SetLabel("rows");
}
BENCHMARK(BM_BuildHorizontalFillTable)->Arg(2600)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The rows as davaro-calc writes them: one row at a time into a text buffer.
void BM_WriteHorizontalRows(benchmark::State &state)
{
    const FillTable table = FillTable::Horizontal(10000000, 8630, 870, 1, true);
    char line[FillTable::kMaxRowText];
    std::int64_t row = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.WriteRow(row, line, '\t'));
        row = (row + 1) % table.rowCount();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteHorizontalRows);

// Ten million rows formatted on that many threads into a sink that takes them (no output).
void BM_WriteFillRowsThreads(benchmark::State &state)
{
    const FillRowSource rows = RowsOf(FillTable::Horizontal(10000000, 8630, 870, 1, true));
    const int threads = static_cast<int>(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        WriteFillRows(
            rows, '\t', "\n",
            [&bytes](const char *, std::size_t size) {
                bytes += size;
                return true;
            },
            threads);
    }
    state.SetItemsProcessed(state.iterations() * rows.rows);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_WriteFillRowsThreads)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(6)
    ->Arg(8)
    ->Arg(12)
    ->Arg(15)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A program run per iteration, timed as a whole; user and system time of the last run beside it.
void ProgramRun(
    benchmark::State &state, const std::string &program, const std::vector<std::string> &arguments, std::int64_t rows)
{
    RunFigures figures;
    for (auto _ : state) {
        if (!RunProgram(program, arguments, figures)) {
            state.SkipWithError((program + " failed").c_str());
            break;
        }
        state.SetIterationTime(figures.seconds);
    }
    if (rows > 0)
        state.SetItemsProcessed(state.iterations() * rows);
    state.counters["peak_MB"] = figures.peakMb;
    state.counters["user_s"] = figures.userSeconds;
    state.counters["sys_s"] = figures.systemSeconds;
}

// davaro-calc fill with those arguments, the whole process.
void CliRun(benchmark::State &state, const std::vector<std::string> &arguments, std::int64_t rows)
{
    ProgramRun(state, DAVARO_CALC, arguments, rows);
}

QString BenchFolder()
{
    static QTemporaryDir folder;
    return folder.path();
}

// davaro-calc fill D=10000000 step=1 > /dev/null.
void BM_CliTenMillionRows(benchmark::State &state)
{
    CliRun(state, { "fill", "D=10000000", "step=1" }, 10000000);
}
BENCHMARK(BM_CliTenMillionRows)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// davaro-calc fill D=10000000 step=1 out=x.csv.
void BM_CliTenMillionRowsCsv(benchmark::State &state)
{
    const std::string out = "out=" + (BenchFolder() + QStringLiteral("/x.csv")).toStdString();
    CliRun(state, { "fill", "D=10000000", "step=1", out }, 10000000);
}
BENCHMARK(BM_CliTenMillionRowsCsv)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// davaro-calc fill D=1000000 step=1 out=x.xlsx.
void BM_CliMillionRowsXlsx(benchmark::State &state)
{
    const std::string out = "out=" + (BenchFolder() + QStringLiteral("/x.xlsx")).toStdString();
    CliRun(state, { "fill", "D=1000000", "step=1", out }, 1000000);
}
BENCHMARK(BM_CliMillionRowsXlsx)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// The limits of davaro-calc fill D=10000000 step=1: dd writing as many bytes into a file as its CSV
// holds and syncing it, as every file the program writes is synced (goal: out=x.csv within 1.2 times
// this), and the same rows formatted on every core in no particular order, each thread writing its
// own blocks to /dev/null: here in this process with the table built beforehand (the bare
// formatting), and below as a program of its own (the goal's bar).
FillTable TenMillionRowTable()
{
    FillInput input;
    input.diameterMm = 10000000;
    input.stepMm = 1;
    return MakeFillTable(input);
}

std::int64_t TenMillionRowsCsvBytes()
{
    static const std::int64_t bytes = [] {
        std::int64_t total = 0;
        WriteFillRows(RowsOf(TenMillionRowTable()), ',', "\r\n", [&total](const char *, std::size_t size) {
            total += static_cast<std::int64_t>(size);
            return true;
        });
        return total;
    }();
    return bytes;
}

void BM_DdTenMillionRowsBytes(benchmark::State &state)
{
    const std::string out = "of=" + (BenchFolder() + QStringLiteral("/dd.bin")).toStdString();
    ProgramRun(state, "dd",
        { "if=/dev/zero", out, "bs=1M", "iflag=count_bytes", "conv=fsync",
            "count=" + std::to_string(TenMillionRowsCsvBytes()) },
        10000000);
}
BENCHMARK(BM_DdTenMillionRowsBytes)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_LimitTenMillionRows(benchmark::State &state)
{
    const FillTable table = TenMillionRowTable();
    const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    for (auto _ : state)
        WriteLimitRows(table, fd);
    ::close(fd);
    state.SetItemsProcessed(state.iterations() * table.rowCount());
}
BENCHMARK(BM_LimitTenMillionRows)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same limit as a program of its own, its start and its table included, timed as davaro-calc
// fill is (goal: davaro-calc fill D=10000000 step=1 > /dev/null within 1.2 times this).
void BM_LimitProgramTenMillionRows(benchmark::State &state)
{
    ProgramRun(state, DAVARO_FILL_LIMIT, {}, 10000000);
}
BENCHMARK(BM_LimitProgramTenMillionRows)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// One level from volume, over volumes spread from empty to full (the bottom and top included).
void BM_FillLevelSolve(benchmark::State &state)
{
    FillInput input;
    input.vessel = static_cast<int>(state.range(0));
    const FillVessel vessel(input);
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> share(0, 1);
    std::vector<double> volumes(4096);
    for (double &volume : volumes)
        volume = vessel.fullVolumeM3() * std::pow(share(random), 3);
    volumes[0] = 1e-12;
    volumes[1] = vessel.fullVolumeM3() * (1 - 1e-12);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vessel.LevelFor(volumes[i]));
        i = (i + 1) % volumes.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FillLevelSolve)->Arg(0)->Arg(1);

// Pressing 计算 with D = 10 000 000 and a step of 1 mm until the first screen is painted.
void BM_PageFirstScreenTenMillionRows(benchmark::State &state)
{
    CVolumn page;
    page.resize(469, 333);
    page.show();
    page.EnsureInitialized();
    QApplication::processEvents();
    auto *diameter = page.findChild<QLineEdit *>(QStringLiteral("editDiameter"));
    auto *step = page.findChild<QLineEdit *>(QStringLiteral("editStep"));
    auto *compute = page.findChild<QPushButton *>(QStringLiteral("buttonCompute"));
    const long before = ResidentKb();
    long grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        diameter->setText(QStringLiteral("2600"));
        step->setText(QStringLiteral("10"));
        compute->click();
        QApplication::processEvents();
        diameter->setText(QStringLiteral("10000000"));
        step->setText(QStringLiteral("1"));
        state.ResumeTiming();
        compute->click();
        page.list()->viewport()->repaint();
        state.PauseTiming();
        grown = std::max(grown, ResidentKb() - before);
        if (page.list()->itemCount() != 10000000)
            state.SkipWithError("the table did not come");
        state.ResumeTiming();
    }
    state.counters["rss_growth_MB"] = static_cast<double>(grown) / 1024;
}
BENCHMARK(BM_PageFirstScreenTenMillionRows)->Unit(benchmark::kMillisecond);

// The curve dialog of the ten-million-row table, from the menu's choice until it is painted.
void BM_CurveDialogTenMillionRows(benchmark::State &state)
{
    FillInput input;
    input.diameterMm = 10000000;
    input.stepMm = 1;
    QWidget parent;
    for (auto _ : state) {
        FillCurveDialog dialog(input, {}, &parent);
        dialog.resize(dialog.sizeHint());
        dialog.show();
        dialog.repaint();
        state.PauseTiming();
        dialog.hide();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CurveDialogTenMillionRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QFont font = QApplication::font();
    font.setPixelSize(12);
    QApplication::setFont(font);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
