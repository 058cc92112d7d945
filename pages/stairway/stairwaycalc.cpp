// davaro2000 - engineering calculator for process plant design.
#include "pages/stairway/stairwaycalc.h"

#include "core/mutation.h"
#include "core/textformat.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

DAVARO_CONSTEXPR double kPi = DAVARO_CONSTANT("stairway.pi", 3.141593);

// Truncation toward zero into 32 bits. A value with no 32-bit integer (NaN, infinite, out of range)
// gives INT_MIN, the "integer indefinite" the processor's own conversion has always given here.
int Trunc32(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return INT_MIN;
    return static_cast<int>(value);
}

// 32-bit integer arithmetic that wraps instead of overflowing, so garbage in stays defined.
int Wrap32(std::int64_t value)
{
    return static_cast<int>(static_cast<std::uint32_t>(value));
}

} // namespace

StairwayResult ComputeStairway(const StairwayInput &in, CalcTrace *trace)
{
    StairwayResult r;
    const double inner = in.tankRadius - in.platformDistance;
    r.platformTopHeight = std::sqrt(in.roofRadius * in.roofRadius - inner * inner) + in.roofHeight - in.roofRadius;
    r.platformHeight = r.platformTopHeight + in.shellHeight;

    // Treads of 250 mm; the lowest step takes the remainder, kept between 100 and 350 mm.
    const double hp = r.platformHeight;
    int n = Trunc32(hp / 250);
    double h3 = hp - 250.0 * n;
    if (h3 >= 350) {
        n = Wrap32(std::int64_t(n) + 1);
        h3 = hp - 250.0 * n;
    }
    if (h3 < 100) {
        n = Wrap32(std::int64_t(n) - 1);
        h3 = hp - 250.0 * n;
    }
    r.treads = n;
    r.lowerEndHeight = h3;

    const double a = in.riseAngleDeg / 180 * kPi;
    r.rise = hp - h3 + 50;
    r.innerLength = r.rise / std::sin(a);

    // The inner stringer's horizontal run at radius R1; the outer one runs beside it at R1 + B, with
    // its run longer in proportion to the radius and the same rise.
    // At the usual 45 degrees the run equals the rise, in the closed forms the stairway has always
    // been drawn with: tan of 45 degrees of the stored pi is 1.000000173, which moves the last printed
    // digit of about one length in 150.
    if (in.riseAngleDeg == 45) {
        const double ratio = 1 + in.stairWidth / in.innerRadius;
        r.outerLength = r.rise * std::sqrt(1 + ratio * ratio);
        r.wrapAngleDeg = r.rise * 180 / in.innerRadius / kPi;
    } else {
        const double run = r.rise / std::tan(a);
        const double outerRun = run * (1 + in.stairWidth / in.innerRadius);
        r.outerLength = std::sqrt(r.rise * r.rise + outerRun * outerRun);
        r.wrapAngleDeg = run / in.innerRadius * 180 / kPi;
    }

    const double spans = (hp - 1100) / in.bracketSpacing;
    r.bracketCount = Wrap32(std::int64_t(Trunc32(spans)) + 1);
    if (trace) {
        const std::string R = TraceInput(in.roofRadius), li = TraceValue(inner), as = TraceValue(a),
                          V = TraceValue(r.rise), R1 = TraceInput(in.innerRadius), hps = TraceValue(hp);
        trace->Add("平台端部的半径", "r = Ro − l",
            "r = " + TraceInput(in.tankRadius) + " − " + TraceInput(in.platformDistance), li, "mm");
        trace->Add("平台上表面至罐壁包边角钢顶面的高度", "t = √(R² − r²) + h − R",
            "t = √(" + R + "² − " + li + "²) + " + TraceInput(in.roofHeight) + " − " + R,
            Printf("%.0f", r.platformTopHeight), "mm");
        trace->Add("平台高度", "Hp = t + H1",
            "Hp = " + TraceValue(r.platformTopHeight) + " + " + TraceInput(in.shellHeight),
            Printf("%.0f", r.platformHeight), "mm");
        // The adjustment that keeps H3 in its range, written out so the numbers give the count.
        const int cut = Trunc32(hp / 250);
        const std::string adjusted = r.treads > cut ? " + 1" : r.treads < cut ? " − 1" : "";
        trace->Add("踏步数量（踏步高 250 mm，最下一步取余数，在 100～350 mm 之间）",
            "n = [Hp/250]，调整至 100 ≤ H3 < 350", "n = [" + hps + "/250]" + adjusted, Printf("%d", r.treads));
        trace->Add("盘梯下端到罐底上表面的距离", "H3 = Hp − 250·n", "H3 = " + hps + " − 250×" + Printf("%d", r.treads),
            Printf("%.1f", r.lowerEndHeight), "mm");
        trace->Add("升角", "α = A·π/180", "α = " + TraceInput(in.riseAngleDeg) + "×3.141593/180", as, "rad");
        trace->Add(
            "侧板升高", "V = Hp − H3 + 50", "V = " + hps + " − " + TraceValue(r.lowerEndHeight) + " + 50", V, "mm");
        trace->Add("内侧板展开长度", "Li = V/sin α", "Li = " + V + "/sin " + as, Printf("%.0f", r.innerLength), "mm");
        if (in.riseAngleDeg == 45) {
            // At 45 degrees the run equals the rise: the closed forms the lengths are computed by.
            trace->Add("外侧板展开长度（A = 45° 时）", "Lo = V·√(1 + (1 + B/R1)²)",
                "Lo = " + V + "×√(1 + (1 + " + TraceInput(in.stairWidth) + "/" + R1 + ")²)",
                Printf("%.0f", r.outerLength), "mm");
            trace->Add("盘梯包角（A = 45° 时）", "θ = V·180/R1/π", "θ = " + V + "×180/" + R1 + "/3.141593",
                Printf("%.2f", r.wrapAngleDeg), "°");
        } else {
            const double run = r.rise / std::tan(a);
            trace->Add(
                "内侧板水平投影长（A ≠ 45° 时）", "S = V/tan α", "S = " + V + "/tan " + as, TraceValue(run), "mm");
            trace->Add("外侧板展开长度（A ≠ 45° 时）", "Lo = √(V² + (S·(1 + B/R1))²)",
                "Lo = √(" + V + "² + (" + TraceValue(run) + "×(1 + " + TraceInput(in.stairWidth) + "/" + R1 + "))²)",
                Printf("%.0f", r.outerLength), "mm");
            trace->Add("盘梯包角（A ≠ 45° 时）", "θ = S/R1·180/π",
                "θ = " + TraceValue(run) + "/" + R1 + "×180/3.141593", Printf("%.2f", r.wrapAngleDeg), "°");
        }
        trace->Add("三角架个数", "m = [(Hp − 1100)/l3] + 1",
            "m = [(" + hps + " − 1100)/" + TraceInput(in.bracketSpacing) + "] + 1", Printf("%d", r.bracketCount));
    }
    r.countsUndefined = !std::isfinite(hp);
    // m > the limit, an infinite count or none at all
    r.tooManyBrackets = r.countsUndefined || !(spans < kMaxStairwayBrackets);
    if (r.tooManyBrackets)
        return r;

    const int step = Trunc32(in.bracketSpacing);
    const double plateRise = in.plateWidth / std::cos(a);
    const double radiusRatio = in.bottomShellRadius / in.innerRadius;
    int y = Wrap32(std::int64_t(Trunc32(hp + 1)) - 1100);
    for (int i = 1; i <= r.bracketCount; ++i) {
        r.bracketPositions.push_back((y - plateRise) * radiusRatio / std::tan(a));
        y = Wrap32(std::int64_t(y) - step);
    }
    if (trace && !r.bracketPositions.empty()) {
        const std::string as = TraceValue(a);
        trace->Add("三角架水平位置（yi = [Hp + 1] − 1100 − (i − 1)·[l3]，[l3] 为 l3 的整数部分；i = 1 时）",
            "ni = (yi − b1/cos α)·(R2/R1)/tan α",
            "n1 = (" + TraceInput(Trunc32(hp + 1) - 1100.0) + " − " + TraceInput(in.plateWidth) + "/cos " + as + ")×("
                + TraceInput(in.bottomShellRadius) + "/" + TraceInput(in.innerRadius) + ")/tan " + as,
            Printf("%.0f", r.bracketPositions.front()), "mm");
    }
    return r;
}

