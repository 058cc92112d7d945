// davaro2000 - engineering calculator for process plant design.
// The gauging tables and their number texts, without the page.
#include "pages/fill/fillcalc.h"
#include "tests/common/testenv.h"

#include <QTest>
#include <climits>
#include <cmath>
#include <cstdio>
#include <random>

Q_DECLARE_METATYPE(FillRow)

namespace {

QString Show(const FillRow &row)
{
    return QStringLiteral("%1 | %2 | %3 | %4")
        .arg(QString::fromStdString(row.level), QString::fromStdString(row.coefficient),
            QString::fromStdString(row.volume), QString::fromStdString(row.weight));
}

double Number(const std::string &text)
{
    return std::strtod(text.c_str(), nullptr);
}

// Simpson's rule on [a, b] with n (even) intervals.
template <typename F> double Simpson(F f, double a, double b, int n)
{
    const double step = (b - a) / n;
    double sum = f(a) + f(b);
    for (int i = 1; i < n; ++i)
        sum += f(a + i * step) * (i % 2 ? 4 : 2);
    return sum * step / 3;
}

// The liquid volume (m³) of a horizontal vessel up to level h, by integrating horizontal slices:
// the shell's slice is L times the chord of the circle, the heads' (together a sphere, halved for 2:1
// elliptical heads) a disc. With y = R (1 - cos t) both integrands are smooth in t.
double IntegratedHorizontalVolume(double diameter, double length, bool elliptical, double h)
{
    const double r = diameter / 2;
    const double end = std::acos(1 - h / r);
    const double shell
        = Simpson([&](double t) { return length * 2 * r * r * std::sin(t) * std::sin(t); }, 0, end, 2000);
    const double heads
        = Simpson([&](double t) { return M_PI * std::pow(r * std::sin(t), 2) * r * std::sin(t); }, 0, end, 2000);
    return (shell + heads / (elliptical ? 2 : 1)) * 1e-9;
}

double IntegratedSphereVolume(double diameter, double h)
{
    const double r = diameter / 2;
    return Simpson([&](double y) { return M_PI * (r * r - (y - r) * (y - r)); }, 0, h, 200) * 1e-9;
}

} // namespace

class TestFillCalc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    void init() { FailOnAnyWarning(); }

    void formatSig6_data();
    void formatSig6();
    void fastNumbersMatchPrintf();

    void rowCount_data();
    void rowCount();

    void horizontalTable_data();
    void horizontalTable();
    void sphereTable_data();
    void sphereTable();
    void tablesAgreeWithIntegration();
    void onDemandRowsEqualBuiltRows();
};

void TestFillCalc::formatSig6_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("12.5") << 12.5 << "12.5";
    QTest::newRow("100 keeps its point") << 100.0 << "100.";
    QTest::newRow("0.5") << 0.5 << "0.5";
    QTest::newRow("0.05 in exponent form") << 0.05 << "5.e-002";
    QTest::newRow("0.025") << 0.025 << "2.5e-002";
    QTest::newRow("2.5 million") << 2.5e6 << "2.5e+006";
    QTest::newRow("two thirds rounds up") << 2.0 / 3 << "0.666667";
    QTest::newRow("six integer digits, no point") << 123456.0 << "123456";
    QTest::newRow("six integer digits rounded") << 123456.7 << "123457";
    QTest::newRow("0.1 is fixed") << 0.1 << "0.1";
    QTest::newRow("just below 0.1 is exponent") << 0.0999999999 << "1.e-001";
    QTest::newRow("exponent before rounding: 999999.7") << 999999.7 << "1000000";
    QTest::newRow("rounds to the next power") << 99999.96 << "100000.";
    QTest::newRow("1.0") << 1.0 << "1.";
    QTest::newRow("negative") << -3.25 << "-3.25";
    QTest::newRow("negative exponent form") << -0.00123456789 << "-1.23457e-003";
    QTest::newRow("large") << 43865.9123 << "43865.9";
    QTest::newRow("three-digit exponent") << 1.5e300 << "1.5e+300";
    QTest::newRow("tiny") << 1e-300 << "1.e-300";
    QTest::newRow("zero") << 0.0 << "0.";
    QTest::newRow("infinite") << HUGE_VAL << "inf";
}

