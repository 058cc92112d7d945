// davaro2000 - engineering calculator for process plant design.
// davaro-calc stairway: the page's report on stdout, the page's messages on stderr.
#include "cli/command.h"
#include "pages/stairway/stairwaycalc.h"
#include "tests/common/testenv.h"

#include <QTest>
#include <sstream>

namespace {

// The defaults with another bracket spacing l3.
StairwayInput WithSpacing(double spacing)
{
    StairwayInput in;
    in.bracketSpacing = spacing;
    return in;
}

} // namespace

class TestStairwayCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    void init() { FailOnAnyWarning(); }

    void run_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("report"); // stdout is the report of the inputs given
        QTest::addColumn<QString>("err");

        QTest::newRow("defaults") << QStringList() << 0 << true << QString();
        QTest::newRow("inputs by symbol")
            << QStringList { "A=30", "b1=120", "l3=1800", "R2=2610" } << 0 << true << QString();
        // A platform height with no real value gives counts of nothing: the report the page shows,
        // then the page's message, and no success.
        StairwayInput noRoof;
        noRoof.roofRadius = 100;
        QTest::newRow("not finite platform height")
            << QStringList { "R=100" } << 1 << true
            << QStringLiteral("davaro-calc: stairway: %1\n")
                   .arg(QString::fromStdString(StairwayBracketLimitMessage(ComputeStairway(noRoof))));
        QTest::newRow("b1 not an integer")
            << QStringList { "b1=1.5" } << 2 << false << QStringLiteral("davaro-calc: b1: 请键入一个整数。\n");
        QTest::newRow("empty number") << QStringList { "H1=" } << 2 << false
                                      << QStringLiteral("davaro-calc: H1: 请键入一个数。\n");
        QTest::newRow("too many brackets")
            << QStringList { "l3=0.5" } << 1 << true
            << QStringLiteral("davaro-calc: stairway: %1\n")
                   .arg(QString::fromStdString(StairwayBracketLimitMessage(ComputeStairway(WithSpacing(0.5)))));
        // No spacing at all is the same case, not a result that is merely not finite.
        QTest::newRow("no bracket spacing")
            << QStringList { "l3=0" } << 1 << true
            << QStringLiteral("davaro-calc: stairway: %1\n")
                   .arg(QString::fromStdString(StairwayBracketLimitMessage(ComputeStairway(WithSpacing(0)))));
    }

    void run()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(bool, report);
        QFETCH(QString, err);

        std::vector<std::string> argv { "stairway" };
        StairwayInput in;
        for (const QString &arg : args) {
            argv.push_back(arg.toStdString());
            const QString name = arg.section(QLatin1Char('='), 0, 0);
            const double value = arg.section(QLatin1Char('='), 1).toDouble();
            if (name == QLatin1String("A"))
                in.riseAngleDeg = value;
            else if (name == QLatin1String("b1"))
                in.plateWidth = int(value);
            else if (name == QLatin1String("l3"))
                in.bracketSpacing = value;
            else if (name == QLatin1String("R2"))
                in.bottomShellRadius = value;
            else if (name == QLatin1String("R"))
                in.roofRadius = value;
        }
        std::ostringstream out;
        std::ostringstream errors;
        QCOMPARE(CliMain(argv, out, errors), status);
        QCOMPARE(QString::fromStdString(errors.str()), err);
        const QString expected = report ? ReportAsPrinted(FormatStairwayReport(ComputeStairway(in))) : QString();
        QCOMPARE(QString::fromStdString(out.str()), expected);
    }

    void defaultsAreThePage()
    {
        std::ostringstream out;
        std::ostringstream errors;
        QCOMPARE(CliMain({ "stairway", "--help" }, out, errors), 0);
        const QString help = QString::fromStdString(out.str());
        for (const char *input : { "H1=7016 ", "Ro=2600 ", "B=706 ", "R=6240 ", "h=566 ", "A=45 ", "R1=2806 ", "l=800 ",
                 "l3=1500 ", "b1=150 ", "R2=2606 " })
            QVERIFY2(help.contains(QLatin1String(input)), input);
    }
};

QTEST_GUILESS_MAIN(TestStairwayCli)
#include "test_stairwaycli.moc"
