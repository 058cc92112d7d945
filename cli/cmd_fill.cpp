// davaro2000 - engineering calculator for process plant design.
// davaro-calc fill: the gauging table of the fill coefficient page, written row by row as it is
// computed, so a table of millions of rows needs no more memory than one block of text.
#include "cli/command.h"
#include "cli/sheetout.h"
#include "core/textformat.h"
#include "pages/fill/fillcalc.h"
#include "sheet/sheets.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kMinStep = 1;
constexpr int kMaxStep = 1000;

int RunFill(const CliValues &in, std::ostream &out, std::ostream &err)
{
    const int vessel = in.i("vessel");
    if (vessel != 0 && vessel != 1) {
        err << "davaro-calc: fill: vessel must be 0 (horizontal) or 1 (sphere), got '" << in.s("vessel") << "'\n";
        return 2;
    }
    const std::string &heads = in.s("heads");
    if (heads != "elliptical" && heads != "hemispherical") {
        err << "davaro-calc: fill: heads must be elliptical or hemispherical, got '" << heads << "'\n";
        return 2;
    }
    // The page shows its range message and still computes; a script is better served by a refusal
    // than by a table from a step the page itself calls wrong.
    const int step = in.i("step");
    if (step < kMinStep || step > kMaxStep) {
        std::string message = kIntRangeMessage;
        message.replace(message.find("%1"), 2, std::to_string(kMinStep));
        message.replace(message.find("%2"), 2, std::to_string(kMaxStep));
        err << "davaro-calc: step: " << message << '\n';
        return 2;
    }

    if (CliWriteSheet(
            in, [&] { return FillSheet(vessel, in.i("D"), in.i("L"), in.d("density"), step, heads == "elliptical"); },
            err))
        return 1;
    const FillTable table = vessel == 0
        ? FillTable::Horizontal(in.i("D"), in.i("L"), in.d("density"), step, heads == "elliptical")
        : FillTable::Sphere(in.i("D"), in.d("density"), step);

    out << "液面高度\t充满系数\t容积\t液体重量\n";
    constexpr size_t kBlock = 1 << 16;
    std::vector<char> block(kBlock + FillTable::kMaxRowText + 1);
    char *const first = block.data();
    char *end = first;
    for (std::int64_t r = 0; r < table.rowCount() && out; ++r) {
        end = table.WriteRow(r, end, '\t');
        *end++ = '\n';
        if (static_cast<size_t>(end - first) >= kBlock) {
            out.write(first, end - first);
            end = first;
        }
    }
    out.write(first, end - first);
    out.flush();
    if (!out) {
        err << "davaro-calc: fill: the table could not be written\n";
        return 1;
    }
    return 0;
}

const CliRegistration registration({ "fill", "gauging table: fill coefficient, volume and weight per liquid level",
    { { "vessel", CliInput::Int, "0", "0 horizontal vessel, 1 spherical tank" },
        { "D", CliInput::Int, "2600", "inside diameter, mm" },
        { "L", CliInput::Int, "8630", "shell plus straight flanges, mm; horizontal only" },
        { "density", CliInput::Double, "870", "kg/m3" }, { "step", CliInput::Int, "10", "level step, mm, 1 to 1000" },
        { "heads", CliInput::Text, "elliptical", "or hemispherical; horizontal only" }, PdfInput() },
    RunFill });

} // namespace
