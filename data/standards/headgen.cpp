// davaro2000 - engineering calculator for process plant design.
#include "data/standards/headgen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr size_t kFtMaxDiameters = 50;

// "JB/T4737-95 椭圆形封头 计算值" in GBK: the side file is read byte for byte in that code page.
constexpr char kFtHeader[] = "JB/T4737-95 \xcd\xd6\xd4\xb2\xd0\xce\xb7\xe2\xcd\xb7 \xbc\xc6\xcb\xe3\xd6\xb5";

std::string Format(const char *format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

double Cylinder(double diameter, double height)
{
    return kHeadPi * diameter * height;
}

double Disc(double diameter)
{
    return kHeadPi / 4.0 * diameter * diameter;
}

std::string Join(const std::vector<std::string> &fields)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += fields[i];
    }
    return line + '\n';
}

bool HasZero(int diameter)
{
    return std::to_string(diameter).find('0') != std::string::npos;
}

std::string FtThicknessLine(int thickness, const std::string &weight)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%-2d %s", thickness, weight.c_str());
    return buffer;
}

} // namespace

double HalfEllipsoidArea(double a, double b)
{
    if (b >= a)
        return 2.0 * kHeadPi * a * a; // the sphere; an oblate head never gets here
    const double e = std::sqrt(1.0 - (b * b) / (a * a));
    return kHeadPi * a * a + kHeadPi * b * b / (2.0 * e) * std::log((1.0 + e) / (1.0 - e));
}

double HalfEllipsoidVolume(double a, double b)
{
    return 2.0 / 3.0 * kHeadPi * a * a * b;
}

double HalfEllipsoidMeanCurvatureIntegral(double a, double b)
{
    // Along the meridian (a cos u, b sin u): ds = w du, the meridian's curvature a b / w^3, the
    // parallel's b / (a w), dA = 2 pi x ds. Smooth and periodic: Simpson converges fast.
    constexpr int kSteps = 2000;
    const double step = kHeadPi / 2.0 / kSteps;
    const auto integrand = [&](double u) {
        const double x = a * std::cos(u);
        const double w = std::sqrt(a * a * std::sin(u) * std::sin(u) + b * b * std::cos(u) * std::cos(u));
        const double meanCurvature = (a * b / (w * w * w) + b / (a * w)) / 2.0;
        return meanCurvature * 2.0 * kHeadPi * x * w;
    };
    double sum = integrand(0.0) + integrand(kHeadPi / 2.0);
    for (int i = 1; i < kSteps; ++i)
        sum += (i % 2 == 1 ? 4.0 : 2.0) * integrand(i * step);
    return sum * step / 3.0;
}

double EhaStraightFlangeMm(double insideDiameterMm)
{
    return insideDiameterMm <= 2000.0 ? 25.0 : 40.0;
}

HeadFigures EhaFigures(double insideDiameterMm)
{
    const double di = insideDiameterMm / 1000.0;
    const double h = EhaStraightFlangeMm(insideDiameterMm) / 1000.0;
    HeadFigures figures;
    figures.straightFlangeMm = h * 1000.0;
    figures.totalDepthMm = insideDiameterMm / 4.0 + figures.straightFlangeMm;
    figures.innerAreaM2 = HalfEllipsoidArea(di / 2.0, di / 4.0) + Cylinder(di, h);
    figures.volumeM3 = HalfEllipsoidVolume(di / 2.0, di / 4.0) + Disc(di) * h;
    return figures;
}

double EhaMassKg(double insideDiameterMm, double thicknessMm)
{
    const double a = insideDiameterMm / 2000.0;
    const double b = insideDiameterMm / 4000.0;
    const double t = thicknessMm / 1000.0;
    const double h = EhaStraightFlangeMm(insideDiameterMm) / 1000.0;
    const double shell = HalfEllipsoidArea(a, b) * t + HalfEllipsoidMeanCurvatureIntegral(a, b) * t * t
        + 2.0 * kHeadPi * t * t * t / 3.0;
    const double flange = (Disc(2.0 * (a + t)) - Disc(2.0 * a)) * h;
    return kSteelDensityKgPerM3 * (shell + flange);
}

bool EhbThicknessFits(double outsideDiameterMm, double thicknessMm)
{
    return thicknessMm < outsideDiameterMm / 8.0;
}

namespace {

// The steel of the dished part of an EHB head: between the outer ellipsoid and its inner parallel.
double EhbCapSteelM3(double a, double b, double t)
{
    return HalfEllipsoidArea(a, b) * t - HalfEllipsoidMeanCurvatureIntegral(a, b) * t * t
        + 2.0 * kHeadPi * t * t * t / 3.0;
}

} // namespace

HeadFigures EhbFigures(double outsideDiameterMm, double thicknessMm)
{
    const double a = outsideDiameterMm / 2000.0;
    const double b = outsideDiameterMm / 4000.0;
    const double t = thicknessMm / 1000.0;
    const double h = kEhbStraightFlangeMm / 1000.0;
    const double area = HalfEllipsoidArea(a, b);
    const double curvature = HalfEllipsoidMeanCurvatureIntegral(a, b);
    HeadFigures figures;
    figures.straightFlangeMm = kEhbStraightFlangeMm;
    figures.totalDepthMm = outsideDiameterMm / 4.0 + kEhbStraightFlangeMm;
    figures.innerAreaM2 = area - 2.0 * curvature * t + 2.0 * kHeadPi * t * t + Cylinder(2.0 * (a - t), h);
    figures.volumeM3 = HalfEllipsoidVolume(a, b) - EhbCapSteelM3(a, b, t) + Disc(2.0 * (a - t)) * h;
    return figures;
}

