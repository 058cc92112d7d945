// davaro2000 - engineering calculator for process plant design.
#include "pages/roof/roofsheet.h"

#include "core/textformat.h"

CalcSheet TankRoofSheet(const TankRoofInput &in, const RoofStiffenerInput &ribs, bool check)
{
    CalcSheet sheet;
    sheet.page = "罐顶设计";
    sheet.title = check ? "拱顶罐顶板展开及加强筋校核" : "拱顶罐顶板展开";
    sheet.inputs = { SheetInput("拱顶半径", "Rn", in.domeRadius, "mm"),
        SheetInput("罐体直径", "D", in.tankDiameter, "mm"), SheetInput("中心孔直径", "D2", in.holeDiameter, "mm"),
        SheetInput("间隙", "a", in.edgeGap, "mm"), SheetInput("板块数", "n", in.plates, ""),
        SheetInput("壁厚", "t", in.thickness, "mm"), SheetInput("顶板叠加量", "s", in.overlap, "mm") };
    if (check) {
        sheet.inputs.push_back(SheetInput("钢材弹性模量", "E", ribs.elasticModulusMPa, "MPa"));
        sheet.inputs.push_back(SheetInput("钢板有效厚度", "te", ribs.effectiveThickness, "mm"));
        sheet.inputs.push_back(SheetInput("纬向肋宽度", "h1", ribs.latitudinalHeight, "mm"));
        sheet.inputs.push_back(SheetInput("纬向肋厚度", "b1", ribs.latitudinalThickness, "mm"));
        sheet.inputs.push_back(SheetInput("纬向肋与顶板在经向间距", "a₁", ribs.latitudinalSpacing, "mm"));
        sheet.inputs.push_back(SheetInput("经向肋宽度", "h2", ribs.meridionalHeight, "mm"));
        sheet.inputs.push_back(SheetInput("经向肋厚度", "b2", ribs.meridionalThickness, "mm"));
        sheet.inputs.push_back(SheetInput("经向肋与顶板在纬向间距", "a₂", ribs.meridionalSpacing, "mm"));
        // As the page shows them; the steps put in the values they use.
        sheet.inputs.push_back({ "纬向形心距", "e1", Printf("%.1f", ribs.latitudinalCentroid), "mm" });
        sheet.inputs.push_back({ "经向形心距", "e2", Printf("%.1f", ribs.meridionalCentroid), "mm" });
    }
    CalcTrace trace;
    const TankRoofResult result = ComputeTankRoof(in, ribs, check, &trace);
    sheet.steps = std::move(trace.steps);
    sheet.report = FormatTankRoofReport(result);
    sheet.drawings = { ":/sheet/roof/roof.svg" };
    if (check)
        sheet.drawings.push_back(":/sheet/roof/rib.svg");
    if (check) {
        sheet.notes = { result.allowableLoad >= result.designLoad ? "许用载荷不小于设计载荷：[P] ≥ P，满足要求。"
                                                                  : "许用载荷小于设计载荷：[P] < P，不满足要求。" };
    }
    return sheet;
}

CalcSheet RibCentroidSheet(const RoofStiffenerInput &ribs)
{
    CalcSheet sheet;
    sheet.page = "罐顶设计";
    sheet.title = "罐顶加强筋计算：组合截面形心";
    sheet.inputs = { SheetInput("钢板有效厚度", "te", ribs.effectiveThickness, "mm"),
        SheetInput("纬向肋宽度", "h1", ribs.latitudinalHeight, "mm"),
        SheetInput("纬向肋厚度", "b1", ribs.latitudinalThickness, "mm"),
        SheetInput("纬向肋与顶板在经向间距", "a₁", ribs.latitudinalSpacing, "mm"),
        SheetInput("经向肋宽度", "h2", ribs.meridionalHeight, "mm"),
        SheetInput("经向肋厚度", "b2", ribs.meridionalThickness, "mm"),
        SheetInput("经向肋与顶板在纬向间距", "a₂", ribs.meridionalSpacing, "mm") };
    CalcTrace trace;
    const RibCentroids c = ComputeRibCentroids(ribs, &trace);
    sheet.steps = std::move(trace.steps);
    sheet.results = { SheetResult("纬向", "e1", Printf("%.1f", c.latitudinal), "mm"),
        SheetResult("经向", "e2", Printf("%.1f", c.meridional), "mm") };
    sheet.drawings = { ":/sheet/roof/rib.svg" };
    return sheet;
}
