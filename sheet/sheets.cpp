// davaro2000 - engineering calculator for process plant design.
#include "sheet/sheets.h"

#include "core/textformat.h"
#include "pages/fill/fillcalc.h"
#include "pages/head/headcalc.h"
#include "pages/pad/padcalc.h"

#include <QByteArrayView>
#include <QStringDecoder>

namespace {

SheetField In(const char *name, const char *symbol, double value, const char *unit)
{
    return { name, symbol, FormatShortest(value), unit };
}

SheetField Out(const char *name, const char *symbol, std::string value, const char *unit)
{
    return { name, symbol, std::move(value), unit };
}

std::string Utf8FromGbk(const std::string &bytes)
{
    QStringDecoder decoder("GBK");
    const QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return text.toStdString();
}

const char *const kPartsPage = "零件";
const char *const kSteelNote = "钢的密度取 7850 kg/m³；π 取程序一贯使用的 3.1416（钢管）或 3.141593。";

} // namespace

CalcSheet PipeSheet(double D, double t, double L)
{
    CalcSheet sheet;
    sheet.page = kPartsPage;
    sheet.title = "无缝钢管重量及容积";
    sheet.inputs = { In("外径", "D", D, "mm"), In("壁厚", "t", t, "mm"), In("长度", "L", L, "mm") };
    CalcTrace trace;
    const WeightVolumeTexts texts = FormatPipeResult(ComputePipe(D, t, L, &trace));
    sheet.steps = std::move(trace.steps);
    sheet.results = { Out("重量", "W", texts.weight, "kg"), Out("容积", "V", texts.volume, "m³") };
    sheet.notes = { kSteelNote };
    return sheet;
}

CalcSheet ReducerSheet(double D1, double D2, double Lr, double tr)
{
    CalcSheet sheet;
    sheet.page = kPartsPage;
    sheet.title = "同心大小头重量及容积";
    sheet.inputs = { In("大头直径", "D1", D1, "mm"), In("小头直径", "D2", D2, "mm"), In("长度", "Lr", Lr, "mm"),
        In("壁厚", "tr", tr, "mm") };
    CalcTrace trace;
    const WeightVolumeTexts texts = FormatReducerResult(ComputeReducer(D1, D2, Lr, tr, &trace));
    sheet.steps = std::move(trace.steps);
    sheet.results = { Out("重量", "W", texts.weight, "kg"), Out("容积", "V", texts.volume, "m³") };
    sheet.notes = { kSteelNote };
    return sheet;
}

CalcSheet SectionSheet(SectionKind kind, int index, int Ls)
{
    static const char *const families[] = { "等边角钢", "槽 钢", "90弯头 R=DN Pg40", "扁 钢", "圆　钢" };
    const int k = static_cast<int>(kind);
    const std::vector<std::string> &names = SectionNames(kind);
    const std::string entry
        = index >= 0 && static_cast<size_t>(index) < names.size() ? names[static_cast<size_t>(index)] : "";
    CalcSheet sheet;
    sheet.page = kPartsPage;
    sheet.title = "型钢重量";
    sheet.inputs
        = { { "型钢类别", "", k >= 0 && k < kSectionKindCount ? families[k] : "", "" }, { "规格", "", entry, "" } };
    if (kind != SectionKind::Elbow)
        sheet.inputs.push_back({ "长度", "Ls", Printf("%d", Ls), "mm" });
    CalcTrace trace;
    const double weight = ComputeSectionWeight(kind, index, entry, Ls, &trace);
    sheet.steps = std::move(trace.steps);
    sheet.results
        = { Out(kind == SectionKind::Elbow ? "重量（每个）" : "重量", "W", FormatSectionWeight(weight), "kg") };
    if (kind == SectionKind::EqualAngle || kind == SectionKind::Channel || kind == SectionKind::Elbow) {
        sheet.lookups.push_back({ std::string("程序内置型钢表：") + families[k], entry,
            { kind == SectionKind::Elbow ? "每个弯头的重量（kg），R=DN，Pg40。"
                                         : "每米重量（kg/m），热轧型钢理论重量。" } });
    }
    return sheet;
}

