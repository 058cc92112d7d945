// davaro2000 - engineering calculator for process plant design.
#include "pages/stairway/stairwaysheet.h"

CalcSheet StairwaySheet(const StairwayInput &in)
{
    CalcSheet sheet;
    sheet.page = "盘梯";
    sheet.title = "拱顶罐盘梯";
    sheet.inputs = { SheetInput("罐壁高度", "H1", in.shellHeight, "mm"),
        SheetInput("罐内半径", "Ro", in.tankRadius, "mm"), SheetInput("梯子宽度", "B", in.stairWidth, "mm"),
        SheetInput("拱顶外径", "R", in.roofRadius, "mm"), SheetInput("拱顶高度", "h", in.roofHeight, "mm"),
        SheetInput("内侧板升角", "A", in.riseAngleDeg, "°"), SheetInput("内侧板半径", "R1", in.innerRadius, "mm"),
        SheetInput("平台端部至罐壁内表面的距离", "l", in.platformDistance, "mm"),
        SheetInput("相邻三角架的垂直间距", "l3", in.bracketSpacing, "mm"),
        SheetInput("内侧板和外侧板的宽度", "b1", in.plateWidth, "mm"),
        SheetInput("底层罐壁外半径", "R2", in.bottomShellRadius, "mm") };
    CalcTrace trace;
    const StairwayResult result = ComputeStairway(in, &trace);
    sheet.steps = std::move(trace.steps);
    sheet.report = FormatStairwayReport(result);
    if (result.tooManyBrackets)
        sheet.notes = { StairwayBracketLimitMessage(result) };
    return sheet;
}
