// davaro2000 - engineering calculator for process plant design.
#include "pages/sphere/spheresheet.h"
#include "pages/sphere/spherefields.h"

CalcSheet OrangePeelSheet(const OrangePeelInput &in)
{
    CalcSheet sheet;
    sheet.page = "球罐设计";
    sheet.title = "球罐瓣片尺寸：纯桔瓣";
    const FieldTable<SphereInputs> &fields = SphereFields();
    const SphereInputs inputs { static_cast<int>(PetalScheme::OrangePeel), in };
    sheet.inputs = SheetInputsOf(fields, inputs, { "D", "belts", "N" });
    sheet.inputs.push_back(SheetInputOf(fields.Find("layout")->info, in.layout > 0 ? "非对称" : "对称"));
    sheet.inputs.push_back(SheetInputsOf(fields, inputs, { "angles" }).front());
    CalcTrace trace;
    const OrangePeelResult result = ComputeOrangePeel(in, &trace);
    sheet.steps = std::move(trace.steps);
    sheet.report = FormatOrangePeelReport(result);
    if (result.error != AngleListError::None)
        sheet.notes = { AngleListMessage(result) };
    sheet.drawings = { ":/sheet/sphere/orangepeel.svg" };
    sheet.notes.push_back("A 为球面上的弧长，C 为同两点间的弦长（mm）。");
    sheet.notes.push_back(kOperandDigitsNote);
    return sheet;
}

CalcSheet SoccerBallSheet(const SoccerBallInput &in)
{
    const bool mixed = in.scheme == PetalScheme::Mixed;
    CalcSheet sheet;
    sheet.page = "球罐设计";
    sheet.title = mixed ? "球罐瓣片尺寸：混合瓣" : "球罐瓣片尺寸：足球瓣";
    SphereInputs inputs;
    inputs.scheme = static_cast<int>(in.scheme);
    inputs.peel.diameter = in.diameter;
    inputs.peel.belts = in.stripAngleDeg;
    inputs.peel.petalsPerBelt = in.equatorPetals;
    sheet.inputs = SheetInputsOf(SphereFields(), inputs, { "D" });
    if (mixed) {
        // The mixed scheme reads the belts and N boxes as its strip angle and equator petals, as the
        // page relabels them.
        std::vector<SheetField> boxes = SheetInputsOf(SphereFields(), inputs, { "belts", "N" });
        boxes[0].name = "夹角";
        boxes[0].symbol = "β°";
        boxes[0].unit = "°";
        boxes[1].name = "赤道带瓣数";
        for (SheetField &line : boxes)
            sheet.inputs.push_back(std::move(line));
    }
    CalcTrace trace;
    sheet.report = FormatSoccerBallReport(ComputeSoccerBall(in, &trace));
    sheet.steps = std::move(trace.steps);
    sheet.drawings = { ":/sheet/sphere/soccerball.svg" };
    sheet.notes = { "弧长 A = D·arcsin(C/D)：A 为球面上的弧长，C 为同两点间的弦长（mm）。", kOperandDigitsNote };
    return sheet;
}
