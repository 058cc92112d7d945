// davaro2000 - engineering calculator for process plant design.
// The elliptical head tables (EHA1, EHA2, EHB of the standards database) and the side file ft.lib,
// computed from the geometry of the standard 2:1 elliptical head: no published table was at hand,
// so every figure comes from these formulas.
//
// EHA heads are sized by the inside diameter Di: the inner surface is a half ellipsoid with semi-axes
// a = Di/2 and b = Di/4 on a straight flange of height h (25 mm up to Di 2000, 40 mm above). EHB
// heads are sized by the outside diameter Do: the outer surface is that ellipsoid (a = Do/2,
// b = Do/4) on a 25 mm flange. The plate has one thickness t everywhere: its other face is the
// surface parallel to the ellipsoid at distance t, outside (EHA) or inside (EHB). (Growing both
// semi-axes by t instead would thin the knuckle and understate the dished part's steel by 3.4 %.)
#pragma once

#include <string>
#include <vector>

inline constexpr double kSteelDensityKgPerM3 = 7850.0;
inline constexpr double kHeadPi = 3.14159265358979323846;

// Surface and volume of the half ellipsoid of revolution with equatorial semi-axis a and polar
// semi-axis b (b <= a), in the units of a and b.
double HalfEllipsoidArea(double a, double b);
double HalfEllipsoidVolume(double a, double b);
// The integral of the mean curvature over that surface (units of a). With it Steiner's formula gives
// the space between the surface and its parallel at distance t: A t + M t^2 + 2 pi t^3 / 3 outside,
// A t - M t^2 + 2 pi t^3 / 3 inside (the half ellipsoid's total curvature is 2 pi).
double HalfEllipsoidMeanCurvatureIntegral(double a, double b);

double EhaStraightFlangeMm(double insideDiameterMm);
inline constexpr double kEhbStraightFlangeMm = 25.0;

struct HeadFigures
{
    double straightFlangeMm = 0;
    double totalDepthMm = 0; // inner depth for EHA, outer height for EHB, flange included
    double innerAreaM2 = 0; // the half ellipsoid and the flange's inner cylinder
    double volumeM3 = 0; // the space inside the head, flange included
};

HeadFigures EhaFigures(double insideDiameterMm);
double EhaMassKg(double insideDiameterMm, double thicknessMm);
// The inner surface of an EHB head depends on the plate. It exists only while the plate is thinner
// than the smallest radius of curvature of the outer surface, Do/8 at the knuckle: a thicker plate
// cannot be formed to it.
bool EhbThicknessFits(double outsideDiameterMm, double thicknessMm);
HeadFigures EhbFigures(double outsideDiameterMm, double thicknessMm);
double EhbMassKg(double outsideDiameterMm, double thicknessMm);

// The series tabulated: their diameters in mm, ascending, and the plate thicknesses (EHB: those that
// fit the diameter).
std::vector<int> EhaDiameters();
std::vector<int> EhbDiameters();
std::vector<int> HeadThicknesses();

// The texts as shipped: the three tables as UTF-8 CSV (header row first, LF line ends) and ft.lib
// as GBK bytes with CR LF line ends.
struct HeadTables
{
    std::string eha1Csv;
    std::string eha2Csv;
    std::string ehbCsv;
    std::string ftLib;
    // Diameters of the series that ft.lib had no room for (it holds at most 50).
    std::vector<int> leftOutOfFtLib;
};

HeadTables BuildHeadTables();

// The number texts of the tables.
std::string HeadDepthText(double mm); // shortest form: 275, 112.5, 64.75
std::string HeadAreaText(double m2); // %.4f
std::string EhaVolumeText(double m3); // %.4f
std::string EhbVolumeText(double m3); // %.5f: the small EHB heads hold less than a litre
std::string EhaMassText(double kg); // %.1f
std::string EhbMassText(double kg); // %.2f
