// davaro2000 - engineering calculator for process plant design.
// The parts calculators: worked examples as the boxes show them, checks against independent forms
// (handbook weight per metre, integrated cone, the hoop stress equation) and the size tables.
#include "pages/parts/partscalc.h"
#include "tests/common/testenv.h"

#include <QTest>
#include <cmath>

namespace {

// Checks the parts calculators for pipes, reducers, sections and wall thickness, and the text
// parsing and size tables they rest on. Most tests are pairs: the _data slot fills a table and
// QTest runs the slot of the same name once per row. The calculator tests compare the formatted
// text with the expected one and then, where a second form exists, the unrounded number with a
// value worked out here by another route. Sections are addressed by their position in the lists,
// so the tests also pin the order of those lists.
QString Q(const std::string &text)
{
    return QString::fromStdString(text);
}

// Simpson's rule over [a, b] with n (even) intervals.
template <typename F> double Integrate(F f, double a, double b, int n = 2000)
{
    // Simpson's weights run 1, 4, 2, 4, ..., 4, 1, which needs an even n; an odd one would give a
    // wrong sum without any error. The rule is exact for cubics and below, so the cone's linear
    // and quadratic integrands leave only rounding error.
    const double h = (b - a) / n;
    double sum = f(a) + f(b);
    // The two ends are already in the sum with weight 1, so the loop covers the inner points only.
    for (int i = 1; i < n; ++i)
        sum += f(a + i * h) * (i % 2 ? 4 : 2);
    return sum * h / 3;
}

} // namespace

