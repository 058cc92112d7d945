// davaro2000 - engineering calculator for process plant design.
#include "pages/fill/fillcalc.h"

#include "core/mutation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// The stored constants of the calculation, not the full-precision values.
DAVARO_CONSTEXPR double kPi = DAVARO_CONSTANT("fill.pi", 3.141593);
DAVARO_CONSTEXPR double kTwoPi = DAVARO_CONSTANT("fill.two-pi", 6.283186);
constexpr double kCubicMmToCubicM = 1e-9;

constexpr double kPowersOfTen[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14,
    1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
constexpr int kExactPowers = 22; // 10^22 is the last power of ten a double holds exactly

// The longest text any writer below produces: a double in fixed notation with up to 6 decimals.
constexpr int kNumberBuffer = 352;

// round(magnitude * 10^shift), ties to even, of the exact value, as printf rounds. Scaling by an exact
// power of ten rounds once (half an ulp); where that could tip the decision, or the digits pass 2^53,
// the answer is "don't know" and the caller asks to_chars. This is what makes ten million rows cheap.
bool ScaledDigits(double magnitude, int shift, std::int64_t &digits)
{
    double scaled;
    if (shift >= 0 && shift <= kExactPowers)
        scaled = magnitude * kPowersOfTen[shift];
    else if (shift < 0 && -shift <= kExactPowers)
        scaled = magnitude / kPowersOfTen[-shift];
    else
        return false;
    if (!(scaled < 9e15))
        return false;
    const auto whole = static_cast<std::int64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole); // exact
    // 4.5e-16 * scaled is more than two ulps of scaled.
    if (std::fabs(fraction - 0.5) <= 4.5e-16 * scaled)
        return false;
    digits = whole + (fraction > 0.5 ? 1 : 0);
    return true;
}

// Writes digits / 10^decimals with exactly that many decimals; returns the end. Two digits at a time:
// this is the innermost loop of writing ten million rows.
char *WriteFixedDigits(char *out, std::int64_t digits, int decimals)
{
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    char buffer[24];
    char *const end = buffer + sizeof buffer;
    char *first = end;
    auto value = static_cast<std::uint64_t>(digits);
    while (value >= 100) {
        first -= 2;
        std::memcpy(first, kPairs + value % 100 * 2, 2);
        value /= 100;
    }
    if (value >= 10) {
        first -= 2;
        std::memcpy(first, kPairs + value * 2, 2);
    } else {
        *--first = static_cast<char>('0' + value);
    }
    while (end - first < decimals + 1)
        *--first = '0';
    const std::ptrdiff_t whole = end - first - decimals;
    out = std::copy(first, first + whole, out);
    if (decimals > 0) {
        *out++ = '.';
        out = std::copy(first + whole, end, out);
    }
    return out;
}

// printf's "%.Nf" into out (kNumberBuffer bytes); returns the end.
char *WriteFixed(char *out, double value, int decimals)
{
    std::int64_t digits = 0;
    if (std::isfinite(value) && ScaledDigits(std::fabs(value), decimals, digits)) {
        if (std::signbit(value))
            *out++ = '-';
        return WriteFixedDigits(out, digits, decimals);
    }
    return std::to_chars(out, out + kNumberBuffer, value, std::chars_format::fixed, decimals).ptr;
}

// printf's "%.5e" as mantissa digits (100000..999999) and exponent; false where unsure.
bool ScientificDigits(double magnitude, std::int64_t &digits, int &exponent)
{
    // A first guess from the binary exponent (floor(e2 * log10(2))); the loop corrects it by one.
    exponent = (std::ilogb(magnitude) * 78913) >> 18;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!ScaledDigits(magnitude, 5 - exponent, digits))
            return false;
        if (digits < 100000) {
            --exponent;
        } else if (digits > 1000000) {
            ++exponent;
        } else {
            if (digits == 1000000) { // rounded up to the next power of ten
                digits = 100000;
                ++exponent;
            }
            return true;
        }
    }
    return false;
}

