// davaro2000 - engineering calculator for process plant design.
#include "pages/sphere/spherecalc.h"

#include "core/mutation.h"
#include "core/textformat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

DAVARO_CONSTEXPR double kPi = DAVARO_CONSTANT("sphere.pi", 3.141593);

double Radians(double degrees)
{
    return degrees * kPi / 180;
}

// The arc on a sphere of diameter d between two points a chord c apart (asin written as atan, as
// the tables were always computed).
// "₁₂": the digits of n as subscripts.
std::string Subscript(int n)
{
    static const char *const digits[] = { "₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉" };
    std::string text;
    for (char c : std::to_string(n))
        text += digits[c - '0'];
    return text;
}

double Arc(double c, double d)
{
    const double x = c / d;
    return d * std::atan(x / std::sqrt(1 - x * x));
}

// A piece of the angle list read as atof reads it: leading blanks skipped, the number at the start
// taken, the rest ignored, no number at all is 0. Independent of the C locale's decimal point.
// A step giving a chord on the sphere (diameter Ds) and its arc, A = D·arcsin(C/D).
void ChordAndArc(CalcTrace &trace, const std::string &Ds, const char *description, const std::string &chord,
    const std::string &formula, const std::string &substituted, double chordValue, const std::string &arc,
    double arcValue)
{
    const std::string cs = Printf("%.3f", chordValue);
    trace.Add(description, chord + " = " + formula, chord + " = " + substituted, cs, "mm");
    trace.Also(arc + " = D·arcsin(" + chord + "/D)",
        arc + " = " + Ds + "×arcsin(" + TraceOperand(chordValue) + "/" + Ds + ")", Printf("%.3f", arcValue), "mm");
}

double ReadAngle(std::string_view piece)
{
    size_t i = 0;
    while (i < piece.size()
        && (piece[i] == ' ' || piece[i] == '\t' || piece[i] == '\r' || piece[i] == '\n' || piece[i] == '\f'
            || piece[i] == '\v'))
        ++i;
    if (i < piece.size() && piece[i] == '+' && (i + 1 == piece.size() || piece[i + 1] != '-'))
        ++i;
    double value = 0;
    const auto [end, ec] = std::from_chars(piece.data() + i, piece.data() + piece.size(), value);
    if (ec == std::errc::invalid_argument)
        return 0;
    if (ec == std::errc::result_out_of_range) {
        // As strtod answers: 0 for an underflow, HUGE_VAL with the sign for an overflow.
        const std::string_view number = piece.substr(i, static_cast<size_t>(end - (piece.data() + i)));
        const size_t e = number.find_first_of("eE");
        const bool underflow = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        const double sign = !number.empty() && number[0] == '-' ? -1 : 1;
        return underflow ? 0.0 * sign : HUGE_VAL * sign;
    }
    return value;
}

// The pieces between commas, empty ones skipped.
std::vector<std::string_view> SplitAngles(std::string_view text)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos)
            comma = text.size();
        if (comma > start)
            pieces.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return pieces;
}

// m: the belts worked out, cap included. Beyond any list the page can hold, 1000 stands for "too
// many" and -1000 for "none", so that a huge entry neither overflows nor loops.
int BeltsWorked(double belts, int layout)
{
    const double nb = std::trunc(belts);
    if (!(nb <= 1000))
        return 1000;
    const int n = nb < -1000 ? -1000 : static_cast<int>(nb);
    return layout > 0 ? n - 1 : (n + 1) / 2;
}

} // namespace

