// davaro2000 - engineering calculator for process plant design.
// davaro-calc fill: the gauging table of the fill coefficient page, on standard output or into a CSV
// or XLSX file (out=FILE), by level step or by volume step (by=volume stepV=). Rows are formatted in
// blocks on all cores (eight for a file) and written in order, so ten million rows take well under a
// second and no more memory than a few blocks of text.
#include "cli/cmd_fill.h"
#include "cli/jsonout.h"
#include "cli/progressline.h"
#include "cli/sheetmodule.h"
#include "cli/sheetout.h"
#include "core/textformat.h"
#include "pages/fill/fillexport.h"
#include "pages/fill/fillfields.h"
#include "pages/fill/filllevel.h"
#include "pages/fill/fillsheet.h"

#include <ostream>
#include <string>

namespace {

bool EndsWith(const std::string &text, const std::string &end)
{
    if (text.size() < end.size())
        return false;
    for (size_t i = 0; i < end.size(); ++i) {
        const char c = text[text.size() - end.size() + i];
        if ((c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) != end[i])
            return false;
    }
    return true;
}

int RunFill(const CliValues &in, std::ostream &out, std::ostream &err)
{
    FillInput input = ReadFillInput(in);
    const std::string &by = in.s("by");
    if (by != "level" && by != "volume") {
        err << "davaro-calc: fill: by must be level or volume, got '" << CliQuote(by) << "'\n";
        return 2;
    }
    const std::string &path = in.s("out");
    std::string format = in.s("format");
    if (format.empty())
        format = EndsWith(path, ".xlsx") ? "xlsx" : "csv";
    if (format != "csv" && format != "xlsx") {
        err << "davaro-calc: fill: format must be csv or xlsx, got '" << CliQuote(format) << "'\n";
        return 2;
    }

    // The sheet holds the table by level, the page's.
    const bool byVolume = by == "volume";
    if (byVolume && !in.s("pdf").empty()) {
        err << "davaro-calc: pdf: a calculation sheet holds the table by level; by=volume has none\n";
        return 1;
    }
    // One computation for the rows printed and the sheet.
    CalcTrace trace;
    const FillTable levels = byVolume ? FillTable() : MakeFillTable(input, &trace);
    if (CliWriteSheet(
            in, [&] { return FillSheet(input, levels, trace.steps); }, err))
        return 1;
    FillRowSource rows;
    if (byVolume) {
        input.volumeStepM3 = in.d("stepV");
        const FillVolumeTable table = FillVolumeTable::Make(input, input.volumeStepM3);
        switch (table.status()) {
        case FillVolumeTable::Status::Ok:
            break;
        case FillVolumeTable::Status::NotAVessel:
            err << "davaro-calc: fill: D must be above 0 and L not below 0 for a table by volume\n";
            return 2;
        case FillVolumeTable::Status::BadStep:
            err << "davaro-calc: fill: stepV must be a volume above 0 m3, got '" << CliQuote(in.s("stepV")) << "'\n";
            return 2;
        case FillVolumeTable::Status::TooManyRows:
            err << "davaro-calc: fill: stepV " << CliQuote(in.s("stepV")) << " gives more than "
                << FillVolumeTable::kMaxRows << " rows; take a larger step\n";
            return 2;
        }
        rows = RowsOf(table);
    } else {
        rows = RowsOf(levels);
        // The page's list stays empty; a script is told why it got no row.
        if (levels.rowCount() == 0)
            err << "davaro-calc: fill: the level step " << input.stepMm << " mm is longer than the diameter "
                << input.diameterMm << " mm: the table has no row\n";
    }

    if (!path.empty()) {
        const FillFileFormat kind = format == "xlsx" ? FillFileFormat::Xlsx : FillFileFormat::Csv;
        if (kind == FillFileFormat::Xlsx && rows.rows > kMaxXlsxDataRows) {
            err << "davaro-calc: fill: " << XlsxRowLimitMessage(rows.rows) << '\n';
            return 2;
        }
        FillXlsxWriter xlsx = nullptr;
        if (kind == FillFileFormat::Xlsx) {
            const CliSheetModule *module = CliLoadSheetModule(err);
            if (!module)
                return 1;
            xlsx = module->writeFillXlsx;
        }
        std::string reason;
        RunWithProgressLine(err, "davaro-calc: fill:", "rows", [&](WorkProgress &progress) {
            progress.SetTotal(rows.rows);
            reason = WriteFillFile(path, kind, rows, FillInputCells(input, byVolume), &progress, xlsx);
        });
        if (!reason.empty()) {
            err << "davaro-calc: fill: " << CliQuotePath(reason) << '\n';
            return 1;
        }
        return 0;
    }

    out << "液面高度\t充满系数\t容积\t液体重量\n";
    bool written = false;
    RunWithProgressLine(err, "davaro-calc: fill:", "rows", [&](WorkProgress &progress) {
        progress.SetTotal(rows.rows);
        written = WriteFillRows(
            rows, '\t', "\n",
            [&out](const char *data, std::size_t size) {
                out.write(data, static_cast<std::streamsize>(size));
                return static_cast<bool>(out);
            },
            0, &progress);
    });
    out.flush();
    if (!written || !out) {
        err << "davaro-calc: fill: the table could not be written\n";
        return 1;
    }
    return 0;
}

std::vector<CliInput> FillTableInputs()
{
    std::vector<CliInput> inputs = FillCliInputs();
    const FillInput defaults;
    inputs.push_back({ "by", CliInput::Choice, "level", "level: a row per level step; volume: a row per stepV",
        { "level", "volume" } });
    inputs.push_back(
        { "stepV", CliInput::Double, FormatShortest(defaults.volumeStepM3), "volume step, m3; by=volume" });
    inputs.push_back({ "out", CliInput::Text, "", "write the table to this file instead of standard output" });
    inputs.push_back({ "format", CliInput::Text, "",
        "csv or xlsx with out=; default from the file name, else csv; " + CliFormatHelp(),
        { "csv", "xlsx", kJsonFormat } });
    inputs.push_back(PdfInput());
    return inputs;
}

} // namespace

std::vector<CliCommand> FillCommands()
{
    return {
        { "fill", "gauging table: fill coefficient, volume and weight per liquid level", FillTableInputs(), RunFill, {},
            true },
    };
}

std::vector<CliInput> FillCliInputs()
{
    return CliInputs(FillFields());
}

FillInput ReadFillInput(const CliValues &in)
{
    // vessel, heads and step are checked with the other inputs against their fields (step's range: the
    // page shows its message and still computes; a script is better served by a refusal than by a
    // table from a step the page itself calls wrong).
    return CliRead(FillFields(), in);
}
