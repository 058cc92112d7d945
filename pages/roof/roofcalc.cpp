// davaro2000 - engineering calculator for process plant design.
#include "pages/roof/roofcalc.h"

#include "core/mutation.h"
#include "core/textformat.h"

#include <cmath>

namespace {

DAVARO_CONSTEXPR double kPi = DAVARO_CONSTANT("roof.pi", 3.141593);
DAVARO_CONSTEXPR double kTwoPi = DAVARO_CONSTANT("roof.two-pi", 6.283186);
DAVARO_CONSTEXPR double kSteelDensity = DAVARO_CONSTANT("roof.density", 7850); // kg/m³

// Twelve times the moment of inertia per unit width of plate and ribs about the section's centroid.
double SectionInertia12(double te, double h, double b, int spacing, double e)
{
    const double k = (b * h / te) / spacing + 1;
    return (std::pow(te, 3) / 12 + (h * b / spacing) * (h * h / 3 + h * te / 2 + te * te / 4) - k * te * e * e) * 12;
}

} // namespace

RibCentroids ComputeRibCentroids(const RoofStiffenerInput &r, CalcTrace *trace)
{
    const double te = r.effectiveThickness;
    const double h1 = r.latitudinalHeight;
    const double b1 = r.latitudinalThickness;
    const double h2 = r.meridionalHeight;
    const double b2 = r.meridionalThickness;
    RibCentroids c;
    c.latitudinal = ((b1 * h1) * (h1 + te) / 2) / (r.latitudinalSpacing * te + b1 * h1);
    c.meridional = ((b2 * h2) * (h2 + te) / 2) / (r.meridionalSpacing * te + b2 * h2);
    if (trace) {
        const std::string tes = TraceInput(te);
        trace->Add("纬向肋与顶板组合截面形心到顶板中面的距离", "e1 = b1·h1·(h1 + te)/2/(a₁·te + b1·h1)",
            "e1 = " + TraceInput(b1) + "×" + TraceInput(h1) + "×(" + TraceInput(h1) + " + " + tes + ")/2/("
                + TraceInput(r.latitudinalSpacing) + "×" + tes + " + " + TraceInput(b1) + "×" + TraceInput(h1) + ")",
            Printf("%.1f", c.latitudinal), "mm");
        trace->Add("经向肋与顶板组合截面形心到顶板中面的距离", "e2 = b2·h2·(h2 + te)/2/(a₂·te + b2·h2)",
            "e2 = " + TraceInput(b2) + "×" + TraceInput(h2) + "×(" + TraceInput(h2) + " + " + tes + ")/2/("
                + TraceInput(r.meridionalSpacing) + "×" + tes + " + " + TraceInput(b2) + "×" + TraceInput(h2) + ")",
            Printf("%.1f", c.meridional), "mm");
    }
    return c;
}