OrangePeelResult ComputeOrangePeel(const OrangePeelInput &in, CalcTrace *trace)
{
    OrangePeelResult r;
    const std::vector<std::string_view> pieces = SplitAngles(in.angles);
    const int m = BeltsWorked(in.belts, in.layout);
    r.beltsWorked = m;
    r.anglesGiven = static_cast<int>(pieces.size());
    // The cap always needs B(0) and B(1); belt i needs B(i).
    r.anglesNeeded = std::max(m, 1) + 1;
    if (r.anglesGiven > kMaxPetalAngles)
        r.error = AngleListError::TooManyAngles;
    else if (m > kMaxPetalAngles - 1)
        r.error = AngleListError::TooManyBelts;
    else if (r.anglesGiven < r.anglesNeeded)
        r.error = AngleListError::TooFewAngles;
    if (r.error != AngleListError::None)
        return r;

    std::vector<double> alpha;
    for (std::string_view piece : pieces)
        alpha.push_back(Radians(ReadAngle(piece)));

    const double D = in.diameter;
    const double R = D / 2;
    r.volume = D / 1000 * DAVARO_CONSTANT("sphere.pi-sixth", 0.5235988333333333) * (D / 1000) * (D / 1000);

    r.capArc = D * alpha[1];
    r.capChord = D * std::sin(alpha[1]);
    if (alpha[0] != 0) {
        r.hasMiddlePlate = true;
        r.middleArc = D * alpha[0];
        r.middleChord = D * std::sin(alpha[0]);
        const double ratio = std::cos(alpha[1]) / std::cos(alpha[0]);
        r.offsetChord = D * std::sqrt(1 - ratio * ratio);
        r.offsetArc = Arc(r.offsetChord, D);
        const double C = r.capChord;
        r.sideChord = std::sqrt(C * C - r.offsetChord * r.offsetChord);
        // On the cap's boundary circle, whose diameter is C.
        r.sideArc = Arc(r.sideChord, C);
    }

    const double N = in.petalsPerBelt;
    r.equatorArc = kPi * D / N;
    r.equatorChord = std::sin(kPi / N) * D;

    double colatitude = 0;
    double previousX = 0;
    double previousY = 0;
    CalcTrace beltSteps; // after the cap's steps
    for (int i = 1; i <= m; ++i) {
        colatitude += alpha[i];
        const double x = std::sin(colatitude) * r.equatorArc;
        const double y = std::sin(colatitude) * r.equatorChord;
        if (i >= 2) {
            OrangePeelBelt belt;
            belt.index = i;
            belt.arc = R * alpha[i];
            belt.chord = D * std::sin(alpha[i] / 2);
            belt.upperArc = previousX;
            belt.upperChord = previousY;
            belt.diagonalChord = std::sqrt(belt.chord * belt.chord + y * previousY);
            belt.diagonalArc = Arc(belt.diagonalChord, D);
            r.belts.push_back(belt);
            if (trace) {
                // The belt's number as a subscript keeps its symbols apart from the other belts'.
                const std::string is = Printf("%d", i), n = Subscript(i), Ds = TraceInput(D);
                const std::string Bi = TraceOperand(alpha[static_cast<size_t>(i)]), Ns = TraceInput(N);
                const std::string above = TraceOperand(colatitude - alpha[static_cast<size_t>(i)]);
                const std::string arc = Printf("%.3f", belt.arc), chord = Printf("%.3f", belt.chord);
                beltSteps.Add(
                    "第 " + is + " 带弧长", "A" + n + " = D/2·B" + is, "A" + n + " = " + Ds + "/2×" + Bi, arc, "mm");
                beltSteps.Add("第 " + is + " 带弦长", "C" + n + " = D·sin(B" + is + "/2)",
                    "C" + n + " = " + Ds + "×sin(" + Bi + "/2)", chord, "mm");
                beltSteps.Add("第 " + is + " 带上口宽（ΣB 为上一带止的累计夹角）", "RA" + n + " = sin(ΣB)·πD/N",
                    "RA" + n + " = sin(" + above + ")×3.141593×" + Ds + "/" + Ns, Printf("%.3f", belt.upperArc), "mm");
                beltSteps.Also("RC" + n + " = sin(ΣB)·D·sin(π/N)",
                    "RC" + n + " = sin(" + above + ")×" + Ds + "×sin(3.141593/" + Ns + ")",
                    Printf("%.3f", belt.upperChord), "mm");
                beltSteps.Add("第 " + is + " 带下口宽与对角线（RC′" + n + " 为下口宽弦长）",
                    "RC′" + n + " = sin(ΣB + B" + is + ")·D·sin(π/N)",
                    "RC′" + n + " = sin(" + TraceOperand(colatitude) + ")×" + Ds + "×sin(3.141593/" + Ns + ")",
                    Printf("%.3f", y), "mm");
                beltSteps.Also("DC" + n + " = √(C" + n + "² + RC" + n + "·RC′" + n + ")",
                    "DC" + n + " = √(" + TraceOperand(belt.chord) + "² + " + TraceOperand(belt.upperChord) + "×"
                        + TraceOperand(y) + ")",
                    Printf("%.3f", belt.diagonalChord), "mm");
                beltSteps.Also("DA" + n + " = D·arcsin(DC" + n + "/D)",
                    "DA" + n + " = " + Ds + "×arcsin(" + TraceOperand(belt.diagonalChord) + "/" + Ds + ")",
                    Printf("%.3f", belt.diagonalArc), "mm");
            }
        }
        previousX = x;
        previousY = y;
    }
    if (trace) {
        const std::string Ds = TraceInput(D), B1 = TraceOperand(alpha[1]);
        trace->Add(
            "球罐容积", "V = π/6·(D/1000)³", "V = 0.5235988333×(" + Ds + "/1000)³", Printf("%.4f", r.volume), "m³");
        trace->Add(
            "极板（i = 1）弧长，B 为夹角（弧度）", "A = D·B1", "A = " + Ds + "×" + B1, Printf("%.3f", r.capArc), "mm");
        trace->Add("极板（i = 1）弦长", "C = D·sin B1", "C = " + Ds + "×sin " + B1, Printf("%.3f", r.capChord), "mm");
        if (r.hasMiddlePlate) {
            const std::string B0 = TraceOperand(alpha[0]);
            const std::string C = TraceOperand(r.capChord), OC = TraceOperand(r.offsetChord);
            const std::string C1 = TraceOperand(r.sideChord);
            trace->Add("极中板弧长", "A0 = D·B0", "A0 = " + Ds + "×" + B0, Printf("%.3f", r.middleArc), "mm");
            trace->Also("C0 = D·sin B0", "C0 = " + Ds + "×sin " + B0, Printf("%.3f", r.middleChord), "mm");
            trace->Add("极边板偏移弦长", "OC = D·√(1 − (cos B1/cos B0)²)",
                "OC = " + Ds + "×√(1 − (cos " + B1 + "/cos " + B0 + ")²)", Printf("%.3f", r.offsetChord), "mm");
            trace->Also("OA = D·arcsin(OC/D)", "OA = " + Ds + "×arcsin(" + OC + "/" + Ds + ")",
                Printf("%.3f", r.offsetArc), "mm");
            trace->Add("极边板弦长（在直径为 C 的极板边缘圆上）", "C1 = √(C² − OC²)",
                "C1 = √(" + C + "² − " + OC + "²)", Printf("%.3f", r.sideChord), "mm");
            trace->Also(
                "A1 = C·arcsin(C1/C)", "A1 = " + C + "×arcsin(" + C1 + "/" + C + ")", Printf("%.3f", r.sideArc), "mm");
        }
        for (CalcStep &step : beltSteps.steps)
            trace->steps.push_back(std::move(step));
        const std::string Ns = TraceInput(N);
        trace->Add(
            "赤道带瓣宽弧长", "*AB = π·D/N", "*AB = 3.141593×" + Ds + "/" + Ns, Printf("%.3f", r.equatorArc), "mm");
        trace->Add("赤道带瓣宽弦长", "*CB = D·sin(π/N)", "*CB = " + Ds + "×sin(3.141593/" + Ns + ")",
            Printf("%.3f", r.equatorChord), "mm");
    }
    return r;
}

