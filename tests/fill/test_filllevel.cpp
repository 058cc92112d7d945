// davaro2000 - engineering calculator for process plant design.
// Level from volume: round trips over both vessel kinds and head kinds, the bottom and the top, the
// exact volumes against hand-worked closed forms, and tables by volume step against the solver.
#include "pages/fill/filllevel.h"
#include "tests/common/testenv.h"

#include <QTest>
#include <cmath>
#include <numbers>

Q_DECLARE_METATYPE(FillInput)

class TestFillLevel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    void init() { FailOnAnyWarning(); }

    void exactVolumes_data();
    void exactVolumes();
    void roundTrip_data();
    void roundTrip();
    void outOfRange();
    void volumeTable_data();
    void volumeTable();
    void volumeTableRefusals();
};

namespace {

FillInput Horizontal(int d, int l, bool elliptical)
{
    FillInput input;
    input.vessel = FillInput::Horizontal;
    input.diameterMm = d;
    input.lengthMm = l;
    input.elliptical = elliptical;
    return input;
}

FillInput Sphere(int d)
{
    FillInput input;
    input.vessel = FillInput::Sphere;
    input.diameterMm = d;
    return input;
}

} // namespace

// Volumes worked by hand from the textbook forms: a circular segment R²(θ − sin θ)/2 times L plus
// the heads' cap share, and a spherical cap πh²(3R − h)/3. The 1 mm level of D 3 200, L 12 000 is
// the case where the list's rounding gives 2.5 mL: the true volume is about 0.9 L.
void TestFillLevel::exactVolumes_data()
{
    QTest::addColumn<FillInput>("input");
    QTest::addColumn<double>("level");
    QTest::addColumn<double>("volume");
    constexpr double pi = std::numbers::pi;
    auto horizontal = [pi](double d, double l, double k, double h) {
        const double r = d / 2;
        const double theta = 2 * std::acos((r - h) / r);
        const double x = h / d;
        return (r * r * (theta - std::sin(theta)) / 2 * l + pi * d * d * d / 6 / k * x * x * (3 - 2 * x)) * 1e-9;
    };
    QTest::newRow("1 mm of D 3200 L 12000") << Horizontal(3200, 12000, true) << 1.0 << horizontal(3200, 12000, 2, 1);
    QTest::newRow("half of the defaults") << FillInput {} << 1300.0 << horizontal(2600, 8630, 2, 1300);
    QTest::newRow("hemispherical, 2000 mm")
        << Horizontal(2600, 8630, false) << 2000.0 << horizontal(2600, 8630, 1, 2000);
    QTest::newRow("full defaults") << FillInput {} << 2600.0 << pi * 2.6 * 2.6 / 4 * 8.63 + pi * 2.6 * 2.6 * 2.6 / 12;
    QTest::newRow("sphere, 0.5 mm") << Sphere(2600) << 0.5 << pi * 0.25 * (3 * 1300 - 0.5) / 3 * 1e-9;
    QTest::newRow("sphere, 2599 mm") << Sphere(2600) << 2599.0
                                     << pi * 2.6 * 2.6 * 2.6 / 6 - pi * 1 * (3 * 1300 - 1) / 3 * 1e-9;
}

void TestFillLevel::exactVolumes()
{
    QFETCH(FillInput, input);
    QFETCH(double, level);
    QFETCH(double, volume);
    const FillVessel vessel(input);
    DAVARO_COMPARE_NEAR(vessel.VolumeAt(level), volume, std::fabs(volume) * 1e-9);
}

void TestFillLevel::roundTrip_data()
{
    QTest::addColumn<FillInput>("input");
    const struct
    {
        const char *name;
        FillInput input;
    } vessels[] = {
        { "defaults", FillInput {} },
        { "hemispherical", Horizontal(2600, 8630, false) },
        { "odd diameter 3217", Horizontal(3217, 12001, true) },
        { "small 7 mm", Horizontal(7, 3, true) },
        { "no shell (heads only)", Horizontal(1999, 0, false) },
        { "very long 31 m", Horizontal(3200, 31000, true) },
        { "large 200 m", Horizontal(200001, 60000, true) },
        { "sphere 2600", Sphere(2600) },
        { "sphere odd 12347", Sphere(12347) },
        { "sphere 1 mm", Sphere(1) },
    };
    for (const auto &vessel : vessels)
        QTest::newRow(vessel.name) << vessel.input;
}

