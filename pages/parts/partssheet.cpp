// davaro2000 - engineering calculator for process plant design.
#include "pages/parts/partssheet.h"
#include "pages/parts/partsfields.h"

#include "core/textformat.h"

namespace {

const char *const kPartsPage = "零件";
const char *const kSteelNote = "钢的密度取 7850 kg/m³；π 取程序一贯使用的 3.1416（钢管）或 3.141593。";

} // namespace

CalcSheet PipeSheet(double D, double t, double L)
{
    CalcSheet sheet;
    sheet.page = kPartsPage;
    sheet.title = "无缝钢管重量及容积";
    PartsInput in;
    in.outerDiameter = D;
    in.wallThickness = t;
    in.length = L;
    sheet.inputs = SheetInputsOf(PipeFields(), in, { "D", "t", "L" });
    CalcTrace trace;
    const WeightVolumeTexts texts = FormatPipeResult(ComputePipe(D, t, L, &trace));
    sheet.steps = std::move(trace.steps);
    sheet.results = { SheetResult("重量", "W", texts.weight, "kg"), SheetResult("容积", "V", texts.volume, "m³") };
    sheet.notes = { kSteelNote };
    return sheet;
}

CalcSheet ReducerSheet(double D1, double D2, double Lr, double tr)
{
    CalcSheet sheet;
    sheet.page = kPartsPage;
    sheet.title = "同心大小头重量及容积";
    PartsInput in;
    in.bigEnd = D1;
    in.smallEnd = D2;
    in.reducerLength = Lr;
    in.reducerThickness = tr;
    sheet.inputs = SheetInputsOf(ReducerFields(), in);
    CalcTrace trace;
    const WeightVolumeTexts texts = FormatReducerResult(ComputeReducer(D1, D2, Lr, tr, &trace));
    sheet.steps = std::move(trace.steps);
    sheet.results = { SheetResult("重量", "W", texts.weight, "kg"), SheetResult("容积", "V", texts.volume, "m³") };
    sheet.notes = { kSteelNote, kOperandDigitsNote };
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
    // The kind and the entry as the drop-down and the list show them.
    const FieldTable<PartsInput> &fields = SectionFields();
    sheet.inputs = { SheetInputOf(fields.Find("kind")->info, k >= 0 && k < kSectionKindCount ? families[k] : ""),
        SheetInputOf(fields.Find("index")->info, entry) };
    if (kind != SectionKind::Elbow) {
        PartsInput in;
        in.sectionLength = Ls;
        sheet.inputs.push_back(SheetInputsOf(fields, in, { "Ls" }).front());
    }
    CalcTrace trace;
    const double weight = ComputeSectionWeight(kind, index, entry, Ls, &trace);
    sheet.steps = std::move(trace.steps);
    sheet.results
        = { SheetResult(kind == SectionKind::Elbow ? "重量（每个）" : "重量", "W", FormatSectionWeight(weight), "kg") };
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
    PartsInput in;
    in.pressureMpa = p;
    in.jointFactor = phi;
    in.allowableStressMpa = sigma;
    in.wallOuterDiameter = D;
    in.wallPipeThickness = t;
    sheet.inputs = SheetInputsOf(WallFields(), in, { "p", "phi", "sigma", "D", "t" });
    CalcTrace trace;
    const WallThicknessTexts texts = FormatWallThicknessResult(ComputeWallThickness(p, phi, sigma, D, t, &trace));
    sheet.steps = std::move(trace.steps);
    sheet.results = { SheetResult("筒　体", "δ", texts.shell, "mm"), SheetResult("对应封头", "δh", texts.head, "mm") };
    sheet.notes = { "说明:筒体内径为外径减去两倍壁厚", "计算厚度未计入腐蚀裕量和钢板负偏差。" };
    return sheet;
}