// Drops the zeros after the decimal point at the end of [first, last); the point itself stays.
char *TrimFractionZeros(char *first, char *last)
{
    if (std::find(first, last, '.') == last)
        return last;
    while (last[-1] == '0')
        --last;
    return last;
}

// FormatSig6 into out (kNumberBuffer bytes); returns the end.
char *WriteSig6(char *out, double value)
{
    if (!std::isfinite(value)) {
        const char *text = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
        while (*text)
            *out++ = *text++;
        return out;
    }
    // The decimal exponent of the exact value. 0.1 is stored slightly above a tenth and the double
    // before it below, so comparing with the stored powers of ten decides exactly.
    const double magnitude = std::fabs(value);
    int exponent = -2;
    if (magnitude == 0) {
        exponent = 0;
    } else if (magnitude >= 1e6) {
        exponent = 6;
    } else if (magnitude >= 0.1) {
        exponent = -1;
        while (exponent < 5 && magnitude >= kPowersOfTen[exponent + 1])
            ++exponent;
    }
    if (exponent >= -1 && exponent <= 5)
        return TrimFractionZeros(out, WriteFixed(out, value, 5 - exponent));
    char *mantissaEnd;
    int printedExponent = 0;
    std::int64_t digits = 0;
    if (ScientificDigits(magnitude, digits, printedExponent)) {
        char *mantissa = out;
        if (std::signbit(value))
            *mantissa++ = '-';
        mantissaEnd = WriteFixedDigits(mantissa, digits, 5);
    } else {
        const auto result = std::to_chars(out, out + kNumberBuffer, value, std::chars_format::scientific, 5);
        mantissaEnd = std::find(out, result.ptr, 'e');
        std::from_chars(mantissaEnd + 1 + (mantissaEnd[1] == '+'), result.ptr, printedExponent);
    }
    // d.ddddde±ddd: the exponent always has three digits.
    out = TrimFractionZeros(out, mantissaEnd);
    *out++ = 'e';
    *out++ = printedExponent < 0 ? '-' : '+';
    const int e = printedExponent < 0 ? -printedExponent : printedExponent;
    *out++ = static_cast<char>('0' + e / 100);
    *out++ = static_cast<char>('0' + e / 10 % 10);
    *out++ = static_cast<char>('0' + e % 10);
    return out;
}

// The filled volume (m³) of a sphere of radius r (mm) up to level h (mm).
double SphereVolume(double r, double h)
{
    const double y = h - r;
    return (std::pow(r, 3) * kTwoPi / 3 + (std::pow(r, 2) * kPi * y - std::pow(y, 3) * kPi / 3)) * kCubicMmToCubicM;
}

} // namespace

std::int64_t FillRowCount(int diameterMm, int stepMm)
{
    if (stepMm == 0)
        return 0;
    // In 64 bits: -2^31 / -1 does not fit 32 bits (and traps on x86).
    const std::int64_t n = static_cast<std::int64_t>(diameterMm) / stepMm;
    return n > 0 ? n : 0;
}

FillTable FillTable::Start(Kind kind, int diameterMm, double densityKgPerM3, int stepMm)
{
    FillTable table;
    table.m_rows = FillRowCount(diameterMm, stepMm);
    if (table.m_rows == 0)
        return table;
    table.m_kind = kind;
    table.m_diameter = diameterMm;
    table.m_step = stepMm;
    table.m_density = densityKgPerM3;
    return table;
}

