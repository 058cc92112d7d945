// davaro2000 - engineering calculator for process plant design.
#include "pages/roof/roofcalc.h"

#include "core/textformat.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141593;
constexpr double kTwoPi = 6.283186;
constexpr double kSteelDensity = 7850; // kg/m³

// Twelve times the moment of inertia per unit width of plate and ribs about the section's centroid.
double SectionInertia12(double te, double h, double b, int spacing, double e)
{
    const double k = (b * h / te) / spacing + 1;
    return (std::pow(te, 3) / 12 + (h * b / spacing) * (h * h / 3 + h * te / 2 + te * te / 4) - k * te * e * e) * 12;
}

} // namespace

RibCentroids ComputeRibCentroids(const RoofStiffenerInput &r)
{
    const double te = r.effectiveThickness;
    const double h1 = r.latitudinalHeight;
    const double b1 = r.latitudinalThickness;
    const double h2 = r.meridionalHeight;
    const double b2 = r.meridionalThickness;
    RibCentroids c;
    c.latitudinal = ((b1 * h1) * (h1 + te) / 2) / (r.latitudinalSpacing * te + b1 * h1);
    c.meridional = ((b2 * h2) * (h2 + te) / 2) / (r.meridionalSpacing * te + b2 * h2);
    return c;
}

TankRoofResult ComputeTankRoof(const TankRoofInput &in, const RoofStiffenerInput &ribs, bool stiffenerCheck)
{
    const double Rn = in.domeRadius;
    const double D = in.tankDiameter;
    const double D2 = in.holeDiameter;
    const double a = in.edgeGap;
    const int n = in.plates;
    const double t = in.thickness;
    const double s = in.overlap;

    TankRoofResult r;
    const double theta1 = std::asin(((D - 2 * a) / 2) / Rn);
    const double theta2 = std::asin((D2 / 2) / Rn);
    r.developedLength = (theta1 - theta2) * Rn;
    r.bigArc = (D - 2 * a) * kPi / n + s;
    r.smallArc = kPi * D2 / n + s;
    r.bigRadius = std::tan(theta1) * Rn;
    r.smallRadius = std::tan(theta2) * Rn;
    // 2n as an integer, widened so that no plate count overflows it.
    const double twoN = static_cast<double>(2LL * n);
    r.bigChord = std::sin(((D - 2 * a) * kPi + n * s) / (twoN * r.bigRadius)) * 2 * r.bigRadius;
    r.smallChord = std::sin((kPi * D2 + n * s) / (twoN * r.smallRadius)) * 2 * r.smallRadius;
    r.roofHeight = (1 - std::cos(theta1)) * Rn + t;

    const double phi = theta1 * 180 / kPi;
    double fraction = std::modf(phi, &r.edgeDegrees);
    fraction = std::modf(60 * fraction, &r.edgeMinutes);
    std::modf(60 * fraction, &r.edgeSeconds);

    const double thetaC = (D2 / 2 + s) / (Rn + t);
    const double hc = (1 - std::cos(thetaC)) * Rn;
    const double centreArea = (Rn + t) * kTwoPi * hc;
    r.centrePlateWeight = centreArea * t * kSteelDensity * 1e-9;

    const double plateArea = (r.bigArc * r.bigRadius - r.smallArc * r.smallRadius) * 0.5;
    r.plateWeight = plateArea * t * kSteelDensity * 1e-9;
    r.platesWeight = n * r.plateWeight;
    r.roofWeight = n * r.plateWeight + r.centrePlateWeight;

    r.stiffenerCheck = stiffenerCheck;
    if (!stiffenerCheck)
        return r;
    const double te = ribs.effectiveThickness;
    r.e1 = ribs.latitudinalCentroid;
    r.e2 = ribs.meridionalCentroid;
    r.designLoad = (r.roofWeight * 1.15) / ((D * D * kPi) / 4) * 1000000 + 1200;
    const double J1
        = SectionInertia12(te, ribs.latitudinalHeight, ribs.latitudinalThickness, ribs.latitudinalSpacing, r.e1);
    const double J2
        = SectionInertia12(te, ribs.meridionalHeight, ribs.meridionalThickness, ribs.meridionalSpacing, r.e2);
    const double tm = std::pow((2 * std::pow(te, 3) + J1 + J2) / 4, 0.3333333333333333);
    r.allowableLoad = std::pow(te / tm, 0.5) * (std::pow(tm / Rn, 2.0) * ribs.elasticModulusMPa * 0.1) * 1000000;
    return r;
}

std::string FormatTankRoofReport(const TankRoofResult &r)
{
    std::string text = Printf("计算结果：\r\n 展开长度L1=%.1fmm;\r\n 大头弧长AB=%.1fmm;\r\n 小头弧长CD=%.1fmm;\r\n "
                              "大头展开半径R1=%.1fmm;\r\n 小头展开半径R2=%.1fmm;\r\n 大头弦长L2=%.1fmm;\r\n "
                              "小头弦长L3=%.1fmm\r\n 罐顶高度H=%.fmm\r\n 顶板夹角φo=%g度%g分%g秒;\r\n "
                              "单重W=%.1fKg; 总重%.1fKg\r\n 中心顶板重m=%.1fKg;\r\n 罐顶总重：Wo=%.1f\r\n",
        r.developedLength, r.bigArc, r.smallArc, r.bigRadius, r.smallRadius, r.bigChord, r.smallChord, r.roofHeight,
        r.edgeDegrees, r.edgeMinutes, r.edgeSeconds, r.plateWeight, r.platesWeight, r.centrePlateWeight, r.roofWeight);
    if (r.stiffenerCheck) {
        text += Printf(" 筋与顶板的组合截面形心到顶板中面的距离ei:\r\n 纬向：e1=%.1f  经向：e2=%.1f 设计载荷 "
                       "P=%.1fPa;\r\n 许用载荷[P]=%.1fPa",
            r.e1, r.e2, r.designLoad, r.allowableLoad);
    }
    return text;
}
