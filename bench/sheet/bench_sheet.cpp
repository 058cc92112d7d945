// davaro2000 - engineering calculator for process plant design.
// Calculation sheet figures: one sheet from the page's last calculation to the PDF written (goal:
// under 300 ms), the fill page's default gauging sheet of 260 rows (goal: under 1 s), and gauging
// sheets of 10 000 and 100 000 rows with the growth of peak resident memory (goal: flat in the
// row count, the rows being laid out page by page).
#include "pages/fill/fillsheet.h"
#include "pages/parts/partssheet.h"
#include "pages/stairway/stairwaypage.h"
#include "sheet/sheetwriter.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

QTemporaryDir *g_dir = nullptr;

long PeakResidentKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Write(const CalcSheet &sheet, benchmark::State &state)
{
    QString error;
    if (!WriteSheetPdf(sheet, SheetHeader(), g_dir->filePath(QStringLiteral("bench.pdf")), &error))
        state.SkipWithError(qPrintable(error));
}

// What "导出计算书 PDF…" does once the save dialog has answered.
void BM_StairwaySheetFromPage(benchmark::State &state)
{
    CPanTi page;
    page.EnsureInitialized();
    page.findChild<QPushButton *>(QStringLiteral("buttonCalculate"))->click();
    for (auto _ : state)
        Write(page.LastCalcSheet(), state);
}
BENCHMARK(BM_StairwaySheetFromPage)->Unit(benchmark::kMillisecond);

void BM_PipeSheet(benchmark::State &state)
{
    for (auto _ : state)
        Write(PipeSheet(45, 4, 1000), state);
}
BENCHMARK(BM_PipeSheet)->Unit(benchmark::kMillisecond);

void BM_GaugingSheet(benchmark::State &state)
{
    // Rows = D / step at a step of 10 mm: 2600 gives the page's default of 260 rows.
    const int diameter = static_cast<int>(state.range(0));
    FillInput input;
    input.diameterMm = diameter;
    const long before = PeakResidentKb();
    for (auto _ : state) {
        CalcTrace trace;
        const FillTable table = MakeFillTable(input, &trace);
        Write(FillSheet(input, table, trace.steps), state);
    }
    state.counters["rows"] = diameter / 10;
    state.counters["peak_growth_MB"] = static_cast<double>(PeakResidentKb() - before) / 1024;
    state.counters["peak_MB"] = static_cast<double>(PeakResidentKb()) / 1024;
}
BENCHMARK(BM_GaugingSheet)->Arg(2600)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
