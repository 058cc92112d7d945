// davaro2000 - engineering calculator for process plant design.
// The elliptical head generator: the published DN 1000 figures, the closed forms against a numerical
// integration of the head's meridian, and ft.lib in the layout the head page reads.
#include "data/standards/headgen.h"
#include "tests/common/testenv.h"

#include <QStringDecoder>
#include <QTest>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

double Simpson(const std::function<double(double)> &f, double from, double to, int steps = 20000)
{
    const double h = (to - from) / steps;
    double sum = f(from) + f(to);
    for (int i = 1; i < steps; ++i)
        sum += (i % 2 == 1 ? 4.0 : 2.0) * f(from + i * h);
    return sum * h / 3.0;
}

// The meridian of the half ellipsoid (a, b) moved along its normal by offset (outward > 0), as a
// curve (x(u), y(u)) from the equator (u = 0) to the pole (u = pi/2), with its derivatives.
struct Meridian
{
    double a, b, offset;
    double w(double u) const
    {
        return std::sqrt(a * a * std::sin(u) * std::sin(u) + b * b * std::cos(u) * std::cos(u));
    }
    double x(double u) const { return (a + offset * b / w(u)) * std::cos(u); }
    double y(double u) const { return (b + offset * a / w(u)) * std::sin(u); }
    double dx(double u) const { return (x(u + 1e-6) - x(u - 1e-6)) / 2e-6; }
    double dy(double u) const { return (y(u + 1e-6) - y(u - 1e-6)) / 2e-6; }
};

// Surface and enclosed volume of the cap swept by the meridian, by quadrature.
double CapArea(const Meridian &m)
{
    return Simpson([&](double u) { return 2.0 * kHeadPi * m.x(u) * std::hypot(m.dx(u), m.dy(u)); }, 0.0, kHeadPi / 2);
}

double CapVolume(const Meridian &m)
{
    return Simpson([&](double u) { return kHeadPi * m.x(u) * m.x(u) * m.dy(u); }, 0.0, kHeadPi / 2);
}

std::vector<std::string> Lines(const std::string &bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string Token(const std::string &line, size_t index)
{
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start)
            tokens.push_back(line.substr(start, i - start));
    }
    return index < tokens.size() ? tokens[index] : tokens.empty() ? std::string() : tokens.back();
}

} // namespace

