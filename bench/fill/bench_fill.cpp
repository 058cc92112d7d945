// davaro2000 - engineering calculator for process plant design.
// Gauging table figures: rows per second of the table builder, davaro-calc fill writing ten million
// rows to /dev/null (goal: under 2 s), and the page from pressing 计算 to the first screen of a
// ten-million-row table (goal: under 50 ms, resident memory growing by less than 20 MB).
#include "pages/fill/fillcalc.h"
#include "pages/fill/filllist.h"
#include "pages/fill/fillpage.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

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

// davaro-calc fill D=10000000 step=1 > /dev/null, the whole process.
void BM_CliTenMillionRows(benchmark::State &state)
{
    const std::string program = DAVARO_CALC;
    char *args[] = { const_cast<char *>(program.c_str()), const_cast<char *>("fill"), const_cast<char *>("D=10000000"),
        const_cast<char *>("step=1"), nullptr };
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const auto start = std::chrono::steady_clock::now();
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, args, environ) != 0) {
            state.SkipWithError("cannot start davaro-calc");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        posix_spawn_file_actions_destroy(&actions);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("davaro-calc failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
    state.SetItemsProcessed(state.iterations() * 10000000);
}
BENCHMARK(BM_CliTenMillionRows)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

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
