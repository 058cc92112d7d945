// davaro2000 - engineering calculator for process plant design.
#include "pages/pad/padsheet.h"
#include "pages/pad/padfields.h"

#include "core/textformat.h"
#include "pages/pad/padcalc.h"

CalcSheet InsertionSheet(int c, double Di, double d, int e)
{
    CalcSheet sheet;
    sheet.page = "补强圈";
    sheet.title = "最小插入深度";
    const bool known = c >= kNozzleShell && c <= kSkirtHead;
    PadInput in;
    in.insertionCase = c;
    in.shellDiameter = Di;
    in.nozzleDiameter = d;
    in.eccentricity = e;
    const FieldTable<PadInput> &fields = InsertionFields();
    sheet.inputs
        = { SheetInputOf(fields.Find("case")->info, known ? InsertionCaseTexts()[static_cast<size_t>(c)] : "") };
    for (SheetField &line : SheetInputsOf(fields, in, { "Di", "d" }))
        sheet.inputs.push_back(std::move(line));
    if (c == kSkirtHead) {
        // The skirt's case reads the nozzle box as the head thickness, as the page relabels it.
        sheet.inputs.back().name = "封头厚度";
        sheet.inputs.back().symbol = "δ";
    }
    if (c == kEccentricNozzleShell || c == kEccentricNozzleHead)
        sheet.inputs.push_back(SheetInputsOf(fields, in, { "e" }).front());
    CalcTrace trace;
    const std::optional<double> depth = ComputeInsertionDepth(c, Di, d, e, &trace);
    sheet.steps = std::move(trace.steps);
    sheet.results = { SheetResult("最小插入深度", "h", FormatInsertionDepth(depth), "mm") };
    if (known)
        sheet.drawings = { Printf(":/sheet/pad/case%d.svg", c + 1) };
    sheet.notes = { "图中绿色部分为所求长度" };
    return sheet;
}

CalcSheet PadSheet(const std::string &row, int thicknessIndex, const std::string &thicknessLabel,
    const RingTextDecoder &utf8, const std::string &source)
{
    CalcSheet sheet;
    sheet.page = "补强圈";
    sheet.title = "补强圈 JB/T4736-95";
    const std::string nozzle = utf8(RingNozzleSize(row));
    const int thicknessMm = RingPadThicknessMm(thicknessIndex);
    // The list entries as the lists show them.
    sheet.inputs = { SheetInputOf(PadFields().Find("row")->info, nozzle),
        SheetInputOf(PadFields().Find("thickness")->info, thicknessLabel) };
    const std::string designation = utf8(RingDesignation(RingNozzleSize(row), thicknessMm));
    sheet.steps = { { "补强圈厚度（壁厚表的第 " + std::to_string(thicknessIndex + 1) + " 项）", "δ = 4 + 2·i",
                        "δ = 4 + 2×" + std::to_string(thicknessIndex), std::to_string(thicknessMm), "mm" },
        { "补强圈标记", "标记 = dN<接管直径>x<δ>-D-20R", "标记 = " + designation, "", "" } };
    sheet.results = { SheetResult("外径", "D", utf8(RingPadDiameter(row)), "mm"),
        SheetResult("重量", "W", utf8(RingPadWeight(row, thicknessIndex)), "kg"),
        SheetResult("标记", "", designation, "") };
    sheet.lookups.push_back({ kRingFileName, utf8(row),
        { "补强圈 JB/T4736-95：每行为接管直径、补强圈外径和各厚度下的重量（kg）。", source } });
    return sheet;
}