void TestFillCalc::formatSig6()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FormatSig6(value)), text);
}

// The table texts skip printf for speed; whatever the value, they must be printf's texts. FormatSig6
// is checked against its definition through printf ("%.*f" / "%.5e"), the coefficient texts through
// the page's own formats, on values of every magnitude and on exact ties.
void TestFillCalc::fastNumbersMatchPrintf()
{
    auto reference = [](double value) {
        char text[400];
        const double magnitude = std::fabs(value);
        int exponent = 0;
        if (magnitude != 0) {
            std::snprintf(text, sizeof text, "%.20e", magnitude);
            exponent = std::atoi(std::strchr(text, 'e') + 1);
        }
        std::string result;
        if (exponent >= -1 && exponent <= 5) {
            std::snprintf(text, sizeof text, "%.*f", 5 - exponent, value);
            result = text;
            if (result.find('.') != std::string::npos)
                result.erase(result.find_last_not_of('0') + 1);
            return result;
        }
        std::snprintf(text, sizeof text, "%.5e", value);
        result = text;
        const size_t e = result.find('e');
        std::string mantissa = result.substr(0, e);
        mantissa.erase(mantissa.find_last_not_of('0') + 1);
        const int printed = std::atoi(result.c_str() + e + 1);
        std::snprintf(text, sizeof text, "e%c%03d", printed < 0 ? '-' : '+', std::abs(printed));
        return mantissa + text;
    };
    std::mt19937_64 random(20260101);
    std::uniform_real_distribution<double> mantissa(1, 10);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 300000; ++i) {
        double value = mantissa(random) * std::pow(10.0, exponent(random));
        // Some with few digits, so that ties and exact roundings come up.
        if (i % 3 == 0)
            value = std::round(value * 64) / 64;
        if (i % 7 == 0)
            value = -value;
        const std::string expected = reference(value);
        if (FormatSig6(value) != expected)
            QFAIL(qPrintable(QStringLiteral("%1: %2, printf gives %3")
                                 .arg(value, 0, 'g', 17)
                                 .arg(QString::fromStdString(FormatSig6(value)), QString::fromStdString(expected))));
    }
    // Coefficients and sphere texts ("%.3f", "%.4f", "%.1f") through a table whose texts are printf's:
    // a sphere of density 1 shows its volume with "%.3f" and the weight, the same number, with "%.1f".
    for (int diameter : { 2600, 999, 12345, 77 }) {
        const FillTable table = FillTable::Sphere(diameter, 1.0, 1);
        for (std::int64_t r = 0; r < table.rowCount(); r += 7) {
            const FillRow row = table.Row(r);
            const int level = std::atoi(row.level.c_str());
            const double radius = diameter / 2.0;
            const double y = level - radius;
            const double v = (std::pow(radius, 3) * 6.283186 / 3
                                 + (std::pow(radius, 2) * 3.141593 * y - std::pow(y, 3) * 3.141593 / 3))
                * 1e-9;
            char text[400];
            std::snprintf(text, sizeof text, "%.3f", v);
            QCOMPARE(row.volume, std::string(text));
            std::snprintf(text, sizeof text, "%.1f", v);
            QCOMPARE(row.weight, std::string(text));
        }
    }
}

void TestFillCalc::rowCount_data()
{
    QTest::addColumn<int>("diameter");
    QTest::addColumn<int>("step");
    QTest::addColumn<qint64>("rows");
    QTest::newRow("defaults") << 2600 << 10 << qint64(260);
    QTest::newRow("not a multiple") << 2600 << 7 << qint64(371);
    QTest::newRow("step 0") << 2600 << 0 << qint64(0);
    QTest::newRow("diameter below the step") << 5 << 10 << qint64(0);
    QTest::newRow("diameter 0") << 0 << 10 << qint64(0);
    QTest::newRow("negative quotient") << 2600 << -10 << qint64(0);
    QTest::newRow("both negative") << -2600 << -10 << qint64(260);
    QTest::newRow("largest int") << INT_MAX << 1 << qint64(INT_MAX);
    QTest::newRow("-2^31 / -1 does not wrap") << INT_MIN << -1 << qint64(2147483648LL);
}

