// davaro2000 - engineering calculator for process plant design.
#include "pages/fill/filllevel.h"

#include "core/mutation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace {

DAVARO_CONSTEXPR double kPi = DAVARO_CONSTANT("fill-level.pi", std::numbers::pi);
constexpr double kCubicMmToCubicM = 1e-9;
// The list prints volumes with six significant digits: its full volume may lie this far above ours.
constexpr double kListRounding = 5e-6;

// The filled share of a circle's area up to depth x·D, for x in [0, 1/2]: (θ − sin θ) / 2π with θ the
// central angle of the segment, θ = 4·asin(√x). For small θ the difference is taken from its series,
// which keeps full precision where θ − sin θ would cancel.
double SegmentShare(double x)
{
    const double theta = 4 * std::asin(std::sqrt(x));
    double difference;
    if (theta < 0.5) {
        // θ³/3! − θ⁵/5! + θ⁷/7! − …; at θ < 0.5 each term is below a 1/80 of the one before.
        const double t2 = theta * theta;
        double term = theta * t2 / 6;
        difference = 0;
        for (int k = 4; k < 24 && term != 0; k += 2) {
            difference += term;
            term *= -t2 / (k * (k + 1));
        }
    } else {
        difference = theta - std::sin(theta);
    }
    return difference / (2 * kPi);
}

// The filled share of a sphere (or of the two heads) up to x·D.
double CapShare(double x)
{
    return x * x * (3 - 2 * x);
}

char *WriteFixed(char *out, double value, int decimals)
{
    return std::to_chars(out, out + 352, value, std::chars_format::fixed, decimals).ptr;
}

char *WriteText(char *out, const std::string &text)
{
    return std::copy(text.begin(), text.end(), out);
}

} // namespace

FillVessel::FillVessel(const FillInput &input)
{
    const double d = input.diameterMm;
    const bool sphere = input.vessel == FillInput::Sphere;
    m_valid = input.diameterMm > 0 && (sphere || input.lengthMm >= 0);
    if (!m_valid)
        return;
    m_diameter = d;
    if (sphere) {
        m_heads = kPi * d * d * d / 6 * kCubicMmToCubicM;
    } else {
        m_cylinder = kPi * d * d / 4 * input.lengthMm * kCubicMmToCubicM;
        m_heads = kPi * d * d * d / 6 / (input.elliptical ? 2 : 1) * kCubicMmToCubicM;
    }
}

double FillVessel::LowerVolume(double g) const
{
    const double x = g / m_diameter;
    return m_cylinder * SegmentShare(x) + m_heads * CapShare(x);
}

double FillVessel::LowerSlope(double g) const
{
    // dc/dx = (8/π)·√(x(1 − x)), de/dx = 6x(1 − x); per mm of level.
    const double x = g / m_diameter;
    const double w = x * (1 - x);
    return (m_cylinder * 8 / kPi * std::sqrt(w) + m_heads * 6 * w) / m_diameter;
}

double FillVessel::VolumeAt(double levelMm) const
{
    if (!m_valid)
        return 0;
    const double h = std::clamp(levelMm, 0.0, m_diameter);
    if (h <= m_diameter / 2)
        return LowerVolume(h);
    return fullVolumeM3() - LowerVolume(m_diameter - h);
}

double FillVessel::CoefficientAt(double levelMm) const
{
    return m_valid ? VolumeAt(levelMm) / fullVolumeM3() : 0;
}

bool FillVessel::Holds(double volumeM3) const
{
    return m_valid && volumeM3 >= 0 && volumeM3 <= MostAccepted();
}

double FillVessel::MostAccepted(double factor) const
{
    const double most = fullVolumeM3() * (1 + kListRounding) * factor;
    if (!(most > 0) || !std::isfinite(most))
        return most;
    // Cut, then taken back from its nine digits: the double that text reads as, never above most.
    const double scale = std::pow(10.0, 8 - std::floor(std::log10(most)));
    const double cut = std::floor(most * scale) / scale;
    char text[64];
    const char *end = std::to_chars(text, text + sizeof text, cut, std::chars_format::general, 9).ptr;
    double value = cut;
    std::from_chars(text, end, value);
    return std::min(value, most);
}