FillTable FillTable::Horizontal(
    int diameterMm, int lengthMm, double densityKgPerM3, int stepMm, bool elliptical, CalcTrace *trace)
{
    FillTable table = Start(Kind::Horizontal, diameterMm, densityKgPerM3, stepMm);
    if (table.m_rows == 0)
        return table;
    const double d = diameterMm;
    // Evaluated left to right, as the tables were always computed.
    table.m_cylinder = d * kPi * d * lengthMm / 4 * kCubicMmToCubicM;
    // Both heads together: a whole sphere for hemispherical heads, half of it for 2:1 elliptical ones.
    const int k = elliptical ? 2 : 1;
    table.m_heads = d * kPi * d * d / 6 / k * kCubicMmToCubicM;
    if (trace) {
        const std::string D = std::to_string(diameterMm), h = std::to_string(stepMm);
        trace->Add("筒体容积", "Vt = π·D²·L/4·10⁻⁹", "Vt = 3.141593×" + D + "²×" + std::to_string(lengthMm) + "/4×10⁻⁹",
            FormatSig6(table.m_cylinder), "m³");
        trace->Add(elliptical ? "两个标准椭圆封头的容积" : "两个半球形封头的容积",
            elliptical ? "Vh = π·D³/12·10⁻⁹" : "Vh = π·D³/6·10⁻⁹",
            "Vh = 3.141593×" + D + (elliptical ? "³/12×10⁻⁹" : "³/6×10⁻⁹"), FormatSig6(table.m_heads), "m³");
        trace->Add("容器总容积", "V = Vt + Vh",
            "V = " + TraceOperand(table.m_cylinder) + " + " + TraceOperand(table.m_heads),
            FormatSig6(table.m_cylinder + table.m_heads), "m³");
        trace->Add("液面高度 h 处的容积（x = h/D，a = 2x − 1，c 为圆截面的充满份额，c < 0.00001 时取 0）",
            "V(h) = Vt·c + Vh·x²(3 − 2x)，c = arcsin(a)/π + 2a·√((1 − x)x)/π + 0.5",
            "V(h) = " + FormatSig6(table.m_cylinder) + "·c + " + FormatSig6(table.m_heads) + "·x²(3 − 2x)，h = " + h
                + "、" + std::to_string(2 * stepMm) + "、…、" + std::to_string(table.m_rows * stepMm)
                + "，最高一行为满罐",
            "见液位表", "m³");
        const std::string full = FormatSig6(table.m_cylinder + table.m_heads);
        trace->Add("充满系数与液体重量", "K = V(h)/V", "K = V(h)/" + full, "见液位表");
        trace->Also("G = V(h)·ρ", "G = V(h)×" + TraceInput(densityKgPerM3), "见液位表", "kg");
    }
    return table;
}

FillTable FillTable::Sphere(int diameterMm, double densityKgPerM3, int stepMm, CalcTrace *trace)
{
    FillTable table = Start(Kind::Sphere, diameterMm, densityKgPerM3, stepMm);
    if (table.m_rows == 0)
        return table;
    table.m_radius = diameterMm / 2.0;
    table.m_full = SphereVolume(table.m_radius, diameterMm);
    if (trace) {
        const std::string R = TraceValue(table.m_radius), D = std::to_string(diameterMm);
        trace->Add("球罐半径", "R = D/2", "R = " + D + "/2", R, "mm");
        trace->Add("球罐总容积（h = D）", "V = (2πR³/3 + πR²·y − πy³/3)·10⁻⁹，y = h − R",
            "V = (6.283186×" + R + "³/3 + 3.141593×" + R + "²×" + R + " − 3.141593×" + R + "³/3)×10⁻⁹",
            TraceValue(table.m_full), "m³");
        trace->Add("液面高度 h 处的容积", "V(h) = (2πR³/3 + πR²·y − πy³/3)·10⁻⁹，y = h − R",
            "V(h) = (6.283186×" + R + "³/3 + 3.141593×" + R + "²×y − 3.141593×y³/3)×10⁻⁹，y = h − " + R
                + "，h = " + std::to_string(stepMm) + "、" + std::to_string(2 * stepMm) + "、…、"
                + std::to_string(table.m_rows * stepMm),
            "见液位表", "m³");
        trace->Add("充满系数与液体重量", "K = V(h)/V", "K = V(h)/" + TraceValue(table.m_full), "见液位表");
        trace->Also("G = V(h)·ρ", "G = V(h)×" + TraceInput(densityKgPerM3), "见液位表", "kg");
    }
    return table;
}