void TestFillCalc::rowCount()
{
    QFETCH(int, diameter);
    QFETCH(int, step);
    QFETCH(qint64, rows);
    QCOMPARE(qint64(FillRowCount(diameter, step)), rows);
    QCOMPARE(qint64(FillTable::Horizontal(diameter, 8630, 870, step, true).rowCount()), rows);
    QCOMPARE(qint64(FillTable::Sphere(diameter, 870, step).rowCount()), rows);
}

void TestFillCalc::horizontalTable_data()
{
    QTest::addColumn<int>("diameter");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("elliptical");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("last");
    QTest::newRow("defaults, elliptical") << 2600 << 10 << true << 260 << "2600 | 1.000 | 50.4206 | 43865.9"
                                          << "2590 | 1.000 | 50.4018 | 43849.6"
                                          << "10 | 0.000 | 1.87387e-002 | 16.3027";
    QTest::newRow("hemispherical") << 2600 << 10 << false << 260 << "2600 | 1.000 | 55.022 | 47869.1"
                                   << "2590 | 1.000 | 55.003 | 47852.6"
                                   << "10 | 0.000 | 1.89424e-002 | 16.4799";
    // The top row is the full vessel at level 371 * 7, three below D.
    QTest::newRow("step 7") << 2600 << 7 << true << 371 << "2597 | 1.000 | 50.4206 | 43865.9"
                            << "2590 | 1.000 | 50.4018 | 43849.6"
                            << "7 | 0.000 | 1.096e-002 | 9.53517";
    QTest::newRow("step 2000: one full row") << 2600 << 2000 << true << 1 << "2000 | 1.000 | 50.4206 | 43865.9"
                                             << ""
                                             << "2000 | 1.000 | 50.4206 | 43865.9";
    QTest::newRow("step 0") << 2600 << 0 << true << 0 << ""
                            << ""
                            << "";
    QTest::newRow("diameter below step") << 9 << 10 << true << 0 << ""
                                         << ""
                                         << "";
}

void TestFillCalc::horizontalTable()
{
    QFETCH(int, diameter);
    QFETCH(int, step);
    QFETCH(bool, elliptical);
    QFETCH(int, rows);
    const std::vector<FillRow> table = BuildHorizontalFillTable(diameter, 8630, 870, step, elliptical);
    QCOMPARE(int(table.size()), rows);
    if (rows == 0)
        return;
    QTEST(Show(table.front()), "first");
    if (rows > 1)
        QTEST(Show(table[1]), "second");
    QTEST(Show(table.back()), "last");
}

void TestFillCalc::sphereTable_data()
{
    QTest::addColumn<int>("diameter");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("D 2600, step 10") << 2600 << 10 << 260 << "2600 | 1.0000 | 9.203 | 8006.4"
                                     << "10 | 0.0000 | 0.000 | 0.4";
    // No forced top row: the coefficient stays below 1.
    QTest::newRow("step 7") << 2600 << 7 << 371 << "2597 | 1.0000 | 9.203 | 8006.4"
                            << "7 | 0.0000 | 0.000 | 0.2";
    QTest::newRow("step 1000") << 2600 << 1000 << 2 << "2000 | 0.8648 | 7.959 | 6924.1"
                               << "1000 | 0.3300 | 3.037 | 2642.1";
    QTest::newRow("step 0") << 2600 << 0 << 0 << ""
                            << "";
}

void TestFillCalc::sphereTable()
{
    QFETCH(int, diameter);
    QFETCH(int, step);
    QFETCH(int, rows);
    const std::vector<FillRow> table = BuildSphereFillTable(diameter, 870, step);
    QCOMPARE(int(table.size()), rows);
    if (rows == 0)
        return;
    QTEST(Show(table.front()), "first");
    QTEST(Show(table.back()), "last");
}

