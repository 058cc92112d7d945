// davaro2000 - engineering calculator for process plant design.
#include "pages/parts/partscalc.h"

#include "core/mutation.h"
#include "core/textformat.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// The pipe weight has always used this rounded pi, the reducer and the round bar the longer one.
DAVARO_CONSTEXPR double kPipePi = DAVARO_CONSTANT("parts.pipe-pi", 3.1416);
DAVARO_CONSTEXPR double kPi = DAVARO_CONSTANT("parts.pi", 3.141593);
DAVARO_CONSTEXPR double kSteelDensityKgPerM3 = DAVARO_CONSTANT("parts.density", 7850);

struct Angle
{
    int leg;
    int thickness;
    double kgPerM;
};

// Equal-leg angles, leg width x leg thickness.
const Angle kAngles[] = {
    { 25, 3, 1.124 },
    { 25, 4, 1.459 },
    { 40, 3, 1.852 },
    { 40, 4, 2.422 },
    { 50, 3, 2.332 },
    { 50, 4, 3.059 },
    { 50, 5, 3.77 },
    { 63, 4, 3.907 },
    { 63, 5, 4.822 },
    { 63, 6, 5.721 },
    { 70, 4, 4.372 },
    { 70, 5, 5.397 },
    { 70, 6, 6.406 },
    { 70, 7, 7.398 },
    { 75, 5, 5.818 },
    { 75, 6, 6.905 },
    { 75, 7, 7.976 },
    { 75, 8, 9.02 },
    { 75, 10, 11.089 },
    { 80, 5, 6.211 },
    { 80, 6, 7.376 },
    { 80, 7, 8.525 },
    { 80, 8, 9.658 },
    { 90, 6, 8.35 },
    { 90, 7, 9.656 },
    { 90, 10, 13.476 },
    { 100, 6, 9.366 },
    { 100, 7, 10.83 },
    { 100, 8, 12.25 },
    { 100, 10, 15.12 },
    { 100, 12, 17.898 },
    { 125, 8, 15.504 },
    { 125, 10, 19.133 },
    { 125, 12, 22.696 },
    { 140, 10, 21.488 },
    { 140, 12, 25.522 },
    { 160, 10, 24.729 },
    { 160, 12, 29.391 },
};

struct Channel
{
    int height;
    int flange;
    double web;
    double kgPerM;
};

// Hot-rolled channels, height x flange width x web thickness. The 280 and 320 sizes carry the
// published weights of their own sizes: the old table had the 320 x 92 x 12 weight against the
// 280 x 82 x 7.5 channel and none for the five sizes after it.
const Channel kChannels[] = {
    { 50, 37, 4.5, 5.44 },
    { 63, 40, 4.8, 6.63 },
    { 80, 43, 5, 8.04 },
    { 100, 48, 5.3, 10.0 },
    { 120, 53, 5.5, 12.37 },
    { 140, 58, 6, 14.53 },
    { 140, 60, 8, 16.73 },
    { 160, 63, 6.5, 17.23 },
    { 160, 65, 8.5, 19.74 },
    { 180, 68, 7, 20.17 },
    { 180, 70, 9, 22.99 },
    { 200, 73, 7, 22.63 },
    { 200, 75, 9, 25.77 },
    { 220, 77, 7, 24.99 },
    { 220, 79, 9, 28.45 },
    { 250, 78, 7, 27.47 },
    { 250, 80, 9, 31.39 },
    { 250, 82, 11, 35.0 },
    { 280, 82, 7.5, 31.42 },
    { 280, 84, 9.5, 35.81 },
    { 280, 86, 11.5, 40.21 },
    { 320, 88, 8, 38.22 },
    { 320, 90, 10, 43.25 },
    { 320, 92, 12, 48.28 },
};

struct Elbow
{
    int nominalSize;
    double thickness;
    double kgPerPiece;
};

// 90 degree elbows, bend radius equal to DN, Pg40.
const Elbow kElbows[] = {
    { 25, 3, 0.09 },
    { 32, 3, 0.15 },
    { 40, 3.5, 0.24 },
    { 50, 3.5, 0.39 },
    { 65, 4, 0.72 },
    { 80, 4, 1.01 },
    { 100, 4, 1.71 },
    { 125, 4.5, 2.95 },
    { 150, 5, 4.48 },
    { 200, 7, 11.5 },
    { 250, 8, 20.5 },
    { 300, 9, 33 },
};

