// davaro2000 - engineering calculator for process plant design.
#include "pages/sphere/spheresheet.h"

CalcSheet OrangePeelSheet(const OrangePeelInput &in)
{
    CalcSheet sheet;
    sheet.page = "球罐设计";
    sheet.title = "球罐瓣片尺寸：纯桔瓣";
    sheet.inputs = { SheetInput("罐体直径", "D", in.diameter, "mm"), SheetInput("带数", "", in.belts, ""),
        SheetInput("每带瓣数", "N", in.petalsPerBelt, ""), { "布置", "", in.layout > 0 ? "非对称" : "对称", "" },
        { "夹角B", "B", in.angles, "°" } };
    CalcTrace trace;
    const OrangePeelResult result = ComputeOrangePeel(in, &trace);
    sheet.steps = std::move(trace.steps);
    sheet.report = FormatOrangePeelReport(result);
    if (result.error != AngleListError::None)
        sheet.notes = { AngleListMessage(result) };
    sheet.drawings = { ":/sheet/sphere/orangepeel.svg" };
    sheet.notes.push_back("A 为球面上的弧长，C 为同两点间的弦长（mm）。");
    return sheet;
}

CalcSheet SoccerBallSheet(const SoccerBallInput &in)
{
    const bool mixed = in.scheme == PetalScheme::Mixed;
    CalcSheet sheet;
    sheet.page = "球罐设计";
    sheet.title = mixed ? "球罐瓣片尺寸：混合瓣" : "球罐瓣片尺寸：足球瓣";
    sheet.inputs = { SheetInput("罐体直径", "D", in.diameter, "mm") };
    if (mixed) {
        sheet.inputs.push_back(SheetInput("夹角", "β°", in.stripAngleDeg, "°"));
        sheet.inputs.push_back(SheetInput("赤道带瓣数", "N", in.equatorPetals, ""));
    }
    CalcTrace trace;
    sheet.report = FormatSoccerBallReport(ComputeSoccerBall(in, &trace));
    sheet.steps = std::move(trace.steps);
    sheet.drawings = { ":/sheet/sphere/soccerball.svg" };
    sheet.notes = { "弧长 A = D·arcsin(C/D)：A 为球面上的弧长，C 为同两点间的弦长（mm）。" };
    return sheet;
}
