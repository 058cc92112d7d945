// davaro2000 - engineering calculator for process plant design.
// The stairway calculation and its report, without the page.
#include "pages/stairway/stairwaycalc.h"
#include "tests/common/testenv.h"

#include <QRegularExpression>
#include <QTest>
#include <cmath>

namespace {

constexpr double kPi = 3.141593;

// Inputs whose dome adds nothing at the platform end (t = 0): the platform height is H1.
StairwayInput FlatAt(double platformHeight)
{
    StairwayInput in;
    in.tankRadius = 800;
    in.platformDistance = 800;
    in.roofHeight = 0;
    in.shellHeight = platformHeight;
    return in;
}

QString Report(const StairwayInput &in)
{
    return QString::fromStdString(FormatStairwayReport(ComputeStairway(in)));
}

// The text from the bracket list on.
QString Positions(const QString &report)
{
    const QString head = QStringLiteral("三角架水平位置：\r\n");
    return report.mid(report.indexOf(head) + head.size());
}

} // namespace

Q_DECLARE_METATYPE(StairwayInput)

class TestStairwayCalc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    void init() { FailOnAnyWarning(); }

    void defaults()
    {
        const StairwayResult r = ComputeStairway(StairwayInput());
        // By hand: sqrt(6240^2 - 1800^2) = 5974.7469; the 29 treads of trunc leave 66.7 < 100.
        DAVARO_COMPARE_NEAR(r.platformTopHeight, 300.7469, 1e-4);
        DAVARO_COMPARE_NEAR(r.platformHeight, 7316.7469, 1e-4);
        QCOMPARE(r.treads, 28);
        DAVARO_COMPARE_NEAR(r.lowerEndHeight, 316.7469, 1e-4);
        DAVARO_COMPARE_NEAR(r.rise, 7050, 1e-9);
        DAVARO_COMPARE_NEAR(r.innerLength, 7050 * std::sqrt(2.0), 1e-2);
        // At 45 degrees the outer stringer and wrap angle have these closed forms.
        DAVARO_COMPARE_NEAR(r.outerLength, 7050 * std::sqrt(1 + std::pow(1 + 706.0 / 2806, 2)), 1e-2);
        DAVARO_COMPARE_NEAR(r.wrapAngleDeg, 7050 * 180 / 2806.0 / kPi, 1e-3);
        QCOMPARE(r.bracketCount, 5);
        QCOMPARE(r.bracketPositions.size(), size_t(5));
        const double expected[] = { 5577, 4184, 2791, 1398, 5 };
        for (int i = 0; i < 5; ++i)
            DAVARO_COMPARE_NEAR(r.bracketPositions[i], expected[i], 0.5);
        QVERIFY(!r.tooManyBrackets);
    }

    void defaultReport()
    {
        const QString expected = QStringLiteral(
            "\r\n平台上表面至罐壁包边角钢顶面的高度:301\r\n平台高度:7317\r\n内侧板展开长度:9970\r\n"
            "外侧板展开长度:11294\r\n盘梯包角:143.95\r\n盘梯下端到罐底上表面的距离H3:316.7\r\n三角架个数: 5\r\n"
            "踏步数量:28\r\n三角架水平位置：\r\nn1=5577  n2=4184  n3=2791  n4=1398  \r\nn5=5  ");
        QCOMPARE(Report(StairwayInput()), expected);
    }

    void treads_data()
    {
        QTest::addColumn<double>("platformHeight");
        QTest::addColumn<int>("treads");
        QTest::addColumn<double>("lowerEnd");
        QTest::newRow("remainder 150 kept") << 7400.0 << 29 << 150.0;
        QTest::newRow("remainder 100 kept") << 7350.0 << 29 << 100.0;
        QTest::newRow("remainder 99.9 drops a tread") << 7349.9 << 28 << 349.9;
        QTest::newRow("remainder 0 drops a tread") << 7250.0 << 28 << 250.0;
        QTest::newRow("lower than one tread") << 50.0 << -1 << 300.0;
        QTest::newRow("negative height") << -300.0 << -2 << 200.0;
    }

    void treads()
    {
        QFETCH(double, platformHeight);
        QFETCH(int, treads);
        QFETCH(double, lowerEnd);
        const StairwayResult r = ComputeStairway(FlatAt(platformHeight));
        DAVARO_COMPARE_NEAR(r.platformHeight, platformHeight, 1e-9);
        QCOMPARE(r.treads, treads);
        DAVARO_COMPARE_NEAR(r.lowerEndHeight, lowerEnd, 1e-6);
        DAVARO_COMPARE_NEAR(r.rise, 250.0 * treads + 50, 1e-6);
    }

    // The inner and outer stringers are helices of one pitch at R1 and R1 + B: unrolled, each is the
    // hypotenuse of the rise and its arc, and the inner one must agree with Li = V / sin(a).
    void stringersAreHelices_data()
    {
        QTest::addColumn<double>("angle");
        QTest::newRow("30") << 30.0;
        QTest::newRow("45") << 45.0;
        QTest::newRow("52.5") << 52.5;
        QTest::newRow("60") << 60.0;
    }

    void stringersAreHelices()
    {
        QFETCH(double, angle);
        StairwayInput in;
        in.riseAngleDeg = angle;
        const StairwayResult r = ComputeStairway(in);
        const double turned = r.wrapAngleDeg * kPi / 180;
        // At 45 degrees the arc is V itself while Li stays V / sin(a) of the stored pi: 9e-4 apart.
        DAVARO_COMPARE_NEAR(r.innerLength, std::hypot(r.rise, turned * in.innerRadius), angle == 45 ? 1e-3 : 1e-6);
        DAVARO_COMPARE_NEAR(r.outerLength, std::hypot(r.rise, turned * (in.innerRadius + in.stairWidth)), 1e-6);
        // The inner stringer rises at A: its arc is V / tan(A), at 45 degrees exactly V.
        const double arc = angle == 45 ? r.rise : r.rise / std::tan(angle * kPi / 180);
        DAVARO_COMPARE_NEAR(turned * in.innerRadius, arc, 1e-6);
    }

    // At 45 degrees Lo and the wrap angle take their closed forms, to the last printed digit.
    void fortyFiveDegrees_data()
    {
        QTest::addColumn<StairwayInput>("in");
        QTest::addColumn<QString>("outerLine");
        QTest::addColumn<QString>("wrapLine");
        QTest::newRow("defaults") << StairwayInput() << QStringLiteral("外侧板展开长度:11294")
                                  << QStringLiteral("盘梯包角:143.95");
        // Lo = 16441.5 by the closed form; V / tan(a) made it 16441.497 and printed 16441.
        StairwayInput large;
        large.shellHeight = 10943.863;
        large.stairWidth = 878.9;
        large.tankRadius = 15242;
        large.roofRadius = 27218.2;
        large.roofHeight = 4668;
        large.innerRadius = 15448;
        large.bottomShellRadius = 15248;
        QTest::newRow("last digit") << large << QStringLiteral("外侧板展开长度:16442")
                                    << QStringLiteral("盘梯包角:41.91");
    }

    void fortyFiveDegrees()
    {
        QFETCH(StairwayInput, in);
        QFETCH(QString, outerLine);
        QFETCH(QString, wrapLine);
        const StairwayResult r = ComputeStairway(in);
        QCOMPARE(r.outerLength, r.rise * std::sqrt(1 + std::pow(1 + in.stairWidth / in.innerRadius, 2)));
        QCOMPARE(r.wrapAngleDeg, r.rise * 180 / in.innerRadius / kPi);
        const QString report = Report(in);
        QVERIFY2(report.contains(QStringLiteral("\r\n") + outerLine + QStringLiteral("\r\n")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("\r\n") + wrapLine + QStringLiteral("\r\n")), qPrintable(report));
    }

    void bracketLines_data()
    {
        QTest::addColumn<double>("platformHeight");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("positions"); // the report's tail, brackets only
        // Seven brackets: lines of four and three, and the break after the seventh ends the text.
        QTest::newRow("seven") << 10100.0 << 1500.0 << 7
                               << QStringLiteral("n1=8162  n2=6769  n3=5376  n4=3983  \r\n"
                                                 "n5=2590  n6=1197  n7=-196  \r\n");
        QTest::newRow("one, below the stringer") << 1000.0 << 1500.0 << 1 << QStringLiteral("n1=-289  ");
        QTest::newRow("none at 1100 - l3") << -400.0 << 1500.0 << 0 << QString();
        QTest::newRow("negative count") << 7000.0 << -1500.0 << -2 << QString();
        QTest::newRow("1000 are listed") << 11090.0 << 10.0 << 1000 << QString();
    }

    void bracketLines()
    {
        QFETCH(double, platformHeight);
        QFETCH(double, spacing);
        QFETCH(int, count);
        QFETCH(QString, positions);
        StairwayInput in = FlatAt(platformHeight);
        in.bracketSpacing = spacing;
        const StairwayResult r = ComputeStairway(in);
        QCOMPARE(r.bracketCount, count);
        QVERIFY(!r.tooManyBrackets);
        QCOMPARE(r.bracketPositions.size(), size_t(std::max(count, 0)));
        const QString report = QString::fromStdString(FormatStairwayReport(r));
        QVERIFY(report.contains(QStringLiteral("\r\n三角架个数: %1\r\n").arg(count)));
        if (count <= 7)
            QCOMPARE(Positions(report), positions);
        else
            QCOMPARE(Positions(report).count(QStringLiteral("\r\n")), (count - 1) / 3);
    }

    // An l3 tiny against the platform height would ask for millions of brackets.
    void bracketLimit_data()
    {
        QTest::addColumn<double>("platformHeight");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<QString>("countText");
        QTest::addColumn<QString>("message");
        const QString over = QStringLiteral("相邻三角架的垂直间距l3过小：三角架个数超过1000个，未列出三角架水平位置。");
        // A count that wrapped is no count of brackets, and the message does not call it one.
        const QString unknown
            = QStringLiteral("三角架个数无法计算（相邻三角架的垂直间距l3为零或平台高度过大），未列出三角架水平位置。");
        QTest::newRow("1001") << 11100.0 << 10.0 << QStringLiteral("1001") << over;
        QTest::newRow("l3 below 1") << 7316.0 << 0.5 << QStringLiteral("12433") << over;
        QTest::newRow("l3 tiny: count beyond 32 bits") << 7316.0 << 1e-9 << QStringLiteral("-2147483647") << unknown;
        QTest::newRow("l3 zero") << 7316.0 << 0.0 << QStringLiteral("-2147483647") << unknown;
        QTest::newRow("H1 1e300") << 1e300 << 1500.0 << QStringLiteral("-2147483647") << unknown;
    }

    void bracketLimit()
    {
        QFETCH(double, platformHeight);
        QFETCH(double, spacing);
        QFETCH(QString, countText);
        QFETCH(QString, message);
        StairwayInput in = FlatAt(platformHeight);
        in.bracketSpacing = spacing;
        const StairwayResult r = ComputeStairway(in);
        QVERIFY(r.tooManyBrackets);
        QVERIFY(r.bracketPositions.empty());
        const QString report = QString::fromStdString(FormatStairwayReport(r));
        QVERIFY2(report.endsWith(QStringLiteral("\r\n三角架个数: %1\r\n踏步数量:%2\r\n三角架水平位置：\r\n")
                                     .arg(countText)
                                     .arg(r.treads)),
            qPrintable(report));
        QCOMPARE(QString::fromStdString(StairwayBracketLimitMessage(r)), message);
    }

    // No real solution: the values print as the C library prints them, counts as converted.
    void nonFinite_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("R below Ro - l") << "R" << 1000.0
                                        << QStringLiteral(
                                               "\r\n平台上表面至罐壁包边角钢顶面的高度:-?nan\r\n平台高度:-?nan\r\n"
                                               "内侧板展开长度:-?nan\r\n外侧板展开长度:-?nan\r\n盘梯包角:-?nan\r\n"
                                               "盘梯下端到罐底上表面的距离H3:-?nan\r\n三角架个数: -2147483647\r\n"
                                               "踏步数量:-2147483648\r\n三角架水平位置：\r\n$");
        QTest::newRow("A zero") << "A" << 0.0
                                << QStringLiteral(
                                       "\r\n内侧板展开长度:inf\r\n外侧板展开长度:inf\r\n盘梯包角:inf\r\n.*"
                                       "三角架个数: 5\r\n.*\r\nn1=inf  n2=inf  n3=inf  n4=inf  \r\nn5=inf  $");
        QTest::newRow("R1 zero") << "R1" << 0.0
                                 << QStringLiteral(
                                        "\r\n外侧板展开长度:inf\r\n盘梯包角:inf\r\n.*n1=inf  n2=inf  .*n5=inf  $");
        QTest::newRow("H1 huge") << "H1" << 1e300 << QStringLiteral("踏步数量:-2147483647\r\n");
        QTest::newRow("H1 huge negative") << "H1" << -1e300 << QStringLiteral("踏步数量:2147483647\r\n");
    }

    void nonFinite()
    {
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(QString, pattern);
        StairwayInput in;
        if (field == QLatin1String("R"))
            in.roofRadius = value;
        else if (field == QLatin1String("A"))
            in.riseAngleDeg = value;
        else if (field == QLatin1String("R1"))
            in.innerRadius = value;
        else
            in.shellHeight = value;
        const QString report = Report(in);
        const QRegularExpression expected(pattern, QRegularExpression::DotMatchesEverythingOption);
        QVERIFY2(expected.match(report).hasMatch(), qPrintable(report));
    }
};

QTEST_GUILESS_MAIN(TestStairwayCalc)
#include "test_stairwaycalc.moc"