struct SectionTable
{
    std::vector<std::string> names;
    std::vector<double> weights;
};

SectionTable BuildTable(SectionKind kind)
{
    SectionTable table;
    switch (kind) {
    case SectionKind::EqualAngle:
        for (const Angle &a : kAngles) {
            table.names.push_back(Printf("∠%dx%d", a.leg, a.thickness));
            table.weights.push_back(a.kgPerM);
        }
        break;
    case SectionKind::Channel:
        for (const Channel &c : kChannels) {
            table.names.push_back(Printf("[ %dx%dx%g", c.height, c.flange, c.web));
            table.weights.push_back(c.kgPerM);
        }
        break;
    case SectionKind::Elbow:
        for (const Elbow &e : kElbows) {
            table.names.push_back(Printf("Φ%dx%g", e.nominalSize, e.thickness));
            table.weights.push_back(e.kgPerPiece);
        }
        break;
    case SectionKind::FlatBar:
        table.names
            = { "□14x4", "□20x4", "□25x3", "□25x4", "□30x3", "□30x4", "□30x6", "□40x4", "□50x4", "□50x5", "□60x6" };
        break;
    case SectionKind::RoundBar:
        table.names = { "φ6", "φ8", "φ10", "φ12", "φ14", "φ16", "φ18", "φ20", "φ22", "φ24", "φ26", "φ28", "φ30", "φ32",
            "φ36", "φ40", "φ45", "φ50", "φ56", "φ60" };
        break;
    }
    return table;
}