// Levels from the very bottom through the middle to the very top (where dV/dh goes to zero) come
// back from their volume within 0.01 mm.
void TestFillLevel::roundTrip()
{
    QFETCH(FillInput, input);
    const FillVessel vessel(input);
    QVERIFY(vessel.valid());
    const double d = input.diameterMm;
    std::vector<double> levels = { 0, 1e-6, 0.004, 0.01, 0.5, 1, d - 1, d - 0.01, d - 1e-6, d };
    for (int i = 1; i < 200; ++i)
        levels.push_back(d * i / 200);
    for (double level : levels) {
        level = std::clamp(level, 0.0, d);
        const double volume = vessel.VolumeAt(level);
        const double back = vessel.LevelFor(volume);
        if (!(std::fabs(back - level) <= 0.01)) {
            QFAIL(qPrintable(QStringLiteral("level %1 -> volume %2 -> level %3")
                                 .arg(level, 0, 'g', 17)
                                 .arg(volume, 0, 'g', 17)
                                 .arg(back, 0, 'g', 17)));
        }
    }
    QCOMPARE(vessel.LevelFor(0), 0.0);
    QCOMPARE(vessel.LevelFor(vessel.fullVolumeM3()), d);
}

void TestFillLevel::outOfRange()
{
    const FillVessel vessel { FillInput {} };
    const double full = vessel.fullVolumeM3();
    QVERIFY(!vessel.Holds(-1e-12));
    QVERIFY(!vessel.Holds(full * 1.0001));
    QVERIFY(!vessel.Holds(std::nan("")));
    QVERIFY(std::isnan(vessel.LevelFor(-1)));
    // The list's top row, rounded to six digits, still means the full vessel.
    QVERIFY(vessel.Holds(50.4206));
    QCOMPARE(vessel.LevelFor(std::max(50.4206, full)), 2600.0);
    // No vessel: no diameter, or a negative length.
    QVERIFY(!FillVessel(Horizontal(0, 10, true)).valid());
    QVERIFY(!FillVessel(Horizontal(100, -1, true)).valid());
    QVERIFY(!FillVessel(Sphere(-5)).valid());
}

void TestFillLevel::volumeTable_data()
{
    QTest::addColumn<FillInput>("input");
    QTest::addColumn<double>("step");
    QTest::addColumn<qint64>("rows");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("defaults by 1 m3") << FillInput {} << 1.0 << qint64(50) << "2521.01\t0.992\t50.\t43500."
                                      << "140.50\t0.020\t1.\t870.";
    QTest::newRow("sphere by 0.5 m3") << Sphere(2600) << 0.5 << qint64(18) << "2370.31\t0.9780\t9.000\t7830.0"
                                      << "367.65\t0.0543\t0.500\t435.0";
    QTest::newRow("step above the full volume") << FillInput {} << 60.0 << qint64(0) << ""
                                                << "";
}

// Each row's level holds its volume (checked through the exact volume), the volumes step down by
// stepV from the top, and the texts are the level table's forms.
void TestFillLevel::volumeTable()
{
    QFETCH(FillInput, input);
    QFETCH(double, step);
    const FillVolumeTable table = FillVolumeTable::Make(input, step);
    QCOMPARE(table.status(), FillVolumeTable::Status::Ok);
    QTEST(qint64(table.rowCount()), "rows");
    if (table.rowCount() == 0)
        return;
    auto text = [&](std::int64_t r) {
        const FillRow row = table.Row(r);
        return QString::fromStdString(row.level + '\t' + row.coefficient + '\t' + row.volume + '\t' + row.weight);
    };
    QTEST(text(0), "first");
    QTEST(text(table.rowCount() - 1), "last");
    const FillVessel vessel(input);
    for (std::int64_t r = 0; r < table.rowCount(); ++r) {
        const double volume = static_cast<double>(table.rowCount() - r) * step;
        QCOMPARE(table.VolumeOf(r), volume);
        const double level = std::stod(table.Row(r).level);
        DAVARO_COMPARE_NEAR(level, vessel.LevelFor(volume), 0.005);
    }
}

void TestFillLevel::volumeTableRefusals()
{
    QCOMPARE(FillVolumeTable::Make(FillInput {}, 0).status(), FillVolumeTable::Status::BadStep);
    QCOMPARE(FillVolumeTable::Make(FillInput {}, -1).status(), FillVolumeTable::Status::BadStep);
    QCOMPARE(FillVolumeTable::Make(FillInput {}, std::nan("")).status(), FillVolumeTable::Status::BadStep);
    QCOMPARE(FillVolumeTable::Make(Horizontal(0, 100, true), 1).status(), FillVolumeTable::Status::NotAVessel);
    const FillVolumeTable tooMany = FillVolumeTable::Make(FillInput {}, 1e-9);
    QCOMPARE(tooMany.status(), FillVolumeTable::Status::TooManyRows);
    QCOMPARE(tooMany.rowCount(), std::int64_t(0));
}

QTEST_GUILESS_MAIN(TestFillLevel)
#include "test_filllevel.moc"
