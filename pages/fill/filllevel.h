// davaro2000 - engineering calculator for process plant design.
// Level from volume: the liquid level that holds a given volume in the vessel of a gauging table,
// and tables by volume step (rows at every step of volume with the level that holds it).
//
// The gauging table keeps the digits it always printed (π as 3.141593, cylinder fractions below
// 0.00001 taken as zero). The inverse does not inherit either: it works on the exact closed forms
// with the true π, so a small volume near the bottom gives its true level. The volume up to level h
// is V(h) = Vc·c(h/D) + Vh·e(h/D), with c the filled share of the circular cross-section and
// e(x) = x²(3 − 2x) the filled share of the heads (for a sphere, Vc = 0 and Vh the sphere).
// Both shares are symmetric about half the diameter (V(D − h) = Vfull − V(h)), so the solver
// always works in the lower half, on the filled volume below half or the empty volume above it:
// there V is convex and increasing, and the shares are evaluated without cancellation where
// dV/dh goes to zero at the bottom and top.
#pragma once

#include "pages/fill/fillcalc.h"

#include <cstdint>
#include <string>

class FillVessel
{
public:
    explicit FillVessel(const FillInput &input);

    // A diameter above zero and, for a horizontal vessel, a length of zero or more.
    bool valid() const { return m_valid; }
    double diameterMm() const { return m_diameter; }
    double fullVolumeM3() const { return m_cylinder + m_heads; }

    // The liquid volume (m³) up to that level (mm), the level clamped to [0, D].
    double VolumeAt(double levelMm) const;
    double CoefficientAt(double levelMm) const;

    // The level (mm, in [0, D]) that holds that volume (m³). volumeM3 must lie in [0, mostAccepted()];
    // a volume above full (by no more than the list's rounding to six digits) is the full vessel.
    double LevelFor(double volumeM3) const;
    // True when LevelFor accepts the volume.
    bool Holds(double volumeM3) const;
    // The most an entry may name, as a refusal states it: the full volume with the list's rounding to
    // six digits, times factor (1 for m³, the density for a weight in kg), cut to nine significant
    // digits, so that the bound as printed with nine digits is accepted and anything above it is not.
    double MostAccepted(double factor = 1) const;

private:
    double LowerVolume(double g) const;
    double LowerSlope(double g) const;
    double LowerLevel(double volumeM3) const;

    bool m_valid = false;
    double m_diameter = 0;
    double m_cylinder = 0; // m³
    double m_heads = 0; // m³, both heads (or the sphere)
};

// A gauging table by volume: for k = n, n − 1, …, 1 the volume k · step (m³) with the level that
// holds it, n = the number of whole steps in the full volume. Same columns as the level table:
// level (mm, two decimals), fill coefficient, volume, weight, printed as the level table prints
// them for that vessel kind. Rows are computed on demand, like FillTable's.
class FillVolumeTable
{
public:
    // No table holds more rows than this (the list's and a 32-bit row number's limit).
    static constexpr std::int64_t kMaxRows = 2147483647;

    enum class Status { Ok, NotAVessel, BadStep, TooManyRows };

    FillVolumeTable() = default;
    static FillVolumeTable Make(const FillInput &input, double stepM3);

    Status status() const { return m_status; }
    // The number of rows the step asks for (also when there are too many).
    double wantedRows() const { return m_wanted; }
    std::int64_t rowCount() const { return m_rows; }
    double VolumeOf(std::int64_t index) const;
    FillRow Row(std::int64_t index) const;
    static constexpr int kMaxRowText = FillTable::kMaxRowText;
    char *WriteRow(std::int64_t index, char *out, char separator) const;

private:
    Status m_status = Status::Ok;
    FillVessel m_vessel { FillInput {} };
    bool m_sphere = false;
    double m_step = 0;
    double m_density = 0;
    double m_wanted = 0;
    std::int64_t m_rows = 0;
};
