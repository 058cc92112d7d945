// davaro2000 - engineering calculator for process plant design.
// davaro-calc stairway: the report of the page "盘梯".
#include "cli/command.h"
#include "cli/sheetout.h"
#include "core/textformat.h"
#include "pages/stairway/stairwaycalc.h"
#include "pages/stairway/stairwayfields.h"
#include "pages/stairway/stairwaysheet.h"

#include <ostream>

namespace {

int RunStairway(const CliValues &v, std::ostream &out, std::ostream &err)
{
    const StairwayInput in = CliRead(StairwayFields(), v);
    if (CliWriteSheet(
            v, [&] { return StairwaySheet(in); }, err))
        return 1;
    const StairwayResult result = ComputeStairway(in);
    // Counts of nothing are refused, not printed as the conversion gave them.
    if (result.countsUndefined) {
        err << "davaro-calc: stairway: " << StairwayBracketLimitMessage(result) << '\n';
        return 1;
    }
    CliPrintReport(out, FormatStairwayReport(result));
    if (result.tooManyBrackets) {
        // The page shows this in a box; the positions are missing, so it is no success.
        err << "davaro-calc: stairway: " << StairwayBracketLimitMessage(result) << '\n';
        return 1;
    }
    return 0;
}

const CliRegistration registration(
    { "stairway", "spiral stairway: treads, stringer plates, wrap angle, bracket positions",
        WithPdf(CliInputs(StairwayFields())), RunStairway });

} // namespace