std::string FormatOrangePeelReport(const OrangePeelResult &r)
{
    if (r.error != AngleListError::None)
        return {};
    std::string text = Printf("计算结果:\r\n V=%.4f立方米\r\ni=1\r\n A=%.3f; C=%.3f;", r.volume, r.capArc, r.capChord);
    if (r.hasMiddlePlate) {
        text += Printf("\r\n A1=%.3f, C1=%.3f\r\n A0=%.3f, C0=%.3f\r\n OA=%.3f, OC=%.3f", r.sideArc, r.sideChord,
            r.middleArc, r.middleChord, r.offsetArc, r.offsetChord);
    }
    for (const OrangePeelBelt &b : r.belts) {
        text += Printf("\r\ni=%d\r\n A=%.3f;C=%.3f\r\n RA=%.3f;RC=%.3f\r\n DA=%.3f;DC=%.3f", b.index, b.arc, b.chord,
            b.upperArc, b.upperChord, b.diagonalArc, b.diagonalChord);
    }
    text += Printf("\r\n *AB=%.3f,*CB=%.3f\n<END>\n", r.equatorArc, r.equatorChord);
    return text;
}

std::string AngleListMessage(const OrangePeelResult &r)
{
    switch (r.error) {
    case AngleListError::None:
        break;
    case AngleListError::TooManyAngles:
        return Printf("夹角B最多填8个(B0~B7)，现在有%d个。", r.anglesGiven);
    case AngleListError::TooManyBelts:
        return "带数太多：夹角B最多8个，只够算到第7带(对称布置最多14带，非对称布置最多8带)。";
    case AngleListError::TooFewAngles:
        return Printf("夹角B不够：需要%d个(B0~B%d)，现在有%d个。", r.anglesNeeded, r.anglesNeeded - 1, r.anglesGiven);
    }
    return {};
}