class TestPartsCalc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    void init() { FailOnAnyWarning(); }

    void pipe_data()
    {
        // Lengths are in millimetres here; the results come back in kilograms and cubic metres.
        QTest::addColumn<double>("D");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("L");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("volume");
        // 0.0246615 x 41 x 4 = 4.04 kg for one metre, and a bore radius of 0.0185 m gives 0.001075
        // m3, shown as 0.001.
        QTest::newRow("opening 45x4") << 45.0 << 4.0 << 1000.0 << "4.04"
                                      << "0.001";
        QTest::newRow("480x11 6 m") << 480.0 << 11.0 << 6000.0 << "763.37"
                                    << "0.988";
        // Both results are zero, so the relative part of the tolerances in pipe() vanishes and
        // their small absolute terms carry the comparison.
        QTest::newRow("zero diameter") << 0.0 << 0.0 << 1000.0 << "0.00"
                                       << "0.000";
        // D = 2t leaves no bore: the volume is zero while the weight is that of a solid bar,
        // 0.0246615 x 10 x 10 = 2.47.
        QTest::newRow("bore closed") << 20.0 << 10.0 << 1000.0 << "2.47"
                                     << "0.000";
    }

    void pipe()
    {
        QFETCH(double, D);
        QFETCH(double, t);
        QFETCH(double, L);
        QFETCH(QString, weight);
        QFETCH(QString, volume);
        const PipeResult r = ComputePipe(D, t, L);
        const WeightVolumeTexts texts = FormatPipeResult(r);
        QCOMPARE(Q(texts.weight), weight);
        QCOMPARE(Q(texts.volume), volume);
        // Handbook weight of steel pipe, 0.02466 (D - t) t kg per metre, and the bore's pi r2 L;
        // the stored 3.1416 keeps both within a few millionths.
        DAVARO_COMPARE_NEAR(r.weightKg, 0.0246615 * (D - t) * t * L / 1000, 1e-5 * std::fabs(r.weightKg) + 1e-12);
        // A pi of 3.1416 is 2.3 millionths too large, which the relative 1e-5 admits. Dividing by
        // 2000 turns the bore diameter in millimetres into a radius in metres.
        DAVARO_COMPARE_NEAR(r.volumeM3, M_PI * std::pow((D - 2 * t) / 2000, 2) * L / 1000, 1e-5 * r.volumeM3 + 1e-15);
    }

    void reducer_data()
    {
        QTest::addColumn<double>("D1");
        QTest::addColumn<double>("D2");
        QTest::addColumn<double>("Lr");
        QTest::addColumn<double>("tr");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<QString>("volume");
        QTest::newRow("defaults") << 300.0 << 200.0 << 300.0 << 4.0 << "7.50"
                                  << "0.01";
        QTest::newRow("1000 to 500") << 1000.0 << 500.0 << 800.0 << 8.0 << "124.02"
                                     << "0.37";
        // With equal diameters the cone is a cylinder: pi x 0.4 x 1 x 0.005 x 7850 = 49.32 kg.
        QTest::newRow("straight") << 400.0 << 400.0 << 1000.0 << 5.0 << "49.32"
                                  << "0.13";
        // With no length the slant is the difference of the radii, 0.1 m, so the weight stays that
        // of a flat ring: 2 pi x 0.15 x 0.1 x 0.01 x 7850 = 7.40 kg. The volume is zero.
        QTest::newRow("flat ring") << 400.0 << 200.0 << 0.0 << 10.0 << "7.40"
                                   << "0.00";
    }

    void reducer()
    {
        QFETCH(double, D1);
        QFETCH(double, D2);
        QFETCH(double, Lr);
        QFETCH(double, tr);
        QFETCH(QString, weight);
        QFETCH(QString, volume);
        const ReducerResult r = ComputeReducer(D1, D2, Lr, tr);
        const WeightVolumeTexts texts = FormatReducerResult(r);
        QCOMPARE(Q(texts.weight), weight);
        QCOMPARE(Q(texts.volume), volume);
        // The cone integrated along its axis (volume) and along its slant (surface times thickness
        // times 7850 kg/m3).
        const double R1 = D1 / 2000, R2 = D2 / 2000, h = Lr / 1000;
        // s is the fraction of the way from the D1 end to the D2 end, 0 to 1, so each integrand
        // below carries the full length it stands for: h for the volume, the slant for the
        // surface.
        const auto radius = [&](double s) { return R1 + (R2 - R1) * s; };
        // The surface has to follow the slant and not the axis. For the defaults that is
        // hypot(0.05, 0.3) = 0.3041 m against 0.3 m.
        const double slant = std::hypot(R1 - R2, h);
        const double volumeM3 = Integrate([&](double s) { return M_PI * radius(s) * radius(s) * h; }, 0, 1);
        const double areaM2 = Integrate([&](double s) { return 2 * M_PI * radius(s) * slant; }, 0, 1);
        DAVARO_COMPARE_NEAR(r.volumeM3, volumeM3, 1e-6 * volumeM3 + 1e-15);
        // Ten times tighter than the pipe check: a pi of 3.1416 would fail here. The tolerance has
        // no absolute term, so a row with zero weight would need one.
        DAVARO_COMPARE_NEAR(r.weightKg, areaM2 * tr / 1000 * 7850, 1e-6 * r.weightKg);
    }

    void sectionWeight_data()
    {
        // Cast to SectionKind in the test, so the numbers depend on the enumerators' order: 0
        // angle, 1 channel, 2 elbow, 3 flat bar, 4 round bar.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("Ls");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<double>("handbookKgPerM"); // published weight, 0 where none applies
        QTest::newRow("angle 50x5") << 0 << 6 << 1000 << "∠50x5"
                                    << "3.77" << 0.0;
        // A weight below 5 g rounds to 0.00.
        QTest::newRow("angle 25x3, 1 mm") << 0 << 0 << 1 << "∠25x3"
                                          << "0.00" << 0.0;
        // The last angle of the list: 29.391 kg/m x 12 m = 352.69.
        QTest::newRow("angle 160x12") << 0 << 37 << 12000 << "∠160x12"
                                      << "352.69" << 0.0;
        QTest::newRow("channel row 12, 6 m") << 1 << 11 << 6000 << "[ 200x73x7"
                                             << "135.78" << 0.0;
        QTest::newRow("channel row 1") << 1 << 0 << 1000 << "[ 50x37x4.5"
                                       << "5.44" << 0.0;
        QTest::newRow("channel row 19") << 1 << 18 << 1000 << "[ 280x82x7.5"
                                        << "31.42" << 0.0;
        QTest::newRow("channel row 24, 6 m") << 1 << 23 << 6000 << "[ 320x92x12"
                                             << "289.68" << 0.0;
        QTest::newRow("elbow DN100") << 2 << 6 << 1000 << "Φ100x4"
                                     << "1.71" << 0.0;
        // Elbows are weighed by the piece: length 0 gives the same 1.71 as length 1000 in the row
        // above.
        QTest::newRow("elbow DN100 any length") << 2 << 6 << 0 << "Φ100x4"
                                                << "1.71" << 0.0;
        QTest::newRow("elbow DN300") << 2 << 11 << 1000 << "Φ300x9"
                                     << "33.00" << 0.0;
        // 40 x 4 = 160 mm2, times 0.00785 is 1.256 kg/m, and 2.5 m of it weigh 3.14 kg.
        QTest::newRow("flat 40x4, 2.5 m") << 3 << 7 << 2500 << "□40x4"
                                          << "3.14" << 1.256;
        QTest::newRow("flat 60x6") << 3 << 10 << 1000 << "□60x6"
                                   << "2.83" << 2.826;
        QTest::newRow("round 20") << 4 << 7 << 1000 << "φ20"
                                  << "2.47" << 2.47;
        // The computed 22.195 kg/m lies only just within the 0.005 allowed around the rounded
        // 22.2.
        QTest::newRow("round 60") << 4 << 19 << 1000 << "φ60"
                                  << "22.20" << 22.2;
        // The length is not clamped: its sign carries through to the weight.
        QTest::newRow("round 6, negative length") << 4 << 0 << -1000 << "φ6"
                                                  << "-0.22" << 0.0;
    }

    void sectionWeight()
    {
        QFETCH(int, kind);
        QFETCH(int, index);
        QFETCH(int, Ls);
        QFETCH(QString, entry);
        QFETCH(QString, weight);
        QFETCH(double, handbookKgPerM);
        const auto family = static_cast<SectionKind>(kind);
        // Comparing the name first ties the index to the intended entry, so a shifted list shows
        // up as a wrong name rather than a wrong weight.
        QCOMPARE(Q(SectionNames(family).at(size_t(index))), entry);
        const double w = ComputeSectionWeight(family, index, entry.toStdString(), Ls);
        QCOMPARE(Q(FormatSectionWeight(w)), weight);
        // The guard also keeps the row with length 0 away from the division by Ls.
        if (handbookKgPerM > 0)
            DAVARO_COMPARE_NEAR(w / Ls * 1000, handbookKgPerM, 0.005);
    }

    void sectionIndexOutsideTable()
    {
        // 38 and, for elbows, 12 are one past the last entry, and -1 lies before the first. The
        // answer is NaN, which cannot be mistaken for a weight as a zero could.
        QVERIFY(std::isnan(ComputeSectionWeight(SectionKind::EqualAngle, 38, "", 1000)));
        QVERIFY(std::isnan(ComputeSectionWeight(SectionKind::Channel, -1, "", 1000)));
        QVERIFY(std::isnan(ComputeSectionWeight(SectionKind::Elbow, 12, "", 1000)));
    }

    void channelTable_data()
    {
        QTest::addColumn<int>("row"); // as numbered in the list, from 1
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("kgPerM");
        const struct
        {
            const char *name;
            double w;
        } rows[] = { { "[ 50x37x4.5", 5.44 }, { "[ 63x40x4.8", 6.63 }, { "[ 80x43x5", 8.04 }, { "[ 100x48x5.3", 10.0 },
            { "[ 120x53x5.5", 12.37 }, { "[ 140x58x6", 14.53 }, { "[ 140x60x8", 16.73 }, { "[ 160x63x6.5", 17.23 },
            { "[ 160x65x8.5", 19.74 }, { "[ 180x68x7", 20.17 }, { "[ 180x70x9", 22.99 }, { "[ 200x73x7", 22.63 },
            { "[ 200x75x9", 25.77 }, { "[ 220x77x7", 24.99 }, { "[ 220x79x9", 28.45 }, { "[ 250x78x7", 27.47 },
            { "[ 250x80x9", 31.39 }, { "[ 250x82x11", 35.0 }, { "[ 280x82x7.5", 31.42 }, { "[ 280x84x9.5", 35.81 },
            { "[ 280x86x11.5", 40.21 }, { "[ 320x88x8", 38.22 }, { "[ 320x90x10", 43.25 }, { "[ 320x92x12", 48.28 } };
        int row = 1;
        for (const auto &r : rows) {
            // The row number is both the test's tag and the data, so a failure names the position
            // in the list counted from 1.
            QTest::addRow("row %d", row) << row << QString::fromUtf8(r.name) << r.w;
            ++row;
        }
    }

    void channelTable()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(double, kgPerM);
        // The sizes are checked before the entries: a shorter list then fails as a comparison
        // instead of an exception from at(), and a longer one is noticed too.
        QCOMPARE(SectionNames(SectionKind::Channel).size(), size_t(24));
        QCOMPARE(SectionWeights(SectionKind::Channel).size(), size_t(24));
        QCOMPARE(Q(SectionNames(SectionKind::Channel).at(size_t(row - 1))), name);
        QCOMPARE(SectionWeights(SectionKind::Channel).at(size_t(row - 1)), kgPerM);
    }

    // The 280 and 320 channels against their published section areas (cm2) times 0.785 kg/m per
    // cm2 of steel, and heavier with each thicker web of the same height: the old table broke both.
    void channelWeightsFollowTheirSections_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("areaCm2");
        // 40.02 x 0.785 = 31.416 against the table's 31.42, inside the 0.02 allowed.
        QTest::newRow("280x82x7.5") << 18 << 40.02;
        QTest::newRow("280x84x9.5") << 19 << 45.62;
        QTest::newRow("280x86x11.5") << 20 << 51.22;
        QTest::newRow("320x88x8") << 21 << 48.70;
        QTest::newRow("320x90x10") << 22 << 55.10;
        QTest::newRow("320x92x12") << 23 << 61.50;
    }

    void channelWeightsFollowTheirSections()
    {
        QFETCH(int, index);
        QFETCH(double, areaCm2);
        const std::vector<double> &w = SectionWeights(SectionKind::Channel);
        DAVARO_COMPARE_NEAR(w.at(size_t(index)), areaCm2 * 0.785, 0.02);
        const std::string &name = SectionNames(SectionKind::Channel).at(size_t(index));
        // The rows start at index 18, so index - 1 always names an entry.
        const std::string &before = SectionNames(SectionKind::Channel).at(size_t(index - 1));
        // substr(2) skips the bracket and the blank, and LeadingNumber stops at the first x, which
        // leaves the height. The first channel of a height is not compared with the last of the
        // one below, because it may be lighter: 280x82x7.5 has 31.42 kg/m and 250x82x11 has 35.0.
        if (LeadingNumber(name.substr(2)) == LeadingNumber(before.substr(2)))
            QVERIFY2(w.at(size_t(index)) > w.at(size_t(index - 1)), name.c_str());
    }

    // Every equal angle's weight per metre against its section area, from the dimensions GB/T 706
    // gives it (leg b, thickness d, inner radius r of its leg width, toe radius d/3):
    // A = d(2b − d) + (1 − π/4)(r² − 2(d/3)²), times 7.85 g/cm³. The list's figures are within half a
    // unit of their last digit of it, and of an area itself rounded in its last digit.
    void angleWeightsFollowTheirSections_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("d");
        QTest::addColumn<double>("r");
        // The rows must stand in the order of the angle list, since their position becomes the
        // index.
        const struct
        {
            int b, d;
        } rows[] = { { 25, 3 }, { 25, 4 }, { 40, 3 }, { 40, 4 }, { 50, 3 }, { 50, 4 }, { 50, 5 }, { 63, 4 }, { 63, 5 },
            { 63, 6 }, { 70, 4 }, { 70, 5 }, { 70, 6 }, { 70, 7 }, { 75, 5 }, { 75, 6 }, { 75, 7 }, { 75, 8 },
            { 75, 10 }, { 80, 5 }, { 80, 6 }, { 80, 7 }, { 80, 8 }, { 90, 6 }, { 90, 7 }, { 90, 10 }, { 100, 6 },
            { 100, 7 }, { 100, 8 }, { 100, 10 }, { 100, 12 }, { 125, 8 }, { 125, 10 }, { 125, 12 }, { 140, 10 },
            { 140, 12 }, { 160, 10 }, { 160, 12 } };
        // The radius follows the leg width alone, whatever the thickness. The default branch
        // serves the 160 leg, so a new leg width needs its own case or it silently takes 16.
        const auto innerRadius = [](int b) {
            switch (b) {
            case 25:
                return 3.5;
            case 40:
                return 5.0;
            case 50:
                return 5.5;
            case 63:
                return 7.0;
            case 70:
                return 8.0;
            case 75:
            case 80:
                return 9.0;
            case 90:
                return 10.0;
            case 100:
                return 12.0;
            case 125:
            case 140:
                return 14.0;
            default:
                return 16.0;
            }
        };
        int index = 0;
        for (const auto &row : rows) {
            QTest::addRow("%dx%d", row.b, row.d) << index << row.b << row.d << innerRadius(row.b);
            ++index;
        }
    }

    void angleWeightsFollowTheirSections()
    {
        QFETCH(int, index);
        QFETCH(int, b);
        QFETCH(int, d);
        QFETCH(double, r);
        // Fails at once if the rows above and the list disagree on what stands at this index.
        QCOMPARE(Q(SectionNames(SectionKind::EqualAngle).at(size_t(index))), QStringLiteral("∠%1x%2").arg(b).arg(d));
        const double toe = d / 3.0;
        // For 50x5 with r = 5.5: 5 x 95 = 475, plus 0.2146 x (30.25 - 2 x 1.667²) = 5.30, gives
        // 480.30 mm2.
        const double area = d * (2.0 * b - d) + (1 - M_PI / 4) * (r * r - 2 * toe * toe);
        // One square millimetre over one metre is 1e-6 m3, which at 7850 kg/m3 weighs 0.00785 kg.
        // The 480.30 mm2 of 50x5 thus give 3.770 kg/m.
        const double w = area * 7.85e-3;
        // The list the page has always carried, kept: 9.02 and 12.25 where the sections give 9.030 and
        // 12.276.
        QEXPECT_FAIL("75x8", "the list's 9.02 kg/m departs from its section's 9.030", Abort);
        // The first argument must match the tag built in the _data slot, so the expectation
        // touches that row alone. Should the list's figure ever come within the tolerance, QTest
        // reports an unexpected pass, which counts as a failure, and the line has to go.
        QEXPECT_FAIL("100x8", "the list's 12.25 kg/m departs from its section's 12.276", Abort);
        DAVARO_COMPARE_NEAR(SectionWeights(SectionKind::EqualAngle).at(size_t(index)), w, 0.00055);
    }

    // The flat and round bars of every size of the lists: b·δ and π/4·d² (π as 3.141593) times the
    // steel's 7850 kg/m³, to the last bit.
    void barsAtTheSteelDensity_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("index");
        // The rows come from the lists themselves, so a bar size added there is tested without a
        // change here.
        for (const SectionKind kind : { SectionKind::FlatBar, SectionKind::RoundBar }) {
            const std::vector<std::string> &names = SectionNames(kind);
            for (size_t i = 0; i < names.size(); ++i)
                QTest::newRow(names[i].c_str()) << static_cast<int>(kind) << static_cast<int>(i);
        }
    }

    void barsAtTheSteelDensity()
    {
        QFETCH(int, kind);
        QFETCH(int, index);
        const auto family = static_cast<SectionKind>(kind);
        // Drops the leading symbol, which is a single QChar although it takes several bytes in the
        // UTF-8 text.
        const QString name = Q(SectionNames(family).at(size_t(index))).mid(1);
        double area = 0;
        if (family == SectionKind::FlatBar) {
            const QStringList sides = name.split(QLatin1Char('x'));
            // sides[1] below needs two parts; a name without its x stops here.
            QCOMPARE(sides.size(), 2);
            area = sides[0].toDouble() * sides[1].toDouble();
        } else {
            const double d = name.toDouble();
            QVERIFY(d > 0);
            // The same six-decimal pi as the calculator's: M_PI differs from it by 1.1e-7 in
            // relative terms, far beyond the 1e-9 allowed below.
            area = 3.141593 / 4 * d * d;
        }
        // A length of 1000000 mm is 1000 m, so the weight is area x 1e-6 x 1000 x 7850, the area x
        // 7850 x 1e-3 of the next line. A 40x4 flat comes to 1256 kg.
        const double weight = ComputeSectionWeight(family, index, SectionNames(family).at(size_t(index)), 1000000);
        DAVARO_COMPARE_NEAR(weight, area * 7850 * 1e-3, 1e-9 * weight);
    }

    void sectionLists()
    {
        // Callers pick sizes by position, so the counts and the sampled entries catch an insertion
        // or removal that would shift the rest.
        QCOMPARE(SectionNames(SectionKind::EqualAngle).size(), size_t(38));
        QCOMPARE(SectionWeights(SectionKind::EqualAngle).size(), size_t(38));
        QCOMPARE(Q(SectionNames(SectionKind::EqualAngle).front()), QStringLiteral("∠25x3"));
        QCOMPARE(SectionWeights(SectionKind::EqualAngle).back(), 29.391);
        QCOMPARE(SectionNames(SectionKind::Elbow).size(), size_t(12));
        QCOMPARE(Q(SectionNames(SectionKind::Elbow).front()), QStringLiteral("Φ25x3"));
        QCOMPARE(Q(SectionNames(SectionKind::Elbow).at(7)), QStringLiteral("Φ125x4.5"));
        QCOMPARE(SectionNames(SectionKind::FlatBar).size(), size_t(11));
        // Flat bars have no stored weights, so an index into this vector would be out of range.
        QVERIFY(SectionWeights(SectionKind::FlatBar).empty());
        QCOMPARE(SectionNames(SectionKind::RoundBar).size(), size_t(20));
        QCOMPARE(Q(SectionNames(SectionKind::RoundBar).at(16)), QStringLiteral("φ45"));
        QCOMPARE(PipeNames().size(), size_t(18));
        QCOMPARE(Q(PipeNames().at(5)), QStringLiteral("Φ45x4"));
        QCOMPARE(Q(PipeNames().back()), QStringLiteral("Φ480x11"));
        QCOMPARE(Materials().size(), size_t(9));
        QCOMPARE(Q(Materials().at(4).name), QStringLiteral("16MnR"));
        QCOMPARE(Q(FormatStress(Materials().at(4).allowableStressMpa)), QStringLiteral("170"));
    }

    void wallThickness_data()
    {
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("phi");
        QTest::addColumn<double>("sigma");
        QTest::addColumn<double>("D");
        QTest::addColumn<double>("t");
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QString>("head");
        // With Di = 1000 - 20 = 980 the shell is 1.6 x 980 / (2 x 170 x 0.85 - 1.6) = 1568 / 287.4
        // = 5.456. The head subtracts only half the pressure: 1568 / 288.2 = 5.441.
        QTest::newRow("1.6 MPa, 1000x10") << 1.6 << 0.85 << 170.0 << 1000.0 << 10.0 << "5.456"
                                          << "5.441";
        // Without pressure the numerator is zero, and so are both thicknesses.
        QTest::newRow("opening values") << 0.0 << 1.0 << 113.0 << 45.0 << 4.0 << "0.000"
                                        << "0.000";
        QTest::newRow("2.5 MPa, 2000x16") << 2.5 << 1.0 << 133.0 << 2000.0 << 16.0 << "18.672"
                                          << "18.584";
        // Division by zero is not caught: printf's own texts.
        QTest::newRow("zero over zero") << 0.0 << 0.0 << 0.0 << 45.0 << 4.0 << "-nan"
                                        << "-nan";
        // 2 x 1 x 1 - 2 = 0 makes the shell 74 / 0, while the head still divides by 2 - 1 = 1 and
        // gives 74.
        QTest::newRow("shell divisor zero") << 2.0 << 1.0 << 1.0 << 45.0 << 4.0 << "inf"
                                            << "74.000";
    }

    void wallThickness()
    {
        QFETCH(double, p);
        QFETCH(double, phi);
        QFETCH(double, sigma);
        QFETCH(double, D);
        QFETCH(double, t);
        QFETCH(QString, shell);
        QFETCH(QString, head);
        const WallThicknessResult r = ComputeWallThickness(p, phi, sigma, D, t);
        const WallThicknessTexts texts = FormatWallThicknessResult(r);
        QCOMPARE(Q(texts.shell), shell);
        QCOMPARE(Q(texts.head), head);
        // Hoop stress on the mean diameter of the thickness found equals the allowed one.
        if (p > 0 && std::isfinite(r.shellMm)) {
            // The stress equation solved for the thickness is the shell formula, so putting the
            // unrounded result back must return sigma x phi. In the first row 1.6 x (980 + 5.4558)
            // / (2 x 5.4558) = 144.5 = 170 x 0.85. Zero pressure is left out because it would give
            // 0 / 0, and an infinite thickness because it cannot be put back.
            const double Di = D - 2 * t;
            DAVARO_COMPARE_NEAR(p * (Di + r.shellMm) / (2 * r.shellMm), sigma * phi, 1e-9 * sigma);
        }
    }

    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << "170" << 170.0;
        QTest::newRow("blanks before") << "  1.6" << 1.6;
        QTest::newRow("unit after") << "1.6MPa" << 1.6;
        QTest::newRow("negative") << "-0.5" << -0.5;
        QTest::newRow("point first") << ".85" << 0.85;
        // The exponent belongs to the number, and the x after it ends the reading.
        QTest::newRow("exponent") << "1e2x" << 100.0;
        // An e without digits is left unread, so the 5 before it still counts.
        QTest::newRow("exponent without digits") << "5e" << 5.0;
        // Text without a number gives 0 and no error, so a caller cannot tell it from a typed 0.
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("lone sign") << "-" << 0.0;
        QTest::newRow("lone point") << "." << 0.0;
        // strtod would take this as infinity and the next row as 16; here the first has no digits,
        // and the second ends after its 0.
        QTest::newRow("no infinity") << "inf" << 0.0;
        QTest::newRow("no hexadecimal") << "0x10" << 0.0;
        QTest::newRow("full-width digits") << "１７０" << 0.0;
    }

    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(LeadingNumber(text.toStdString()), value);
    }

    void sizeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        // The leading symbol differs in its UTF-8 length, two bytes here, three for the flat bar's
        // square and one for the D below, so the parser cannot skip a fixed number of bytes.
        QTest::newRow("pipe") << "Φ32x3.5" << 32.0 << 3.5;
        QTest::newRow("last pipe") << "Φ480x11" << 480.0 << 11.0;
        QTest::newRow("flat bar") << "□25x3" << 25.0 << 3.0;
        // A size without an x has no second number, which reads as 0.
        QTest::newRow("round bar") << "φ56" << 56.0 << 0.0;
        QTest::newRow("ascii symbol") << "D57x5" << 57.0 << 5.0;
        QTest::newRow("empty") << "" << 0.0 << 0.0;
    }

    void sizeText()
    {
        QFETCH(QString, text);
        QFETCH(double, first);
        QFETCH(double, second);
        const SizePair size = ParseSizeText(text.toStdString());
        QCOMPARE(size.first, first);
        QCOMPARE(size.second, second);
    }
};

// The guiless main creates no GUI application, so the test runs without a display. The moc include
// has to follow because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestPartsCalc)
#include "test_partscalc.moc"
