// davaro2000 - engineering calculator for process plant design.
// Gauging tables of the fill coefficient page: for each liquid level from the top down to one level
// step, the fill coefficient, the liquid volume (m³) and the liquid weight (kg) of a horizontal vessel
// with two elliptical (2:1) or hemispherical heads, or of a spherical tank.
//
// A table can hold millions of rows (a large diameter at a step of 1 mm), so FillTable computes any
// row on its own, on demand: the list on the page and davaro-calc never hold more than the rows they
// show or write. BuildHorizontalFillTable and BuildSphereFillTable return every row at once.
#pragma once

#include "core/calctrace.h"

#include <cstdint>
#include <string>
#include <vector>

// The inputs of a gauging table, with the values the page and davaro-calc start from.
struct FillInput
{
    enum Vessel { Horizontal = 0, Sphere = 1 };
    int vessel = Horizontal;
    int diameterMm = 2600; // D, inside diameter of the shell or the sphere
    int lengthMm = 8630; // L, shell plus straight flanges; horizontal only
    double densityKgPerM3 = 870.0;
    int stepMm = 10; // level step, 1 to 1000
    bool elliptical = true; // 2:1 elliptical heads, else hemispherical; horizontal only
    double volumeStepM3 = 1.0; // the step of a table by volume
};

// The texts of one row, as the list shows them.
struct FillRow
{
    std::string level; // mm, "%d"
    std::string coefficient; // liquid volume over the full volume
    std::string volume; // m³
    std::string weight; // kg

    bool operator==(const FillRow &) const = default;
};

class FillTable
{
public:
    // The empty table (no rows).
    FillTable() = default;

    // The volumes and the formulas of a row go into trace when one is given.
    static FillTable Horizontal(
        int diameterMm, int lengthMm, double densityKgPerM3, int stepMm, bool elliptical, CalcTrace *trace = nullptr);
    static FillTable Sphere(int diameterMm, double densityKgPerM3, int stepMm, CalcTrace *trace = nullptr);

    // diameter / step, truncated toward zero; 0 when the step is 0 or the quotient is not positive.
    // Can reach 2^31 (diameter -2^31, step -1), hence 64 bits.
    std::int64_t rowCount() const { return m_rows; }

    // Row 0 is the top level (rowCount * step), the last row the level of one step.
    // index must lie in [0, rowCount).
    FillRow Row(std::int64_t index) const;

    // The same four texts, separated by separator, written to out (at least kMaxRowText bytes);
    // returns the end. For writing long tables without a string per text.
    static constexpr int kMaxRowText = 4 * 352 + 3;
    char *WriteRow(std::int64_t index, char *out, char separator) const;

private:
    struct Numbers
    {
        int level = 0;
        double coefficient = 0;
        double volume = 0;
        double weight = 0;
    };
    Numbers Compute(std::int64_t index) const;
    char *WriteText(int column, const Numbers &numbers, char *out) const;

    enum class Kind { None, Horizontal, Sphere };
    // The rows of a table of that kind; no rows leave it empty (Kind::None).
    static FillTable Start(Kind kind, int diameterMm, double densityKgPerM3, int stepMm);

    Kind m_kind = Kind::None;
    std::int64_t m_rows = 0;
    int m_diameter = 0;
    int m_step = 0;
    double m_density = 0;
    // Horizontal vessel: the cylinder's and both heads' volumes (m³).
    double m_cylinder = 0;
    double m_heads = 0;
    // Sphere: radius (mm) and full volume (m³).
    double m_radius = 0;
    double m_full = 0;
};

// The table of those inputs (FillTable::Horizontal or FillTable::Sphere).
FillTable MakeFillTable(const FillInput &input, CalcTrace *trace = nullptr);

// The number of rows of a table of that diameter and step (see FillTable::rowCount).
std::int64_t FillRowCount(int diameterMm, int stepMm);

// Every row of the table, top level first.
std::vector<FillRow> BuildHorizontalFillTable(
    int diameterMm, int lengthMm, double densityKgPerM3, int stepMm, bool elliptical);
std::vector<FillRow> BuildSphereFillTable(int diameterMm, double densityKgPerM3, int stepMm);

// Six significant digits. The decimal exponent E of the value (before rounding) chooses the form:
// for -1 <= E <= 5 fixed notation with 5 - E decimals, else d.ddddde±ddd; trailing zeros after the
// decimal point go, the point stays ("100.", "5.e-002", "12.5"); six integer digits show no point.
std::string FormatSig6(double value);