class TestHeadGen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    void init() { FailOnAnyWarning(); }

    void publishedDn1000()
    {
        const HeadFigures f = EhaFigures(1000);
        QCOMPARE(HeadDepthText(f.totalDepthMm), std::string("275"));
        QCOMPARE(HeadAreaText(f.innerAreaM2), std::string("1.1625"));
        QCOMPARE(EhaVolumeText(f.volumeM3), std::string("0.1505"));
        const std::string eha1 = BuildHeadTables().eha1Csv;
        QVERIFY(eha1.find("\n1000,275,1.1625,0.1505\n") != std::string::npos);
    }

    void ehaAgainstIntegration_data()
    {
        QTest::addColumn<double>("diameter");
        QTest::addColumn<double>("thickness");
        QTest::newRow("DN300 t4") << 300.0 << 4.0;
        QTest::newRow("DN1000 t12") << 1000.0 << 12.0;
        QTest::newRow("DN2100 t30 (40 mm flange)") << 2100.0 << 30.0;
        QTest::newRow("DN4000 t4") << 4000.0 << 4.0;
    }
    void ehaAgainstIntegration()
    {
        QFETCH(double, diameter);
        QFETCH(double, thickness);
        const double a = diameter / 2000.0, b = diameter / 4000.0, t = thickness / 1000.0;
        const double h = EhaStraightFlangeMm(diameter) / 1000.0;
        const Meridian inner { a, b, 0.0 };
        const Meridian outer { a, b, t };
        const HeadFigures f = EhaFigures(diameter);
        DAVARO_COMPARE_NEAR(f.innerAreaM2, CapArea(inner) + kHeadPi * 2 * a * h, 1e-9);
        DAVARO_COMPARE_NEAR(f.volumeM3, CapVolume(inner) + kHeadPi * a * a * h, 1e-9);
        DAVARO_COMPARE_NEAR(f.totalDepthMm, diameter / 4.0 + h * 1000.0, 1e-9);
        // The plate: between the inner surface and its parallel at distance t, and the flange's ring.
        const double steel = CapVolume(outer) - CapVolume(inner) + kHeadPi * ((a + t) * (a + t) - a * a) * h;
        DAVARO_COMPARE_NEAR(EhaMassKg(diameter, thickness), kSteelDensityKgPerM3 * steel, 1e-6);
    }

    void ehbAgainstIntegration_data()
    {
        QTest::addColumn<double>("diameter");
        QTest::addColumn<double>("thickness");
        QTest::newRow("159 t4") << 159.0 << 4.0;
        QTest::newRow("159 t18") << 159.0 << 18.0;
        QTest::newRow("426 t30") << 426.0 << 30.0;
    }
    void ehbAgainstIntegration()
    {
        QFETCH(double, diameter);
        QFETCH(double, thickness);
        const double a = diameter / 2000.0, b = diameter / 4000.0, t = thickness / 1000.0, h = 0.025;
        const Meridian outer { a, b, 0.0 };
        const Meridian inner { a, b, -t };
        const HeadFigures f = EhbFigures(diameter, thickness);
        DAVARO_COMPARE_NEAR(f.totalDepthMm, diameter / 4.0 + 25.0, 1e-9);
        DAVARO_COMPARE_NEAR(f.innerAreaM2, CapArea(inner) + kHeadPi * 2 * (a - t) * h, 1e-9);
        DAVARO_COMPARE_NEAR(f.volumeM3, CapVolume(inner) + kHeadPi * (a - t) * (a - t) * h, 1e-9);
        const double steel = CapVolume(outer) - CapVolume(inner) + kHeadPi * (a * a - (a - t) * (a - t)) * h;
        DAVARO_COMPARE_NEAR(EhbMassKg(diameter, thickness), kSteelDensityKgPerM3 * steel, 1e-6);
    }

    // A plate thicker than the knuckle's radius (Do/8) cannot be formed to the outer surface.
    void ehbThicknessesFitTheDiameter()
    {
        const std::string ehb = BuildHeadTables().ehbCsv;
        QVERIFY(ehb.find("\n159,18,") != std::string::npos);
        QVERIFY(ehb.find("\n159,20,") == std::string::npos);
        QVERIFY(ehb.find("\n219,26,") != std::string::npos);
        QVERIFY(ehb.find("\n219,28,") == std::string::npos);
        QVERIFY(ehb.find("\n273,30,") != std::string::npos);
    }

    // Every line as the head page's reader takes it: header, sections, limits, and the values equal
    // to the tables'.
    void ftLibLayout()
    {
        const HeadTables tables = BuildHeadTables();
        const std::vector<std::string> lines = Lines(tables.ftLib);
        QVERIFY(tables.ftLib.size() > 2 && tables.ftLib.substr(tables.ftLib.size() - 2) == "\r\n");
        QVERIFY(lines.at(0).size() <= 43);
        QStringDecoder gbk("GBK");
        if (gbk.isValid())
            QCOMPARE(
                gbk.decode(QByteArray::fromStdString(lines.at(0))), QStringLiteral("JB/T4737-95 椭圆形封头 计算值"));

        std::vector<int> diameters;
        size_t i = 1;
        while (i < lines.size()) {
            const std::string &dline = lines[i];
            QVERIFY2(dline.size() >= 2 && dline[0] == 'd' && dline.size() <= 10, dline.c_str());
            const int d = std::stoi(dline.substr(1));
            QVERIFY(diameters.empty() || d > diameters.back());
            diameters.push_back(d);
            const bool ehb = dline.find('0') == std::string::npos;
            size_t end = i + 1;
            while (end < lines.size() && lines[end].rfind("<-", 0) != 0)
                ++end;
            QVERIFY2(end < lines.size(), "every section has its end line");
            QVERIFY(end - i <= 60);
            int thicknessLines = 0;
            for (size_t k = i + 1; k < end; ++k) {
                const std::string &line = lines[k];
                QVERIFY2(line.size() <= 11 && !line.empty() && line[0] != 'd', line.c_str());
                if (line[0] == 'h') {
                    k += 2;
                    QVERIFY(k < end);
                    continue;
                }
                ++thicknessLines;
                const std::string thickness = line.substr(0, 2);
                const int t = std::stoi(thickness);
                size_t f = k + 1;
                while (f < end && lines[f][0] != 'h')
                    ++f;
                QVERIFY2(f + 2 < end, "a flange block below every thickness line");
                const std::string weight = Token(line, 1);
                if (ehb) {
                    const HeadFigures fig = EhbFigures(d, t);
                    QCOMPARE(weight, EhbMassText(EhbMassKg(d, t)));
                    QCOMPARE(lines[f + 1], EhbVolumeText(fig.volumeM3));
                    QCOMPARE(lines[f + 2], HeadAreaText(fig.innerAreaM2));
                } else {
                    const HeadFigures fig = EhaFigures(d);
                    QCOMPARE(weight, EhaMassText(EhaMassKg(d, t)));
                    QCOMPARE(lines[f], std::string(d <= 2000 ? "h25" : "h40"));
                    QCOMPARE(lines[f + 1], EhaVolumeText(fig.volumeM3));
                    QCOMPARE(lines[f + 2], HeadAreaText(fig.innerAreaM2));
                }
            }
            QVERIFY(thicknessLines > 0 && thicknessLines <= 40);
            i = end + 1;
        }
        QVERIFY(diameters.size() >= 6 && diameters.size() <= 50);
        QCOMPARE(diameters.front(), 159);
        // The list is full: what did not fit is said.
        QCOMPARE(diameters.size() + tables.leftOutOfFtLib.size(), EhaDiameters().size() + EhbDiameters().size());
        QCOMPARE(tables.leftOutOfFtLib, std::vector<int> { 4000 });

        // DN 1000, 4 mm: the thickness entry is "4 " and the values are EHA's.
        const std::string ft = tables.ftLib;
        const size_t section = ft.find("\r\nd1000\r\n");
        QVERIFY(section != std::string::npos);
        const std::string first = "4  " + EhaMassText(EhaMassKg(1000, 4)) + "\r\n";
        QCOMPARE(ft.substr(section + 9, first.size()), first);
        QVERIFY(ft.find("h25\r\n0.1505\r\n1.1625\r\n<-", section) != std::string::npos);
    }
};

QTEST_GUILESS_MAIN(TestHeadGen)
#include "test_headgen.moc"