CalcSheet WallThicknessSheet(double p, double phi, double sigma, double D, double t)
{
    CalcSheet sheet;
    sheet.page = kPartsPage;
    sheet.title = "内压筒体和标准椭圆封头壁厚";
    sheet.inputs = { In("压力", "p", p, "MPa"), In("焊缝系数", "φ", phi, ""), In("许用应力", "[σ]", sigma, "MPa"),
        In("外径", "D", D, "mm"), In("壁厚", "t", t, "mm") };
    CalcTrace trace;
    const WallThicknessTexts texts = FormatWallThicknessResult(ComputeWallThickness(p, phi, sigma, D, t, &trace));
    sheet.steps = std::move(trace.steps);
    sheet.results = { Out("筒　体", "δ", texts.shell, "mm"), Out("对应封头", "δh", texts.head, "mm") };
    sheet.notes = { "说明:筒体内径为外径减去两倍壁厚", "计算厚度未计入腐蚀裕量和钢板负偏差。" };
    return sheet;
}

CalcSheet InsertionSheet(int c, double Di, double d, int e)
{
    static const char *const cases[]
        = { "1.接管与筒体", "2.偏心接管与筒体", "3.接管与封头", "4.偏心接管与封头", "5.裙座与封头切线" };
    CalcSheet sheet;
    sheet.page = "补强圈";
    sheet.title = "最小插入深度";
    const bool known = c >= kNozzleShell && c <= kSkirtHead;
    sheet.inputs = { { "情况", "", known ? cases[c] : "", "" }, In("筒体内径", "Di", Di, "mm"),
        In(c == kSkirtHead ? "封头厚度" : "接管外径", c == kSkirtHead ? "δ" : "d", d, "mm") };
    if (c == kEccentricNozzleShell || c == kEccentricNozzleHead)
        sheet.inputs.push_back({ "偏心距", "e", Printf("%d", e), "mm" });
    CalcTrace trace;
    const std::optional<double> depth = ComputeInsertionDepth(c, Di, d, e, &trace);
    sheet.steps = std::move(trace.steps);
    sheet.results = { Out("最小插入深度", "h", FormatInsertionDepth(depth), "mm") };
    if (known)
        sheet.drawings = { Printf(":/sheet/pad/case%d.svg", c + 1) };
    sheet.notes = { "图中绿色部分为所求长度" };
    return sheet;
}

CalcSheet PadSheet(const std::string &row, int thicknessIndex, const std::string &thicknessLabel)
{
    CalcSheet sheet;
    sheet.page = "补强圈";
    sheet.title = "补强圈 JB/T4736-95";
    const std::string nozzle = Utf8FromGbk(RingNozzleSize(row));
    const int thicknessMm = RingPadThicknessMm(thicknessIndex);
    sheet.inputs = { { "接管直径", "dN", nozzle, "mm" }, { "壁厚", "δ", thicknessLabel, "mm" } };
    const std::string designation = Utf8FromGbk(RingDesignation(RingNozzleSize(row), thicknessMm));
    sheet.steps = { { "补强圈厚度（壁厚表的第 " + std::to_string(thicknessIndex + 1) + " 项）", "δ = 4 + 2·i",
                        "δ = 4 + 2×" + std::to_string(thicknessIndex), std::to_string(thicknessMm), "mm" },
        { "补强圈标记", "dN<接管直径>x<δ>-D-20R", "dN" + nozzle + "x" + std::to_string(thicknessMm) + "-D-20R",
            designation, "" } };
    sheet.results = { Out("外径", "D", Utf8FromGbk(RingPadDiameter(row)), "mm"),
        Out("重量", "W", Utf8FromGbk(RingPadWeight(row, thicknessIndex)), "kg"), Out("标记", "", designation, "") };
    sheet.lookups.push_back({ kRingFileName, Utf8FromGbk(row),
        { "补强圈 JB/T4736-95：每行为接管直径、补强圈外径和各厚度下的重量（kg）。",
            "数据文件 ring.lib 随程序提供。" } });
    return sheet;
}

