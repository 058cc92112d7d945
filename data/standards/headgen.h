// davaro2000 - engineering calculator for process plant design.
// The elliptical head tables (EHA1, EHA2, EHB of the standards database) and the side file ft.lib,
// computed from the geometry of the standard 2:1 elliptical head: no published table was at hand,
// so every figure comes from these formulas.
//
// EHA heads are sized by the inside diameter Di: the inner surface is a half ellipsoid with semi-axes
// a = Di/2 and b = Di/4 on a straight flange of height h (25 mm up to Di 2000, 40 mm above). EHB
// heads are sized by the outside diameter Do: the outer surface is that ellipsoid (a = Do/2,
// b = Do/4) on a 25 mm flange. A plate of thickness t is taken as the gap between the ellipsoid and
// the one with both semi-axes t larger (EHA) or smaller (EHB).
#pragma once

#include <string>
#include <vector>

inline constexpr double kSteelDensityKgPerM3 = 7850.0;
inline constexpr double kHeadPi = 3.14159265358979323846;

// Surface and volume of the half ellipsoid of revolution with equatorial semi-axis a and polar
// semi-axis b (b <= a), in the units of a and b.
double HalfEllipsoidArea(double a, double b);
double HalfEllipsoidVolume(double a, double b);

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
// The inner surface of an EHB head depends on the plate: semi-axes Do/2 - t and Do/4 - t.
HeadFigures EhbFigures(double outsideDiameterMm, double thicknessMm);
double EhbMassKg(double outsideDiameterMm, double thicknessMm);

// The series tabulated: their diameters in mm, ascending, and the plate thicknesses offered.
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
