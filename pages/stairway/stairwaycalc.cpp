// davaro2000 - engineering calculator for process plant design.
#include "pages/stairway/stairwaycalc.h"

#include "core/textformat.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.141593;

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

StairwayResult ComputeStairway(const StairwayInput &in)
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
    r.tooManyBrackets = spans >= kMaxStairwayBrackets; // m > the limit, or an infinite count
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
    // A count past the 32-bit range (l3 of zero, a platform height out of all proportion) has been
    // printed as the conversion gave it; it is not a number of brackets.
    if (result.bracketCount <= kMaxStairwayBrackets)
        return "三角架个数无法计算（相邻三角架的垂直间距l3为零或平台高度过大），未列出三角架水平位置。";
    return Printf("相邻三角架的垂直间距l3过小：三角架个数超过%d个，未列出三角架水平位置。", kMaxStairwayBrackets);
}
