// davaro2000 - engineering calculator for process plant design.
#include "pages/roof/roofsheet.h"
#include "pages/roof/rooffields.h"

#include "core/textformat.h"

CalcSheet TankRoofSheet(const TankRoofInput &in, const RoofStiffenerInput &ribs, bool check)
{
    CalcSheet sheet;
    sheet.page = "罐顶设计";
    sheet.title = check ? "拱顶罐顶板展开及加强筋校核" : "拱顶罐顶板展开";
    sheet.inputs = SheetInputsOf(PlateFields(), in);
    if (check) {
        for (SheetField &line : SheetInputsOf(RibFields(), ribs))
            sheet.inputs.push_back(std::move(line));
        // e1 and e2 as the page shows them; the steps put in the values they use.
        const FieldTable<RoofStiffenerInput> &centroids = CentroidFields();
        sheet.inputs.push_back(SheetInputOf(centroids.Find("e1")->info, Printf("%.1f", ribs.latitudinalCentroid)));
        sheet.inputs.push_back(SheetInputOf(centroids.Find("e2")->info, Printf("%.1f", ribs.meridionalCentroid)));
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
    sheet.notes.push_back(kOperandDigitsNote);
    return sheet;
}

CalcSheet RibCentroidSheet(const RoofStiffenerInput &ribs)
{
    CalcSheet sheet;
    sheet.page = "罐顶设计";
    sheet.title = "罐顶加强筋计算：组合截面形心";
    sheet.inputs = SheetInputsOf(RibFields(), ribs, { "te", "h1", "b1", "S1", "h2", "b2", "S2" });
    CalcTrace trace;
    const RibCentroids c = ComputeRibCentroids(ribs, &trace);
    sheet.steps = std::move(trace.steps);
    sheet.results = { SheetResult("纬向", "e1", Printf("%.1f", c.latitudinal), "mm"),
        SheetResult("经向", "e2", Printf("%.1f", c.meridional), "mm") };
    sheet.drawings = { ":/sheet/roof/rib.svg" };
    return sheet;
}
