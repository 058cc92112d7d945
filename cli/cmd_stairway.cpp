// davaro2000 - engineering calculator for process plant design.
// davaro-calc stairway: the report of the page "盘梯".
#include "cli/command.h"
#include "cli/commands.h"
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
    // The report as the page shows it, also when the platform height cannot be computed.
    CliPrintReport(out, FormatStairwayReport(result));
    if (result.tooManyBrackets) {
        // The page shows this in a box; the positions (or the counts) are missing, so it is no success.
        err << "davaro-calc: stairway: " << StairwayBracketLimitMessage(result) << '\n';
        return 1;
    }
    return 0;
}

} // namespace

std::vector<CliCommand> StairwayCommands()
{
    return {
        { "stairway", "spiral stairway: treads, stringer plates, wrap angle, bracket positions",
            WithPdf(CliInputs(StairwayFields())), RunStairway },
    };
}