std::string FormatStairwayReport(const StairwayResult &r)
{
    std::string text = Printf("\r\n平台上表面至罐壁包边角钢顶面的高度:%.0f\r\n平台高度:%.0f\r\n内侧板展开长度:%.0f\r\n"
                              "外侧板展开长度:%.0f\r\n盘梯包角:%.2f\r\n盘梯下端到罐底上表面的距离H3:%.1f\r\n"
                              "三角架个数: %d\r\n踏步数量:%d\r\n三角架水平位置：\r\n",
        r.platformTopHeight, r.platformHeight, r.innerLength, r.outerLength, r.wrapAngleDeg, r.lowerEndHeight,
        r.bracketCount, r.treads);
    for (size_t i = 0; i < r.bracketPositions.size(); ++i) {
        text += Printf("n%d=%.0f  ", static_cast<int>(i + 1), r.bracketPositions[i]);
        // The first line holds four entries, every later one three.
        if (i != 0 && i % 3 == 0)
            text += "\r\n";
    }
    return text;
}

std::string StairwayBracketLimitMessage(const StairwayResult &result)
{
    if (result.countsUndefined)
        return "平台高度无法计算（请检查罐顶半径、罐顶高度与平台尺寸），踏步数量和三角架个数无法计算。";
    // A count past the 32-bit range (l3 of zero, a platform height out of all proportion) has been
    // printed as the conversion gave it; it is not a number of brackets.
    if (result.bracketCount <= kMaxStairwayBrackets)
        return "三角架个数无法计算（相邻三角架的垂直间距l3为零或平台高度过大），未列出三角架水平位置。";
    return Printf("相邻三角架的垂直间距l3过小：三角架个数超过%d个，未列出三角架水平位置。", kMaxStairwayBrackets);
}
