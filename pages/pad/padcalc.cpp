// davaro2000 - engineering calculator for process plant design.
#include "pages/pad/padcalc.h"

#include "core/mutation.h"
#include "core/textformat.h"

#include <cmath>
#include <limits>

namespace {

// The steps of one case: the radii, then the depth with its formula.
void TraceInsertion(CalcTrace &trace, int insertionCase, double Di, double d, int e, double depth)
{
    const std::string R = TraceValue(Di / 2), r = TraceValue(d / 2), es = TraceInput(e), ds = TraceInput(d);
    trace.Add("筒体内半径", "R = Di/2", "R = " + TraceInput(Di) + "/2", R, "mm");
    if (insertionCase != kSkirtHead)
        trace.Add("接管外半径", "r = d/2", "r = " + ds + "/2", r, "mm");
    const std::string value = FormatInsertionDepth(depth);
    switch (insertionCase) {
    case kNozzleShell:
        trace.Add("最小插入深度", "h = R − √(R² − r²)", "h = " + R + " − √(" + R + "² − " + r + "²)", value, "mm");
        break;
    case kEccentricNozzleShell:
        trace.Add("最小插入深度", "h = √(R² − (e − r)²) − √(R² − (e + r)²)",
            "h = √(" + R + "² − (" + es + " − " + r + ")²) − √(" + R + "² − (" + es + " + " + r + ")²)", value, "mm");
        break;
    case kNozzleHead:
        trace.Add("最小插入深度（标准椭圆封头）", "h = R/2 − √(1 − r²/R²)·R/2",
            "h = " + R + "/2 − √(1 − " + r + "²/" + R + "²)×" + R + "/2", value, "mm");
        break;
    case kEccentricNozzleHead:
        trace.Add("最小插入深度（标准椭圆封头）", "h = (√(R² − (e − r)²) − √(R² − (e + r)²))·0.5",
            "h = (√(" + R + "² − (" + es + " − " + r + ")²) − √(" + R + "² − (" + es + " + " + r + ")²))×0.5", value,
            "mm");
        break;
    case kSkirtHead:
        trace.Add("最小插入深度（δ 为封头厚度）", "h = (R/2 + δ)·√(1 − R²/(R + δ)²)",
            "h = (" + R + "/2 + " + ds + ")×√(1 − " + R + "²/(" + R + " + " + ds + ")²)", value, "mm");
        break;
    default:
        break;
    }
}

double Depth(int insertionCase, double shellDiameterMm, double nozzleDiameterMm, int eccentricityMm)
{
    const double R = shellDiameterMm / 2;
    const double r = nozzleDiameterMm / 2;
    const double delta = nozzleDiameterMm;
    const double e = eccentricityMm;
    switch (insertionCase) {
    case kNozzleShell:
        return R - std::sqrt(R * R - r * r);
    case kEccentricNozzleShell:
        return std::sqrt(R * R - (e - r) * (e - r)) - std::sqrt(R * R - (e + r) * (e + r));
    case kNozzleHead:
        return R / 2 - std::sqrt(1 - r * r / R / R) * R / 2;
    case kEccentricNozzleHead:
        return (std::sqrt(R * R - (e - r) * (e - r)) - std::sqrt(R * R - (e + r) * (e + r)))
            * DAVARO_CONSTANT("pad.head-ratio", 0.5);
    default: // kSkirtHead
        return (R / 2 + delta) * std::sqrt(1 - R * R / (R + delta) / (R + delta));
    }
}

} // namespace

const std::vector<std::string> &InsertionCaseTexts()
{
    static const std::vector<std::string> texts { "1.接管与筒体", "2.偏心接管与筒体", "3.接管与封头",
        "4.偏心接管与封头", "5.裙座与封头切线", "who am I ?" };
    return texts;
}

std::optional<double> ComputeInsertionDepth(
    int insertionCase, double shellDiameterMm, double nozzleDiameterMm, int eccentricityMm, CalcTrace *trace)
{
    if (insertionCase < kNozzleShell || insertionCase > kSkirtHead)
        return std::nullopt;
    const double depth = Depth(insertionCase, shellDiameterMm, nozzleDiameterMm, eccentricityMm);
    if (trace)
        TraceInsertion(*trace, insertionCase, shellDiameterMm, nozzleDiameterMm, eccentricityMm, depth);
    return depth;
}

std::string FormatInsertionDepth(const std::optional<double> &depthMm)
{
    return depthMm ? Printf("%f", *depthMm) : std::string();
}

namespace {

std::string_view Field(std::string_view line, size_t start, size_t length)
{
    if (start >= line.size())
        return {};
    return line.substr(start, length);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsBlankLine(std::string_view line)
{
    for (const char c : line) {
        if (!IsBlank(c))
            return false;
    }
    return true;
}

} // namespace

RingReadResult ReadRingTable(std::string_view bytes)
{
    RingReadResult result;
    const std::vector<std::string_view> lines = SplitLines(bytes);
    if (lines.empty()) {
        result.message = Printf("%s 是空文件，没有表头行。", kRingFileName);
        return result;
    }
    for (size_t n = 0; n < lines.size(); ++n) {
        if (lines[n].size() > kRingMaxLineLength) {
            result.message
                = Printf("%s 第 %zu 行超过 %zu 个字符，文件格式不对。", kRingFileName, n + 1, kRingMaxLineLength);
            return result;
        }
    }

    RingTable &table = result.table;
    for (int i = 0; i < kRingThicknessCount; ++i)
        table.thicknessLabels.emplace_back(Field(lines[0], 9 + 5 * static_cast<size_t>(i), 2));
    for (size_t n = 1; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        if (IsBlankLine(line))
            continue;
        if (table.rows.size() == kRingMaxRows) {
            result.message = Printf("%s 的表格最多 %zu 行：从第 %zu 行起未读入。", kRingFileName, kRingMaxRows, n + 1);
            break;
        }
        size_t first = 0;
        while (first < line.size() && IsBlank(line[first]))
            ++first;
        size_t last = first;
        while (last < line.size() && !IsBlank(line[last]))
            ++last;
        table.sizeTokens.emplace_back(line.substr(first, last - first));
        table.rows.emplace_back(line);
    }
    result.ok = true;
    return result;
}

std::string RingNozzleSize(const std::string &row)
{
    return std::string(Field(row, 0, 3));
}

std::string RingPadDiameter(const std::string &row)
{
    return std::string(Field(row, 4, 3));
}

std::string RingPadWeight(const std::string &row, int thicknessIndex)
{
    if (thicknessIndex < 0)
        return {};
    return std::string(Field(row, 8 + 5 * static_cast<size_t>(thicknessIndex), 5));
}

int RingPadThicknessMm(int thicknessIndex)
{
    return 2 * thicknessIndex + 4;
}

std::string RingDesignation(const std::string &nozzleSize, int padThicknessMm)
{
    return Printf("dN%sx%d-D-20R", nozzleSize.c_str(), padThicknessMm);
}
