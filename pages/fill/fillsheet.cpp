// davaro2000 - engineering calculator for process plant design.
#include "pages/fill/fillsheet.h"

#include "pages/fill/fillfields.h"

CalcSheet FillSheet(const FillInput &input, const FillTable &table, std::vector<CalcStep> steps)
{
    CalcSheet sheet;
    sheet.page = "充满系数";
    const bool horizontal = input.vessel == FillInput::Horizontal;
    sheet.title = horizontal ? "卧式容器液位表（充满系数）" : "球罐液位表（充满系数）";
    const FieldTable<FillInput> &fields = FillFields();
    sheet.inputs = { SheetInputOf(fields.Find("vessel")->info, horizontal ? "卧式容器" : "球 罐") };
    sheet.inputs.push_back(SheetInputsOf(fields, input, { "D" }).front());
    // The page labels the diameter by the vessel.
    sheet.inputs.back().name = horizontal ? "筒体内径" : "罐体内径";
    if (horizontal) {
        sheet.inputs.push_back(SheetInputsOf(fields, input, { "L" }).front());
        sheet.inputs.push_back(SheetInputOf(fields.Find("heads")->info, input.elliptical ? "椭圆形封头" : "圆形封头"));
    }
    for (SheetField &line : SheetInputsOf(fields, input, { "density", "step" }))
        sheet.inputs.push_back(std::move(line));
    sheet.steps = std::move(steps);
    sheet.drawings = { horizontal ? ":/sheet/fill/horizontal.svg" : ":/sheet/fill/sphere.svg" };
    if (horizontal)
        sheet.notes = { kOperandDigitsNote };
    SheetTable rows;
    rows.title = "液位表";
    rows.columns = { "液面高度 [mm]", "充满系数", "容积 [m³]", "液体重量 [kg]" };
    rows.rowCount = table.rowCount();
    rows.row = [table](std::int64_t r) {
        const FillRow row = table.Row(r);
        return std::vector<std::string> { row.level, row.coefficient, row.volume, row.weight };
    };
    sheet.table = std::move(rows);
    return sheet;
}