CalcSheet HeadSheet(const HeadLookupTexts &h)
{
    CalcSheet sheet;
    sheet.page = "椭圆封头";
    sheet.title = h.database ? "标准椭圆封头 JB/T4746-2002" : "标准椭圆封头 JB/T4737-95";
    sheet.inputs = { { "标准", "", h.database ? "JB/T4746-2002 (新)" : "JB/T4737-95", "" },
        { "直径", "DN", h.diameter, "mm" }, { "封头厚度", "δ", h.thickness, "mm" } };
    std::string label = h.depthLabel;
    while (!label.empty() && (label.back() == ':' || label.back() == ' '))
        label.pop_back();
    sheet.results = { Out(label.c_str(), "", h.depth, "mm"), Out("重量", "", h.weight, "kg"),
        Out("容积", "", h.volume, "m³"), Out("内表面积", "", h.area, "m²") };
    std::string tables;
    for (const std::string &table : HeadTables(h.database, h.diameter))
        tables += (tables.empty() ? "" : "、") + table;
    const std::string row = "DN " + h.diameter + "，厚度 " + h.thickness + "：" + label + " " + h.depth + "，重量 "
        + h.weight + "，容积 " + h.volume + "，内表面积 " + h.area;
    std::vector<std::string> provenance = h.provenance;
    if (!h.database)
        provenance.push_back(
            "JB/T4737-95 椭圆形封头：数据文件 ft.lib 随程序提供（直径、厚度、重量、直边、容积、内表面积）。");
    if (provenance.empty())
        provenance.push_back("标准数据库中没有这张表的来源记录。");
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

CalcSheet FillSheet(int vessel, int D, int L, double density, int step, bool elliptical)
{
    CalcSheet sheet;
    sheet.page = "充满系数";
    const bool horizontal = vessel == 0;
    sheet.title = horizontal ? "卧式容器液位表（充满系数）" : "球罐液位表（充满系数）";
    sheet.inputs = { { "容器类型", "", horizontal ? "卧式容器" : "球 罐", "" },
        { horizontal ? "筒体内径" : "罐体内径", "D", Printf("%d", D), "mm" } };
    if (horizontal) {
        sheet.inputs.push_back({ "筒体+直边长度", "L", Printf("%d", L), "mm" });
        sheet.inputs.push_back({ "封头类型", "", elliptical ? "椭圆形封头" : "圆形封头", "" });
    }
    sheet.inputs.push_back(In("流体密度", "ρ", density, "kg/m³"));
    sheet.inputs.push_back({ "液位高度间隔", "Δh", Printf("%d", step), "mm" });
    CalcTrace trace;
    const FillTable table = horizontal ? FillTable::Horizontal(D, L, density, step, elliptical, &trace)
                                       : FillTable::Sphere(D, density, step, &trace);
    sheet.steps = std::move(trace.steps);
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

CalcSheet TankRoofSheet(const TankRoofInput &in, const RoofStiffenerInput &ribs, bool check)
{
    CalcSheet sheet;
    sheet.page = "罐顶设计";
    sheet.title = check ? "拱顶罐顶板展开及加强筋校核" : "拱顶罐顶板展开";
    sheet.inputs = { In("拱顶半径", "Rn", in.domeRadius, "mm"), In("罐体直径", "D", in.tankDiameter, "mm"),
        In("中心孔直径", "D2", in.holeDiameter, "mm"), In("间隙", "a", in.edgeGap, "mm"),
        In("板块数", "n", in.plates, ""), In("壁厚", "t", in.thickness, "mm"),
        In("顶板叠加量", "s", in.overlap, "mm") };
    if (check) {
        sheet.inputs.push_back(In("钢材弹性模量", "E", ribs.elasticModulusMPa, "MPa"));
        sheet.inputs.push_back(In("钢板有效厚度", "te", ribs.effectiveThickness, "mm"));
        sheet.inputs.push_back(In("纬向肋宽度", "h1", ribs.latitudinalHeight, "mm"));
        sheet.inputs.push_back(In("纬向肋厚度", "b1", ribs.latitudinalThickness, "mm"));
        sheet.inputs.push_back(In("纬向肋与顶板在经向间距", "L1", ribs.latitudinalSpacing, "mm"));
        sheet.inputs.push_back(In("经向肋宽度", "h2", ribs.meridionalHeight, "mm"));
        sheet.inputs.push_back(In("经向肋厚度", "b2", ribs.meridionalThickness, "mm"));
        sheet.inputs.push_back(In("经向肋与顶板在纬向间距", "L2", ribs.meridionalSpacing, "mm"));
        sheet.inputs.push_back(In("纬向形心距", "e1", ribs.latitudinalCentroid, "mm"));
        sheet.inputs.push_back(In("经向形心距", "e2", ribs.meridionalCentroid, "mm"));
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
    sheet.inputs = { In("钢板有效厚度", "te", ribs.effectiveThickness, "mm"),
        In("纬向肋宽度", "h1", ribs.latitudinalHeight, "mm"), In("纬向肋厚度", "b1", ribs.latitudinalThickness, "mm"),
        In("纬向肋与顶板在经向间距", "L1", ribs.latitudinalSpacing, "mm"),
        In("经向肋宽度", "h2", ribs.meridionalHeight, "mm"), In("经向肋厚度", "b2", ribs.meridionalThickness, "mm"),
        In("经向肋与顶板在纬向间距", "L2", ribs.meridionalSpacing, "mm") };
    CalcTrace trace;
    const RibCentroids c = ComputeRibCentroids(ribs, &trace);
    sheet.steps = std::move(trace.steps);
    sheet.results = { Out("纬向", "e1", Printf("%.15g", c.latitudinal), "mm"),
        Out("经向", "e2", Printf("%.15g", c.meridional), "mm") };
    sheet.drawings = { ":/sheet/roof/rib.svg" };
    return sheet;
}

CalcSheet StairwaySheet(const StairwayInput &in)
{
    CalcSheet sheet;
    sheet.page = "盘梯";
    sheet.title = "拱顶罐盘梯";
    sheet.inputs = { In("罐壁高度", "H1", in.shellHeight, "mm"), In("罐内半径", "Ro", in.tankRadius, "mm"),
        In("梯子宽度", "B", in.stairWidth, "mm"), In("拱顶外径", "R", in.roofRadius, "mm"),
        In("拱顶高度", "h", in.roofHeight, "mm"), In("内侧板升角", "A", in.riseAngleDeg, "°"),
        In("内侧板半径", "R1", in.innerRadius, "mm"), In("平台端部至罐壁内表面的距离", "l", in.platformDistance, "mm"),
        In("相邻三角架的垂直间距", "l3", in.bracketSpacing, "mm"),
        In("内侧板和外侧板的宽度", "b1", in.plateWidth, "mm"), In("底层罐壁外半径", "R2", in.bottomShellRadius, "mm") };
    CalcTrace trace;
    const StairwayResult result = ComputeStairway(in, &trace);
    sheet.steps = std::move(trace.steps);
    sheet.report = FormatStairwayReport(result);
    if (result.tooManyBrackets)
        sheet.notes = { StairwayBracketLimitMessage(result) };
    return sheet;
}

CalcSheet OrangePeelSheet(const OrangePeelInput &in)
{
    CalcSheet sheet;
    sheet.page = "球罐设计";
    sheet.title = "球罐瓣片尺寸：纯桔瓣";
    sheet.inputs = { In("罐体直径", "D", in.diameter, "mm"), In("带数", "", in.belts, ""),
        In("每带瓣数", "N", in.petalsPerBelt, ""), { "布置", "", in.layout > 0 ? "非对称" : "对称", "" },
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
    sheet.inputs = { In("罐体直径", "D", in.diameter, "mm") };
    if (mixed) {
        sheet.inputs.push_back(In("夹角", "β", in.stripAngleDeg, "°"));
        sheet.inputs.push_back(In("赤道带瓣数", "N", in.equatorPetals, ""));
    }
    CalcTrace trace;
    sheet.report = FormatSoccerBallReport(ComputeSoccerBall(in, &trace));
    sheet.steps = std::move(trace.steps);
    sheet.drawings = { ":/sheet/sphere/soccerball.svg" };
    sheet.notes = { "弧长 A = D·arcsin(C/D)：A 为球面上的弧长，C 为同两点间的弦长（mm）。" };
    return sheet;
}
