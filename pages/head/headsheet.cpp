// davaro2000 - engineering calculator for process plant design.
#include "pages/head/headsheet.h"
#include "pages/head/headfields.h"

#include "core/headseries.h"
#include "pages/head/headcalc.h"

CalcSheet HeadSheet(const HeadLookupTexts &h)
{
    CalcSheet sheet;
    sheet.page = "椭圆封头";
    sheet.title = h.database ? "标准椭圆封头 JB/T4746-2002" : "标准椭圆封头 JB/T4737-95";
    const HeadChoice choice { h.database ? 0 : 1, h.diameter, h.thickness };
    sheet.inputs = { SheetInputOf(HeadFields().Find("mode")->info, h.database ? "JB/T4746-2002 (新)" : "JB/T4737-95") };
    for (SheetField &line : SheetInputsOf(HeadFields(), choice, { "DN", "thickness" }))
        sheet.inputs.push_back(std::move(line));
    std::string label = h.depthLabel;
    while (!label.empty() && (label.back() == ':' || label.back() == ' '))
        label.pop_back();
    sheet.results = { SheetResult(label.c_str(), "", h.depth, "mm"), SheetResult("重量", "", h.weight, "kg"),
        SheetResult("容积", "", h.volume, "m³"), SheetResult("内表面积", "", h.area, "m²") };
    std::string tables;
    for (const std::string &table : HeadTables(h.database, h.diameter))
        tables += (tables.empty() ? "" : "、") + table;
    const std::string row = "DN " + h.diameter + "，厚度 " + h.thickness + "：" + label + " " + h.depth + "，重量 "
        + h.weight + "，容积 " + h.volume + "，内表面积 " + h.area;
    std::vector<std::string> provenance;
    if (!h.source.empty())
        provenance.push_back(h.source);
    if (!h.database)
        provenance.push_back("JB/T4737-95 椭圆形封头：每行为直径、厚度、重量、直边、容积、内表面积。");
    else if (h.provenance.empty())
        provenance.push_back("标准数据库中没有这张表的来源记录。");
    provenance.insert(provenance.end(), h.provenance.begin(), h.provenance.end());
    sheet.lookups.push_back({ tables, row, provenance });
    if (!h.database)
        sheet.notes = { "重量栏括号内为两个封头的重量。" };
    return sheet;
}

std::vector<std::string> HeadTables(bool database, const std::string &diameter)
{
    if (!database)
        return { kFtFileName };
    if (IsEhbSeries(diameter))
        return { "EHB" };
    return { "EHA1", "EHA2" };
}
