// davaro2000 - engineering calculator for process plant design.
// davaro-calc stairway: the report of the page "盘梯".
#include "cli/command.h"
#include "cli/sheetout.h"
#include "core/textformat.h"
#include "pages/stairway/stairwaycalc.h"
#include "pages/stairway/stairwaysheet.h"

#include <ostream>

namespace {

CliInput Number(const char *name, double value, const char *help)
{
    return { name, CliInput::Double, FormatShortest(value), help };
}

int RunStairway(const CliValues &v, std::ostream &out, std::ostream &err)
{
    StairwayInput in;
    in.shellHeight = v.d("H1");
    in.tankRadius = v.d("Ro");
    in.stairWidth = v.d("B");
    in.roofRadius = v.d("R");
    in.roofHeight = v.d("h");
    in.riseAngleDeg = v.d("A");
    in.innerRadius = v.d("R1");
    in.platformDistance = v.d("l");
    in.bracketSpacing = v.d("l3");
    in.plateWidth = v.i("b1");
    in.bottomShellRadius = v.d("R2");
    if (CliWriteSheet(
            v, [&] { return StairwaySheet(in); }, err))
        return 1;
    const StairwayResult result = ComputeStairway(in);
    CliPrintReport(out, FormatStairwayReport(result));
    if (result.tooManyBrackets) {
        // The page shows this in a box; the positions are missing, so it is no success.
        err << "davaro-calc: stairway: " << StairwayBracketLimitMessage(result) << '\n';
        return 1;
    }
    return 0;
}

const StairwayInput kDefaults;

const CliRegistration registration(
    { "stairway", "spiral stairway: treads, stringer plates, wrap angle, bracket positions",
        {
            Number("H1", kDefaults.shellHeight, "shell height, mm"),
            Number("Ro", kDefaults.tankRadius, "inner radius of the shell, mm"),
            Number("B", kDefaults.stairWidth, "stair width, mm"),
            Number("R", kDefaults.roofRadius, "outer radius of the dome roof, mm"),
            Number("h", kDefaults.roofHeight, "height of the dome roof, mm"),
            Number("A", kDefaults.riseAngleDeg, "rise angle of the inner stringer, degrees"),
            Number("R1", kDefaults.innerRadius, "radius of the inner stringer, mm"),
            Number("l", kDefaults.platformDistance, "platform end to the inner face of the shell, mm"),
            Number("l3", kDefaults.bracketSpacing,
                "vertical spacing of the brackets, mm. A result that is not finite prints as the page shows it, "
                "exit 0; an l3 so small (l3=0 among them) that the page lists no bracket positions prints the "
                "report and the page's message on stderr, exit 1"),
            { "b1", CliInput::Int, std::to_string(kDefaults.plateWidth), "width of the stringer plates, mm" },
            Number("R2", kDefaults.bottomShellRadius, "outer radius of the lowest shell course, mm"),
            PdfInput(),
        },
        RunStairway });

} // namespace