// Volumes against slices summed numerically, independent of the closed forms. The tables use
// π = 3.141593 and print six significant digits (up to 5e-6 off): a relative 6e-6 covers the
// digits; asin(a) / 3.141593 + 0.5 is not 0 at the bottom but about 5.5e-8, so low levels carry a
// constant of 1e-7 of the full volume besides.
void TestFillCalc::tablesAgreeWithIntegration()
{
    struct Vessel
    {
        int diameter, length, step;
        bool elliptical;
    };
    for (const Vessel &vessel :
        { Vessel { 2600, 8630, 10, true }, Vessel { 2600, 8630, 7, false }, Vessel { 1000, 3000, 3, true } }) {
        const std::vector<FillRow> table
            = BuildHorizontalFillTable(vessel.diameter, vessel.length, 870, vessel.step, vessel.elliptical);
        const double full
            = IntegratedHorizontalVolume(vessel.diameter, vessel.length, vessel.elliptical, vessel.diameter);
        DAVARO_COMPARE_NEAR(Number(table.front().volume), full, full * 6e-6);
        for (size_t r = 1; r < table.size(); r += 13) {
            const double h = Number(table[r].level);
            const double expected = IntegratedHorizontalVolume(vessel.diameter, vessel.length, vessel.elliptical, h);
            const double tolerance = expected * 6e-6 + full * 1e-7;
            DAVARO_COMPARE_NEAR(Number(table[r].volume), expected, tolerance);
            DAVARO_COMPARE_NEAR(Number(table[r].weight), expected * 870, tolerance * 870);
            DAVARO_COMPARE_NEAR(Number(table[r].coefficient), expected / full, 0.0005 + 1e-6);
        }
    }
    for (const int diameter : { 2600, 15700 }) {
        const std::vector<FillRow> table = BuildSphereFillTable(diameter, 870, 9);
        const double full = IntegratedSphereVolume(diameter, diameter);
        for (size_t r = 0; r < table.size(); r += 11) {
            const double h = Number(table[r].level);
            const double expected = IntegratedSphereVolume(diameter, h);
            DAVARO_COMPARE_NEAR(Number(table[r].volume), expected, 0.0005 + expected * 2e-7);
            DAVARO_COMPARE_NEAR(Number(table[r].weight), expected * 870, 0.05 + expected * 870 * 2e-7);
            DAVARO_COMPARE_NEAR(Number(table[r].coefficient), expected / full, 0.00005 + 1e-7);
        }
    }
}

// The list and davaro-calc compute rows one at a time: the same texts as the whole table.
void TestFillCalc::onDemandRowsEqualBuiltRows()
{
    const std::vector<FillRow> horizontal = BuildHorizontalFillTable(2600, 8630, 870, 3, true);
    const FillTable table = FillTable::Horizontal(2600, 8630, 870, 3, true);
    QCOMPARE(qint64(table.rowCount()), qint64(horizontal.size()));
    char line[FillTable::kMaxRowText];
    for (size_t r = 0; r < horizontal.size(); ++r) {
        QCOMPARE(table.Row(std::int64_t(r)), horizontal[r]);
        const FillRow &row = horizontal[r];
        const std::string expected = row.level + '\t' + row.coefficient + '\t' + row.volume + '\t' + row.weight;
        QCOMPARE(std::string(line, table.WriteRow(std::int64_t(r), line, '\t')), expected);
    }
    const std::vector<FillRow> sphere = BuildSphereFillTable(3001, 1000, 4);
    const FillTable sphereTable = FillTable::Sphere(3001, 1000, 4);
    for (size_t r = 0; r < sphere.size(); ++r)
        QCOMPARE(sphereTable.Row(std::int64_t(r)), sphere[r]);
    // The far end of the largest table.
    const FillTable largest = FillTable::Horizontal(INT_MAX, 8630, 870, 1, true);
    QCOMPARE(largest.Row(0).level, std::string("2147483647"));
    QCOMPARE(largest.Row(largest.rowCount() - 1).level, std::string("1"));
}

QTEST_GUILESS_MAIN(TestFillCalc)
#include "test_fillcalc.moc"