// The level g in [0, D/2] with LowerVolume(g) = volume (volume in [0, full/2]). LowerVolume is convex
// and increasing there, so Newton's steps from above never overshoot; the bracket catches what
// rounding does, and halving takes over where a step would leave it.
double FillVessel::LowerLevel(double volumeM3) const
{
    const double half = m_diameter / 2;
    if (volumeM3 <= 0)
        return 0;
    double lo = 0;
    double hi = half;
    // A first guess from the leading terms at the bottom: c ≈ (16/3π)·x^1.5, e ≈ 3x².
    double x = 0.5;
    if (m_cylinder > 0)
        x = std::min(x, std::cbrt(std::pow(volumeM3 / m_cylinder * 3 * kPi / 16, 2)));
    if (m_heads > 0)
        x = std::min(x, std::sqrt(volumeM3 / (3 * m_heads)));
    double g = std::clamp(x * m_diameter, 0.0, half);
    const double tolerance = std::max(1e-9, m_diameter * 1e-15);
    for (int iteration = 0; iteration < 200 && hi - lo > tolerance; ++iteration) {
        const double f = LowerVolume(g) - volumeM3;
        if (f == 0)
            return g;
        if (f > 0)
            hi = g;
        else
            lo = g;
        const double slope = LowerSlope(g);
        double next = slope > 0 ? g - f / slope : lo - 1;
        if (!(next > lo && next < hi))
            next = lo + (hi - lo) / 2;
        if (std::fabs(next - g) <= tolerance)
            return next;
        g = next;
    }
    return lo + (hi - lo) / 2;
}

double FillVessel::LevelFor(double volumeM3) const
{
    if (!Holds(volumeM3))
        return std::nan("");
    const double full = fullVolumeM3();
    if (volumeM3 >= full)
        return m_diameter;
    if (volumeM3 <= full / 2)
        return LowerLevel(volumeM3);
    return m_diameter - LowerLevel(full - volumeM3);
}

FillVolumeTable FillVolumeTable::Make(const FillInput &input, double stepM3)
{
    FillVolumeTable table;
    table.m_vessel = FillVessel(input);
    table.m_sphere = input.vessel == FillInput::Sphere;
    table.m_step = stepM3;
    table.m_density = input.densityKgPerM3;
    if (!table.m_vessel.valid()) {
        table.m_status = Status::NotAVessel;
        return table;
    }
    if (!(stepM3 > 0) || !std::isfinite(stepM3)) {
        table.m_status = Status::BadStep;
        return table;
    }
    // A step that divides the full volume up to rounding counts the full volume as a row.
    table.m_wanted = std::floor(table.m_vessel.fullVolumeM3() / stepM3 * (1 + 1e-12));
    if (table.m_wanted > static_cast<double>(kMaxRows)) {
        table.m_status = Status::TooManyRows;
        return table;
    }
    table.m_rows = static_cast<std::int64_t>(table.m_wanted);
    return table;
}

double FillVolumeTable::VolumeOf(std::int64_t index) const
{
    return std::min(static_cast<double>(m_rows - index) * m_step, m_vessel.fullVolumeM3());
}

char *FillVolumeTable::WriteRow(std::int64_t index, char *out, char separator) const
{
    const double volume = VolumeOf(index);
    const double level = m_vessel.LevelFor(volume);
    const double weight = volume * m_density;
    out = WriteFixed(out, level, 2);
    *out++ = separator;
    out = WriteFixed(out, volume / m_vessel.fullVolumeM3(), m_sphere ? 4 : 3);
    *out++ = separator;
    out = m_sphere ? WriteFixed(out, volume, 3) : WriteText(out, FormatSig6(volume));
    *out++ = separator;
    return m_sphere ? WriteFixed(out, weight, 1) : WriteText(out, FormatSig6(weight));
}

FillRow FillVolumeTable::Row(std::int64_t index) const
{
    char text[kMaxRowText];
    const char *end = WriteRow(index, text, '\t');
    FillRow row;
    std::string *texts[] = { &row.level, &row.coefficient, &row.volume, &row.weight };
    const char *first = text;
    for (int column = 0; column < 4; ++column) {
        const char *last = column < 3 ? std::find(first, end, '\t') : end;
        texts[column]->assign(first, last);
        first = last + 1;
    }
    return row;
}