SoccerBallResult ComputeSoccerBall(const SoccerBallInput &in, CalcTrace *trace)
{
    SoccerBallResult r;
    r.mixed = in.scheme == PetalScheme::Mixed;
    const double D = in.diameter;
    const double R = D / 2;
    r.volume = D / 1000 * 0.5235988333333333 * (D / 1000) * (D / 1000);

    const double beta = Radians(r.mixed ? in.stripAngleDeg : 30);
    const double E = kPi - 5 * beta;
    const double u = DAVARO_CONSTANT("sphere.tan-half-beta", std::tan(beta / 2));
    const double w = DAVARO_CONSTANT("sphere.tan-three-half-beta", std::tan(3 * beta / 2));

    // P1 = (y1, x1, z1): corner of the middle strip on the face edge; P2 = (g, g, z2): face corner.
    const double y1 = R * std::sqrt(w * w / (u * u + w * w + 1));
    const double x1 = u * y1 / w;
    const double z1 = y1 / w;
    const double g = R * std::sqrt(w * w / (w * 2 * w + 1));
    const double z2 = g / w;

    r.BA = D * beta / 2;
    r.BC = D * std::sin(beta / 2);
    r.HA = 3 * R * beta;
    r.HC = D * std::sin(1.5 * beta);
    r.C1 = 2 * x1;
    r.A1 = Arc(r.C1, D);
    r.RC1 = 2 * y1;
    r.RA1 = Arc(r.RC1, D);
    r.DC1 = std::sqrt(r.C1 * r.C1 + r.RC1 * r.RC1);
    r.DA1 = Arc(r.DC1, D);
    r.C2 = std::sqrt((y1 - g) * (y1 - g) + (x1 - g) * (x1 - g) + (z1 - z2) * (z1 - z2));
    r.A2 = Arc(r.C2, D);
    r.RC2 = 2 * g;
    r.RA2 = Arc(r.RC2, D);
    r.DC2 = std::sqrt((y1 + g) * (y1 + g) + (x1 - g) * (x1 - g) + (z1 - z2) * (z1 - z2));
    r.DA2 = Arc(r.DC2, D);
    const std::string Ds = TraceInput(D), Rs = TraceOperand(R), bs = TraceOperand(beta);
    if (trace) {
        trace->Add(
            "球罐容积", "V = π/6·(D/1000)³", "V = 0.5235988333×(" + Ds + "/1000)³", Printf("%.3f", r.volume), "m³");
        trace->Add("瓣片夹角（弧度）", "β = β°·π/180",
            "β = " + TraceInput(r.mixed ? in.stripAngleDeg : 30) + "×3.141593/180", bs, "rad");
        trace->Add("带宽弧长", "BA = D·β/2", "BA = " + Ds + "×" + bs + "/2", Printf("%.3f", r.BA), "mm");
        trace->Add("带宽弦长", "BC = D·sin(β/2)", "BC = " + Ds + "×sin(" + bs + "/2)", Printf("%.3f", r.BC), "mm");
        trace->Add("面中心弧长", "HA = 3·R·β", "HA = 3×" + Rs + "×" + bs, Printf("%.3f", r.HA), "mm");
        trace->Add("面中心弦长", "HC = D·sin(1.5β)", "HC = " + Ds + "×sin(1.5×" + bs + ")", Printf("%.3f", r.HC), "mm");
        const std::string us = TraceOperand(u), ws = TraceOperand(w);
        const std::string y1s = TraceOperand(y1), x1s = TraceOperand(x1), z1s = TraceOperand(z1);
        const std::string gs = TraceOperand(g), z2s = TraceOperand(z2);
        trace->Add("辅助量", "u = tan(β/2)", "u = tan(" + bs + "/2)", us);
        trace->Also("w = tan(3β/2)", "w = tan(3×" + bs + "/2)", ws);
        trace->Add("中间板角点坐标", "y1 = R·√(w²/(u² + w² + 1))",
            "y1 = " + Rs + "×√(" + ws + "²/(" + us + "² + " + ws + "² + 1))", y1s, "mm");
        trace->Also("x1 = u·y1/w", "x1 = " + us + "×" + y1s + "/" + ws, x1s, "mm");
        trace->Also("z1 = y1/w", "z1 = " + y1s + "/" + ws, z1s, "mm");
        const std::string C1s = TraceOperand(r.C1), RC1s = TraceOperand(r.RC1);
        ChordAndArc(*trace, Ds, "中间板弦长", "C1", "2·x1", "2×" + x1s, r.C1, "A1", r.A1);
        ChordAndArc(*trace, Ds, "中间板宽弦长", "RC1", "2·y1", "2×" + y1s, r.RC1, "RA1", r.RA1);
        ChordAndArc(*trace, Ds, "中间板对角线弦长", "DC1", "√(C1² + RC1²)", "√(" + C1s + "² + " + RC1s + "²)", r.DC1,
            "DA1", r.DA1);
        trace->Add(
            "面角点坐标", "g = R·√(w²/(2w² + 1))", "g = " + Rs + "×√(" + ws + "²/(2×" + ws + "² + 1))", gs, "mm");
        trace->Also("z2 = g/w", "z2 = " + gs + "/" + ws, z2s, "mm");
        ChordAndArc(*trace, Ds, "侧板弦长", "C2", "√((y1 − g)² + (x1 − g)² + (z1 − z2)²)",
            "√((" + y1s + " − " + gs + ")² + (" + x1s + " − " + gs + ")² + (" + z1s + " − " + z2s + ")²)", r.C2, "A2",
            r.A2);
        ChordAndArc(*trace, Ds, "侧板宽弦长", "RC2", "2·g", "2×" + gs, r.RC2, "RA2", r.RA2);
        ChordAndArc(*trace, Ds, "侧板对角线弦长", "DC2", "√((y1 + g)² + (x1 − g)² + (z1 − z2)²)",
            "√((" + y1s + " + " + gs + ")² + (" + x1s + " − " + gs + ")² + (" + z1s + " − " + z2s + ")²)", r.DC2, "DA2",
            r.DA2);
    }
    if (!r.mixed)
        return r;

    // P3 = (h, h, z3): edge of the cap on the diagonal meridian, at colatitude 5β/2.
    const double c = std::cos(5 * beta / 2);
    const double h = R * std::sqrt((1 - c * c) / 2);
    const double z3 = R * c;
    r.C3 = std::sqrt((g - h) * (g - h) + (g - h) * (g - h) + (z2 - z3) * (z2 - z3));
    r.A3 = Arc(r.C3, D);
    r.RA3 = std::sin(2.5 * beta) * (kPi * D) / 4;
    r.RC3 = std::sqrt(4 * h * h);
    r.DC3 = std::sqrt((g + h) * (g + h) + (g - h) * (g - h) + (z2 - z3) * (z2 - z3));
    r.DA3 = Arc(r.DC3, D);

    const double N = in.equatorPetals;
    r.RA = R * E;
    r.RC = D * std::sin(E / 2);
    r.A = std::sin(2.5 * beta) * (kPi * D) / N;
    r.C = std::sin(kPi / N) * (std::sin(2.5 * beta) * D);
    r.OA = kPi * D / N;
    r.OC = std::sin(kPi / N) * D;
    r.DC = std::sqrt(r.C * r.C + r.RC * r.RC);
    r.DA = Arc(r.DC, D);
    if (trace) {
        const std::string Ns = TraceInput(N), Es = TraceOperand(E);
        const std::string gs = TraceOperand(g), z2s = TraceOperand(z2), hs = TraceOperand(h), z3s = TraceOperand(z3);
        trace->Add("过渡板角点（余纬度 5β/2）", "h = R·√((1 − cos²(5β/2))/2)",
            "h = " + Rs + "×√((1 − cos²(2.5×" + bs + "))/2)", hs, "mm");
        trace->Also("z3 = R·cos(5β/2)", "z3 = " + Rs + "×cos(2.5×" + bs + ")", z3s, "mm");
        ChordAndArc(*trace, Ds, "过渡板弦长", "C3", "√(2(g − h)² + (z2 − z3)²)",
            "√(2×(" + gs + " − " + hs + ")² + (" + z2s + " − " + z3s + ")²)", r.C3, "A3", r.A3);
        trace->Add("过渡板宽", "RA3 = sin(2.5β)·πD/4", "RA3 = sin(2.5×" + bs + ")×3.141593×" + Ds + "/4",
            Printf("%.3f", r.RA3), "mm");
        trace->Also("RC3 = 2h", "RC3 = 2×" + hs, Printf("%.3f", r.RC3), "mm");
        ChordAndArc(*trace, Ds, "过渡板对角线弦长", "DC3", "√((g + h)² + (g − h)² + (z2 − z3)²)",
            "√((" + gs + " + " + hs + ")² + (" + gs + " − " + hs + ")² + (" + z2s + " − " + z3s + ")²)", r.DC3, "DA3",
            r.DA3);
        trace->Add("赤道带夹角", "E = π − 5β", "E = 3.141593 − 5×" + bs, Es, "rad");
        trace->Add("赤道带瓣长", "RA = R·E", "RA = " + Rs + "×" + Es, Printf("%.3f", r.RA), "mm");
        trace->Also("RC = D·sin(E/2)", "RC = " + Ds + "×sin(" + Es + "/2)", Printf("%.3f", r.RC), "mm");
        trace->Add("赤道带瓣上口宽", "A = sin(2.5β)·πD/N", "A = sin(2.5×" + bs + ")×3.141593×" + Ds + "/" + Ns,
            Printf("%.3f", r.A), "mm");
        trace->Also("C = sin(π/N)·sin(2.5β)·D", "C = sin(3.141593/" + Ns + ")×sin(2.5×" + bs + ")×" + Ds,
            Printf("%.3f", r.C), "mm");
        trace->Add("赤道处瓣宽", "OA = πD/N", "OA = 3.141593×" + Ds + "/" + Ns, Printf("%.3f", r.OA), "mm");
        trace->Also("OC = D·sin(π/N)", "OC = " + Ds + "×sin(3.141593/" + Ns + ")", Printf("%.3f", r.OC), "mm");
        ChordAndArc(*trace, Ds, "赤道带瓣对角线", "DC", "√(C² + RC²)",
            "√(" + TraceOperand(r.C) + "² + " + TraceOperand(r.RC) + "²)", r.DC, "DA", r.DA);
    }
    return r;
}

