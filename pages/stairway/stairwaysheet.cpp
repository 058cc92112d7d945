// davaro2000 - engineering calculator for process plant design.
#include "pages/stairway/stairwaysheet.h"
#include "pages/stairway/stairwayfields.h"

CalcSheet StairwaySheet(const StairwayInput &in)
{
    CalcSheet sheet;
    sheet.page = "盘梯";
    sheet.title = "拱顶罐盘梯";
    sheet.inputs = SheetInputsOf(StairwayFields(), in);
    CalcTrace trace;
    const StairwayResult result = ComputeStairway(in, &trace);
    sheet.steps = std::move(trace.steps);
    sheet.report = FormatStairwayReport(result);
    if (result.tooManyBrackets)
        sheet.notes = { StairwayBracketLimitMessage(result) };
    return sheet;
}