TankRoofResult ComputeTankRoof(
    const TankRoofInput &in, const RoofStiffenerInput &ribs, bool stiffenerCheck, CalcTrace *trace)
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

    if (trace) {
        const std::string Rns = TraceInput(Rn), Ds = TraceInput(D), D2s = TraceInput(D2), as = TraceInput(a),
                          ns = TraceInput(n), ts = TraceInput(t), ss = TraceInput(s), th1 = TraceValue(theta1),
                          th2 = TraceValue(theta2), R1s = TraceValue(r.bigRadius), R2s = TraceValue(r.smallRadius);
        trace->Add("罐顶边缘处的球心角", "θ1 = arcsin((D − 2a)/2/Rn)",
            "θ1 = arcsin((" + Ds + " − 2×" + as + ")/2/" + Rns + ")", th1, "rad");
        trace->Add(
            "中心孔边缘处的球心角", "θ2 = arcsin(D2/2/Rn)", "θ2 = arcsin(" + D2s + "/2/" + Rns + ")", th2, "rad");
        trace->Add("展开长度", "L1 = (θ1 − θ2)·Rn", "L1 = (" + th1 + " − " + th2 + ")×" + Rns,
            Printf("%.1f", r.developedLength), "mm");
        trace->Add("大头弧长（含叠加量）", "AB = (D − 2a)·π/n + s",
            "AB = (" + Ds + " − 2×" + as + ")×3.141593/" + ns + " + " + ss, Printf("%.1f", r.bigArc), "mm");
        trace->Add("小头弧长（含叠加量）", "CD = π·D2/n + s", "CD = 3.141593×" + D2s + "/" + ns + " + " + ss,
            Printf("%.1f", r.smallArc), "mm");
        trace->Add("大头展开半径", "R1 = tan θ1·Rn", "R1 = tan " + th1 + "×" + Rns, Printf("%.1f", r.bigRadius), "mm");
        trace->Add(
            "小头展开半径", "R2 = tan θ2·Rn", "R2 = tan " + th2 + "×" + Rns, Printf("%.1f", r.smallRadius), "mm");
        trace->Add("大头弦长", "L2 = 2·R1·sin(((D − 2a)·π + n·s)/(2n·R1))",
            "L2 = 2×" + R1s + "×sin(((" + Ds + " − 2×" + as + ")×3.141593 + " + ns + "×" + ss + ")/(2×" + ns + "×" + R1s
                + "))",
            Printf("%.1f", r.bigChord), "mm");
        trace->Add("小头弦长", "L3 = 2·R2·sin((π·D2 + n·s)/(2n·R2))",
            "L3 = 2×" + R2s + "×sin((3.141593×" + D2s + " + " + ns + "×" + ss + ")/(2×" + ns + "×" + R2s + "))",
            Printf("%.1f", r.smallChord), "mm");
        trace->Add("罐顶高度", "H = (1 − cos θ1)·Rn + t", "H = (1 − cos " + th1 + ")×" + Rns + " + " + ts,
            Printf("%.f", r.roofHeight), "mm");
        trace->Add("顶板夹角（度分秒，舍去不足一秒）", "φo = θ1·180/π", "φo = " + th1 + "×180/3.141593",
            Printf("%g度%g分%g秒", r.edgeDegrees, r.edgeMinutes, r.edgeSeconds));
        trace->Add("单块顶板重（钢密度 7850 kg/m³）", "W = (AB·R1 − CD·R2)/2·t·7850·10⁻⁹",
            "W = (" + Printf("%.1f", r.bigArc) + "×" + R1s + " − " + Printf("%.1f", r.smallArc) + "×" + R2s + ")/2×"
                + ts + "×7850×10⁻⁹",
            Printf("%.1f", r.plateWeight), "kg");
        trace->Add("顶板总重", "Wn = n·W", "Wn = " + ns + "×" + TraceOperand(r.plateWeight),
            Printf("%.1f", r.platesWeight), "kg");
        trace->Add("中心顶板重", "m = 2π·(Rn + t)·(1 − cos((D2/2 + s)/(Rn + t)))·Rn·t·7850·10⁻⁹",
            "m = 6.283186×(" + Rns + " + " + ts + ")×(1 − cos((" + D2s + "/2 + " + ss + ")/(" + Rns + " + " + ts
                + ")))×" + Rns + "×" + ts + "×7850×10⁻⁹",
            Printf("%.1f", r.centrePlateWeight), "kg");
        trace->Add("罐顶总重", "Wo = n·W + m",
            "Wo = " + ns + "×" + TraceOperand(r.plateWeight) + " + " + TraceOperand(r.centrePlateWeight),
            Printf("%.1f", r.roofWeight), "kg");
    }

    r.stiffenerCheck = stiffenerCheck;
    if (!stiffenerCheck)
        return r;
    const double te = ribs.effectiveThickness;
    r.e1 = ribs.latitudinalCentroid;
    r.e2 = ribs.meridionalCentroid;
    r.designLoad = (r.roofWeight * DAVARO_CONSTANT("roof.load-factor", 1.15)) / ((D * D * kPi) / 4) * 1000000
        + DAVARO_CONSTANT("roof.live-load", 1200);
    const double J1
        = SectionInertia12(te, ribs.latitudinalHeight, ribs.latitudinalThickness, ribs.latitudinalSpacing, r.e1);
    const double J2
        = SectionInertia12(te, ribs.meridionalHeight, ribs.meridionalThickness, ribs.meridionalSpacing, r.e2);
    const double tm
        = std::pow((2 * std::pow(te, 3) + J1 + J2) / 4, DAVARO_CONSTANT("roof.cube-root", 0.3333333333333333));
    r.allowableLoad = std::pow(te / tm, 0.5)
        * (std::pow(tm / Rn, 2.0) * ribs.elasticModulusMPa * DAVARO_CONSTANT("roof.buckling-factor", 0.1)) * 1000000;
    if (trace) {
        const std::string tes = TraceInput(te), J1s = TraceValue(J1), J2s = TraceValue(J2), tms = TraceValue(tm);
        // J1, J2 and tm as later steps take them, with the digits their results need.
        const std::string J1o = TraceOperand(J1), J2o = TraceOperand(J2), tmo = TraceOperand(tm);
        trace->Add("设计载荷（罐顶自重的 1.15 倍加 1200 Pa）", "P = 1.15·Wo/(π·D²/4)·10⁶ + 1200",
            "P = 1.15×" + TraceOperand(r.roofWeight) + "/(3.141593×" + TraceInput(D) + "²/4)×10⁶ + 1200",
            Printf("%.1f", r.designLoad), "Pa");
        const auto inertia = [&](double h, double b, int S, double e) {
            const std::string hs = TraceInput(h), bs = TraceInput(b), Ss = TraceInput(S), es = TraceValue(e);
            return tes + "³ + 12×(" + hs + "×" + bs + "/" + Ss + ")×(" + hs + "²/3 + " + hs + "×" + tes + "/2 + " + tes
                + "²/4) − 12×(" + bs + "×" + hs + "/" + tes + "/" + Ss + " + 1)×" + tes + "×" + es + "²";
        };
        trace->Add("纬向组合截面的折算惯性矩（×12）",
            "J1 = te³ + 12·(h1·b1/a₁)·(h1²/3 + h1·te/2 + te²/4) − 12·(b1·h1/te/a₁ + 1)·te·e1²",
            "J1 = " + inertia(ribs.latitudinalHeight, ribs.latitudinalThickness, ribs.latitudinalSpacing, r.e1), J1s,
            "mm³");
        trace->Add("经向组合截面的折算惯性矩（×12）",
            "J2 = te³ + 12·(h2·b2/a₂)·(h2²/3 + h2·te/2 + te²/4) − 12·(b2·h2/te/a₂ + 1)·te·e2²",
            "J2 = " + inertia(ribs.meridionalHeight, ribs.meridionalThickness, ribs.meridionalSpacing, r.e2), J2s,
            "mm³");
        trace->Add("折算厚度", "tm = ((2te³ + J1 + J2)/4)^(1/3)",
            "tm = ((2×" + tes + "³ + " + J1o + " + " + J2o + ")/4)^(1/3)", tms, "mm");
        trace->Add("许用载荷", "[P] = √(te/tm)·(tm/Rn)²·E·0.1·10⁶",
            "[P] = √(" + tes + "/" + tmo + ")×(" + tmo + "/" + TraceInput(Rn) + ")²×"
                + TraceInput(ribs.elasticModulusMPa) + "×0.1×10⁶",
            Printf("%.1f", r.allowableLoad), "Pa");
    }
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