std::string FormatSoccerBallReport(const SoccerBallResult &r)
{
    std::string text = Printf("计算结果:\r\n V=%.3f 立方米\r\n BA=%.3f BC=%.3f HA=%.3f HC=%.3f\r\n A1=%.3f C1=%.3f "
                              "RA1=%.3f RC1=%.3f\r\n DA1=%.3f DC1=%.3f\r\n A2=%.3f C2=%.3f RA2=%.3f RC2=%.3f\r\n "
                              "DA2=%.3f DC2=%.3f",
        r.volume, r.BA, r.BC, r.HA, r.HC, r.A1, r.C1, r.RA1, r.RC1, r.DA1, r.DC1, r.A2, r.C2, r.RA2, r.RC2, r.DA2,
        r.DC2);
    if (!r.mixed)
        return text + "\r\n<END>\r\n";
    text += Printf("\r\n A3=%.3f C3=%.3f RA3=%.3f RC3=%.3f\r\n DA3=%.3f DC3=%.3f\r\n A=%.3f C=%.3f RA=%.3f "
                   "RC=%.3f\r\n DA=%.3f DC=%.3f OA=%.3f OC=%.3f\r\n<END>\r\n",
        r.A3, r.C3, r.RA3, r.RC3, r.DA3, r.DC3, r.A, r.C, r.RA, r.RC, r.DA, r.DC, r.OA, r.OC);
    return text;
}