const SectionTable &Table(SectionKind kind)
{
    static const SectionTable tables[kSectionKindCount] = {
        BuildTable(SectionKind::EqualAngle),
        BuildTable(SectionKind::Channel),
        BuildTable(SectionKind::Elbow),
        BuildTable(SectionKind::FlatBar),
        BuildTable(SectionKind::RoundBar),
    };
    const int i = static_cast<int>(kind);
    return tables[i >= 0 && i < kSectionKindCount ? i : 0];
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The text after its first character (one UTF-8 sequence): the list texts open with a symbol.
std::string_view AfterSymbol(std::string_view text)
{
    if (text.empty())
        return text;
    size_t i = 1;
    if (static_cast<unsigned char>(text[0]) >= 0x80) {
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return text.substr(i);
}

} // namespace

PipeResult ComputePipe(double outerDiameterMm, double wallThicknessMm, double lengthMm, CalcTrace *trace)
{
    const double D = outerDiameterMm;
    const double t = wallThicknessMm;
    const double L = lengthMm;
    PipeResult r;
    // The wall on its mean diameter, mm3 to m3, times the density.
    r.weightKg = (D - t) * kPipePi * t * L * 1e-9 * kSteelDensityKgPerM3;
    const double bore = (D - 2 * t) / 2;
    r.volumeM3 = bore * kPipePi * bore * L * 1e-9;
    if (trace) {
        const std::string Ds = TraceInput(D), ts = TraceInput(t), Ls = TraceInput(L);
        trace->Add("管子重量（按平均直径计管壁体积，钢密度 ρ = 7850 kg/m³）", "W = (D − t)·π·t·L·ρ·10⁻⁹",
            "W = (" + Ds + " − " + ts + ")×3.1416×" + ts + "×" + Ls + "×7850×10⁻⁹", Printf("%.2f", r.weightKg), "kg");
        trace->Add("管子内半径", "r = (D − 2t)/2", "r = (" + Ds + " − 2×" + ts + ")/2", TraceValue(bore), "mm");
        trace->Add("管内容积", "V = π·r²·L·10⁻⁹", "V = 3.1416×" + TraceValue(bore) + "²×" + Ls + "×10⁻⁹",
            Printf("%.3f", r.volumeM3), "m³");
    }
    return r;
}

ReducerResult ComputeReducer(double bigEndMm, double smallEndMm, double lengthMm, double thicknessMm, CalcTrace *trace)
{
    const double R1 = bigEndMm / 2;
    const double R2 = smallEndMm / 2;
    const double Lr = lengthMm;
    const double slant = std::sqrt((R1 - R2) * (R1 - R2) + Lr * Lr);
    const double area = kPi * slant * (R1 + R2);
    ReducerResult r;
    r.weightKg = kSteelDensityKgPerM3 * area * thicknessMm * 1e-9;
    r.volumeM3 = kPi * Lr * (R1 * R1 + R1 * R2 + R2 * R2) * 1e-9 / 3;
    if (trace) {
        const std::string R1s = TraceValue(R1), R2s = TraceValue(R2), Lrs = TraceInput(Lr);
        trace->Add("大端、小端半径", "R1 = D1/2", "R1 = " + TraceInput(bigEndMm) + "/2", R1s, "mm");
        trace->Also("R2 = D2/2", "R2 = " + TraceInput(smallEndMm) + "/2", R2s, "mm");
        trace->Add("母线长", "l = √((R1 − R2)² + Lr²)", "l = √((" + R1s + " − " + R2s + ")² + " + Lrs + "²)",
            TraceValue(slant), "mm");
        trace->Add("侧面积", "A = π·l·(R1 + R2)",
            "A = 3.141593×" + TraceOperand(slant) + "×(" + R1s + " + " + R2s + ")", TraceValue(area), "mm²");
        trace->Add("重量（钢密度 ρ = 7850 kg/m³）", "W = ρ·A·tr·10⁻⁹",
            "W = 7850×" + TraceOperand(area) + "×" + TraceInput(thicknessMm) + "×10⁻⁹", Printf("%.2f", r.weightKg),
            "kg");
        trace->Add("容积（圆台）", "V = π·Lr·(R1² + R1·R2 + R2²)·10⁻⁹/3",
            "V = 3.141593×" + Lrs + "×(" + R1s + "² + " + R1s + "×" + R2s + " + " + R2s + "²)×10⁻⁹/3",
            Printf("%.2f", r.volumeM3), "m³");
    }
    return r;
}

double ComputeSectionWeight(SectionKind kind, int index, std::string_view entryText, int lengthMm, CalcTrace *trace)
{
    const double Ls = lengthMm;
    const std::vector<double> &weights = SectionWeights(kind);
    const bool inTable = index >= 0 && static_cast<size_t>(index) < weights.size();
    const std::string entry(entryText);
    const std::string Lss = TraceInput(Ls);
    switch (kind) {
    case SectionKind::EqualAngle:
    case SectionKind::Channel: {
        const double w
            = inTable ? Ls * weights[static_cast<size_t>(index)] / 1000 : std::numeric_limits<double>::quiet_NaN();
        if (trace && inTable) {
            const std::string q = TraceInput(weights[static_cast<size_t>(index)]);
            trace->Add("每米重量（查表 " + entry + "）", "q：表中每米重量", "q", q, "kg/m");
            trace->Add("重量", "W = Ls·q/1000", "W = " + Lss + "×" + q + "/1000", FormatSectionWeight(w), "kg");
        }
        return w;
    }
    case SectionKind::Elbow: {
        const double w = inTable ? weights[static_cast<size_t>(index)] : std::numeric_limits<double>::quiet_NaN();
        if (trace && inTable)
            trace->Add("每个重量（查表 " + entry + "）", "W：表中每个弯头的重量", "W", FormatSectionWeight(w), "kg");
        return w;
    }
    case SectionKind::FlatBar: {
        const SizePair size = ParseSizeText(entryText);
        const double w = Ls * size.first * size.second * 7.85 * 1e-6;
        if (trace) {
            trace->Add("重量（" + entry + "：宽 b × 厚 δ，钢密度 7.85 g/cm³）", "W = Ls·b·δ·7.85·10⁻⁶",
                "W = " + Lss + "×" + TraceInput(size.first) + "×" + TraceInput(size.second) + "×7.85×10⁻⁶",
                FormatSectionWeight(w), "kg");
        }
        return w;
    }
    case SectionKind::RoundBar: {
        const double d = LeadingNumber(AfterSymbol(entryText));
        const double w = Ls * d * d * kPi / 4 * 7.85 * 1e-6;
        if (trace) {
            const std::string ds = TraceInput(d);
            trace->Add("重量（" + entry + "：直径 d，钢密度 7.85 g/cm³）", "W = Ls·d²·π/4·7.85·10⁻⁶",
                "W = " + Lss + "×" + ds + "²×3.141593/4×7.85×10⁻⁶", FormatSectionWeight(w), "kg");
        }
        return w;
    }
    }
    return std::numeric_limits<double>::quiet_NaN();
}

WallThicknessResult ComputeWallThickness(double pressureMpa, double jointFactor, double allowableStressMpa,
    double outerDiameterMm, double wallThicknessMm, CalcTrace *trace)
{
    const double p = pressureMpa;
    const double Di = outerDiameterMm - 2 * wallThicknessMm;
    WallThicknessResult r;
    r.shellMm = p * Di / (2 * allowableStressMpa * jointFactor - p);
    r.headMm = p * Di / (2 * allowableStressMpa * jointFactor - DAVARO_CONSTANT("parts.head-pressure-share", 0.5) * p);
    if (trace) {
        const std::string ps = TraceInput(p), Dis = TraceValue(Di), ss = TraceInput(allowableStressMpa),
                          phis = TraceInput(jointFactor);
        trace->Add("筒体内径", "Di = D − 2t",
            "Di = " + TraceInput(outerDiameterMm) + " − 2×" + TraceInput(wallThicknessMm), Dis, "mm");
        trace->Add("筒体计算厚度", "δ = p·Di/(2[σ]φ − p)",
            "δ = " + ps + "×" + Dis + "/(2×" + ss + "×" + phis + " − " + ps + ")", Printf("%.3f", r.shellMm), "mm");
        trace->Add("标准椭圆封头计算厚度", "δh = p·Di/(2[σ]φ − 0.5p)",
            "δh = " + ps + "×" + Dis + "/(2×" + ss + "×" + phis + " − 0.5×" + ps + ")", Printf("%.3f", r.headMm), "mm");
    }
    return r;
}

WeightVolumeTexts FormatPipeResult(const PipeResult &result)
{
    return { Printf("%.2f", result.weightKg), Printf("%.3f", result.volumeM3) };
}

WeightVolumeTexts FormatReducerResult(const ReducerResult &result)
{
    return { Printf("%.2f", result.weightKg), Printf("%.2f", result.volumeM3) };
}

std::string FormatSectionWeight(double weightKg)
{
    return Printf("%.2f", weightKg);
}

WallThicknessTexts FormatWallThicknessResult(const WallThicknessResult &result)
{
    return { Printf("%.3f", result.shellMm), Printf("%.3f", result.headMm) };
}

std::string FormatStress(double stressMpa)
{
    return Printf("%g", stressMpa);
}

const std::vector<std::string> &PipeNames()
{
    static const std::vector<std::string> names
        = { "Φ14x3", "Φ18x3", "Φ25x3", "Φ32x3.5", "Φ38x3.5", "Φ45x4", "Φ57x5", "Φ73x5", "Φ89x6", "Φ108x6", "Φ133x7",
              "Φ159x7", "Φ219x8", "Φ273x9", "Φ325x10", "Φ377x11", "Φ426x11", "Φ480x11" };
    return names;
}

const std::vector<std::string> &SectionNames(SectionKind kind)
{
    return Table(kind).names;
}

const std::vector<double> &SectionWeights(SectionKind kind)
{
    return Table(kind).weights;
}

const std::vector<Material> &Materials()
{
    static const std::vector<Material> materials = {
        { "Q235-A", 113 },
        { "Q235-B", 113 },
        { "Q235-C", 125 },
        { "20R", 133 },
        { "16MnR", 170 },
        { "15MnVR", 177 },
        { "09MnNiDR", 147 },
        { "0Cr18Ni9", 137 },
        { "0Cr18Ni10Ti", 137 },
    };
    return materials;
}

double LeadingNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    // An exponent only counts with digits after it: "5e" is 5.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    // Decimal notation only (no "inf", "nan" or hexadecimal), in the C locale's form.
    const std::string number(text.substr(start, i - start));
    return std::strtod(number.c_str(), nullptr);
}

SizePair ParseSizeText(std::string_view entryText)
{
    const std::string_view sizes = AfterSymbol(entryText);
    SizePair pair;
    pair.first = LeadingNumber(sizes);
    const size_t x = sizes.find('x');
    if (x != std::string_view::npos)
        pair.second = LeadingNumber(sizes.substr(x + 1));
    return pair;
}