double EhbMassKg(double outsideDiameterMm, double thicknessMm)
{
    const double a = outsideDiameterMm / 2000.0;
    const double b = outsideDiameterMm / 4000.0;
    const double t = thicknessMm / 1000.0;
    const double h = kEhbStraightFlangeMm / 1000.0;
    const double flange = (Disc(2.0 * a) - Disc(2.0 * (a - t))) * h;
    return kSteelDensityKgPerM3 * (EhbCapSteelM3(a, b, t) + flange);
}

std::vector<int> EhaDiameters()
{
    std::vector<int> diameters;
    for (int d = 300; d < 1000; d += 50)
        diameters.push_back(d);
    for (int d = 1000; d <= 4000; d += 100)
        diameters.push_back(d);
    return diameters;
}

std::vector<int> EhbDiameters()
{
    return { 159, 219, 273, 325, 377, 426 };
}

std::vector<int> HeadThicknesses()
{
    std::vector<int> thicknesses;
    for (int t = 4; t <= 30; t += 2)
        thicknesses.push_back(t);
    return thicknesses;
}

std::string HeadDepthText(double mm)
{
    return Format("%.15g", std::round(mm * 100.0) / 100.0);
}

std::string HeadAreaText(double m2)
{
    return Format("%.4f", m2);
}

std::string EhaVolumeText(double m3)
{
    return Format("%.4f", m3);
}

std::string EhbVolumeText(double m3)
{
    return Format("%.5f", m3);
}

std::string EhaMassText(double kg)
{
    return Format("%.1f", kg);
}

std::string EhbMassText(double kg)
{
    return Format("%.2f", kg);
}

HeadTables BuildHeadTables()
{
    const std::vector<int> eha = EhaDiameters();
    const std::vector<int> ehb = EhbDiameters();
    const std::vector<int> thicknesses = HeadThicknesses();
    // The head page picks the series by the diameter text alone (no "0" in it: EHB).
    for (const int d : eha) {
        if (!HasZero(d))
            throw std::logic_error("EHA diameter " + std::to_string(d) + " would be read as EHB");
    }
    for (const int d : ehb) {
        if (HasZero(d))
            throw std::logic_error("EHB diameter " + std::to_string(d) + " would be read as EHA");
    }

    HeadTables tables;
    tables.eha1Csv = Join({ "公称直径DN", "总深度H", "内表面积A", "容积V" });
    std::vector<std::string> header { "DN" };
    for (const int t : thicknesses)
        header.push_back(std::to_string(t));
    tables.eha2Csv = Join(header);
    for (const int d : eha) {
        const HeadFigures f = EhaFigures(d);
        tables.eha1Csv += Join({ std::to_string(d), HeadDepthText(f.totalDepthMm), HeadAreaText(f.innerAreaM2),
            EhaVolumeText(f.volumeM3) });
        std::vector<std::string> row { std::to_string(d) };
        for (const int t : thicknesses)
            row.push_back(EhaMassText(EhaMassKg(d, t)));
        tables.eha2Csv += Join(row);
    }
    tables.ehbCsv = Join({ "DN", "厚度", "总高度H", "内表面积A", "容积V", "质量" });
    for (const int d : ehb) {
        for (const int t : thicknesses) {
            if (!EhbThicknessFits(d, t))
                continue;
            const HeadFigures f = EhbFigures(d, t);
            tables.ehbCsv += Join({ std::to_string(d), std::to_string(t), HeadDepthText(f.totalDepthMm),
                HeadAreaText(f.innerAreaM2), EhbVolumeText(f.volumeM3), EhbMassText(EhbMassKg(d, t)) });
        }
    }

    // ft.lib: both series in one ascending list (it is the diameter list of both editions), as many
    // as the file may hold.
    std::vector<int> all = eha;
    all.insert(all.end(), ehb.begin(), ehb.end());
    std::sort(all.begin(), all.end());
    if (all.size() > kFtMaxDiameters) {
        tables.leftOutOfFtLib.assign(all.begin() + kFtMaxDiameters, all.end());
        all.resize(kFtMaxDiameters);
    }
    const std::string eol = "\r\n";
    std::string &ft = tables.ftLib;
    ft = std::string(kFtHeader) + eol;
    for (const int d : all) {
        const bool isEhb = std::find(ehb.begin(), ehb.end(), d) != ehb.end();
        ft += "d" + std::to_string(d) + eol;
        const auto flangeBlock = [&](const HeadFigures &f, const std::string &volume) {
            ft += Format("h%.0f", f.straightFlangeMm) + eol;
            ft += volume + eol;
            ft += HeadAreaText(f.innerAreaM2) + eol;
        };
        if (isEhb) {
            // The inner surface of an outside-diameter head changes with the plate: one flange block
            // under each thickness.
            for (const int t : thicknesses) {
                if (!EhbThicknessFits(d, t))
                    continue;
                const HeadFigures f = EhbFigures(d, t);
                ft += FtThicknessLine(t, EhbMassText(EhbMassKg(d, t))) + eol;
                flangeBlock(f, EhbVolumeText(f.volumeM3));
            }
        } else {
            for (const int t : thicknesses)
                ft += FtThicknessLine(t, EhaMassText(EhaMassKg(d, t))) + eol;
            const HeadFigures f = EhaFigures(d);
            flangeBlock(f, EhaVolumeText(f.volumeM3));
        }
        ft += "<-" + eol;
    }
    return tables;
}
