// davaro2000 - engineering calculator for process plant design.
#include "pages/fill/fillsheet.h"

#include "core/textformat.h"

CalcSheet FillSheet(const FillInput &input, const FillTable &table, std::vector<CalcStep> steps)
{
    const int vessel = input.vessel, D = input.diameterMm, L = input.lengthMm, step = input.stepMm;
    const double density = input.densityKgPerM3;
    const bool elliptical = input.elliptical;
    CalcSheet sheet;
    sheet.page = "充满系数";
    const bool horizontal = vessel == FillInput::Horizontal;
    sheet.title = horizontal ? "卧式容器液位表（充满系数）" : "球罐液位表（充满系数）";
    sheet.inputs = { { "容器类型", "", horizontal ? "卧式容器" : "球 罐", "" },
        { horizontal ? "筒体内径" : "罐体内径", "D", Printf("%d", D), "mm" } };
    if (horizontal) {
        sheet.inputs.push_back({ "筒体+直边长度", "L", Printf("%d", L), "mm" });
        sheet.inputs.push_back({ "封头类型", "", elliptical ? "椭圆形封头" : "圆形封头", "" });
    }
    sheet.inputs.push_back(SheetInput("流体密度", "ρ", density, "kg/m³"));
    sheet.inputs.push_back({ "液位高度间隔", "Δh", Printf("%d", step), "mm" });
    sheet.steps = std::move(steps);
    sheet.drawings = { horizontal ? ":/sheet/fill/horizontal.svg" : ":/sheet/fill/sphere.svg" };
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