FillTable::Numbers FillTable::Compute(std::int64_t index) const
{
    // i counts down from rowCount; i * step is a level between step and the diameter, so it fits.
    const std::int64_t i = m_rows - index;
    Numbers numbers;
    numbers.level = static_cast<int>(i * m_step);
    const int h = numbers.level;
    if (m_kind == Kind::Horizontal) {
        const double x = static_cast<double>(h) / m_diameter;
        const bool top = index == 0;
        // The top row is the full vessel, whatever rowCount * step is.
        const double a = top ? 1.0 : 2 * x - 1;
        const double b = top ? 0.0 : (1 - x) * x;
        // The filled share of the circular cross-section.
        double c = std::asin(a) / kPi + (std::sqrt(b) * (2 * a) / kPi + 0.5);
        if (c < 0.00001)
            c = 0;
        const double e = top ? 1.0 : x * x * (3 - 2 * x);
        numbers.volume = m_cylinder * c + m_heads * e;
        numbers.coefficient = numbers.volume / (m_heads + m_cylinder);
    } else {
        numbers.volume = SphereVolume(m_radius, h);
        numbers.coefficient = numbers.volume / m_full;
    }
    numbers.weight = numbers.volume * m_density;
    return numbers;
}

char *FillTable::WriteText(int column, const Numbers &numbers, char *out) const
{
    const bool sphere = m_kind == Kind::Sphere;
    switch (column) {
    case 0:
        return std::to_chars(out, out + kNumberBuffer, numbers.level).ptr;
    case 1:
        return WriteFixed(out, numbers.coefficient, sphere ? 4 : 3);
    case 2:
        return sphere ? WriteFixed(out, numbers.volume, 3) : WriteSig6(out, numbers.volume);
    default:
        return sphere ? WriteFixed(out, numbers.weight, 1) : WriteSig6(out, numbers.weight);
    }
}

FillRow FillTable::Row(std::int64_t index) const
{
    const Numbers numbers = Compute(index);
    char buffer[kNumberBuffer];
    FillRow row;
    std::string *texts[] = { &row.level, &row.coefficient, &row.volume, &row.weight };
    for (int column = 0; column < 4; ++column)
        texts[column]->assign(buffer, WriteText(column, numbers, buffer));
    return row;
}

char *FillTable::WriteRow(std::int64_t index, char *out, char separator) const
{
    const Numbers numbers = Compute(index);
    for (int column = 0; column < 4; ++column) {
        if (column > 0)
            *out++ = separator;
        out = WriteText(column, numbers, out);
    }
    return out;
}

FillTable MakeFillTable(const FillInput &input, CalcTrace *trace)
{
    if (input.vessel == FillInput::Sphere)
        return FillTable::Sphere(input.diameterMm, input.densityKgPerM3, input.stepMm, trace);
    return FillTable::Horizontal(
        input.diameterMm, input.lengthMm, input.densityKgPerM3, input.stepMm, input.elliptical, trace);
}

std::vector<FillRow> BuildHorizontalFillTable(
    int diameterMm, int lengthMm, double densityKgPerM3, int stepMm, bool elliptical)
{
    const FillTable table = FillTable::Horizontal(diameterMm, lengthMm, densityKgPerM3, stepMm, elliptical);
    std::vector<FillRow> rows;
    rows.reserve(static_cast<size_t>(table.rowCount()));
    for (std::int64_t r = 0; r < table.rowCount(); ++r)
        rows.push_back(table.Row(r));
    return rows;
}

std::vector<FillRow> BuildSphereFillTable(int diameterMm, double densityKgPerM3, int stepMm)
{
    const FillTable table = FillTable::Sphere(diameterMm, densityKgPerM3, stepMm);
    std::vector<FillRow> rows;
    rows.reserve(static_cast<size_t>(table.rowCount()));
    for (std::int64_t r = 0; r < table.rowCount(); ++r)
        rows.push_back(table.Row(r));
    return rows;
}

std::string FormatSig6(double value)
{
    char buffer[kNumberBuffer];
    return std::string(buffer, WriteSig6(buffer, value));
}
