// davaro2000 - engineering calculator for process plant design.
// davaro-calc sphere: the page's report on stdout; a refused angle list or scheme on stderr.
#include "cli/command.h"
#include "pages/sphere/spherecalc.h"
#include "tests/common/runcli.h"
#include "tests/common/testenv.h"

#include <QTest>
#include <sstream>

// Each row of run_data gives run the arguments of one sphere command with the status, stdout and
// stderr it must produce. For accepted inputs the expected stdout comes from calling the compute
// and format functions directly, so the rows check how arguments become inputs and not the
// calculated figures. Refused inputs expect status 2, an empty stdout and the literal message.
class TestSphereCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    void init() { FailOnAnyWarning(); }

    void run_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        // The first row passes neither scheme nor layout, so it also holds the command to
        // orange-peel and layout 0 when they are omitted.
        OrangePeelInput orange { 12300, 5, 20, 0, "0,22,38,60" };
        QTest::newRow("orange-peel worked example")
            << QStringList { "D=12300", "belts=5", "N=20", "angles=0,22,38,60" } << 0
            << ReportAsPrinted(FormatOrangePeelReport(ComputeOrangePeel(orange))) << QString();
        // The struct is reused for the asymmetric row. The first row already holds its report as
        // text, so changing the fields here does not alter it.
        orange.layout = 1;
        orange.angles = "10,22,38,60,20";
        QTest::newRow("orange-peel asymmetric")
            << QStringList { "scheme=0", "D=12300", "belts=5", "N=20", "layout=1", "angles=10,22,38,60,20" } << 0
            << ReportAsPrinted(FormatOrangePeelReport(ComputeOrangePeel(orange))) << QString();
        QTest::newRow("soccer-ball") << QStringList { "scheme=1", "D=12300" } << 0
                                     << ReportAsPrinted(FormatSoccerBallReport(ComputeSoccerBall({ 12300 })))
                                     << QString();
        QTest::newRow("mixed") << QStringList { "scheme=2", "D=12300", "belts=30", "N=24" } << 0
                               << ReportAsPrinted(
                                      FormatSoccerBallReport(ComputeSoccerBall({ 12300, PetalScheme::Mixed, 30, 24 })))
                               << QString();
        // N is left out and the expected input has 0 in its place. The command must still print
        // the report and return 0.
        QTest::newRow("not finite is no failure")
            << QStringList { "scheme=2", "D=12300", "belts=30" } << 0
            << ReportAsPrinted(FormatSoccerBallReport(ComputeSoccerBall({ 12300, PetalScheme::Mixed, 30, 0 })))
            << QString();
        // A wrong count of angles is a refused input.
        QTest::newRow("defaults: empty angle list")
            << QStringList() << 2 << QString() << "davaro-calc: angles: 夹角B不够：需要2个(B0~B1)，现在有0个。\n";
        // Eight angles are as many as the list takes, so the refusal comes from the belts: 15 is
        // above the 14 of the symmetric layout.
        QTest::newRow("too many belts")
            << QStringList { "belts=15", "angles=0,1,2,3,4,5,6,7" } << 2 << QString()
            << "davaro-calc: angles: 带数太多：夹角B最多8个，只够算到第7带(对称布置最多14带，非对称布置最多8带)。\n";
        QTest::newRow("nine angles") << QStringList { "D=1000", "belts=5", "N=10", "angles=0,20,30,40,50,60,70,80,90" }
                                     << 2 << QString() << "davaro-calc: angles: 夹角B最多填8个(B0~B7)，现在有9个。\n";
        // The radio buttons' values, as the field table's ranges.
        QTest::newRow("unknown scheme") << QStringList { "scheme=3" } << 2 << QString()
                                        << "davaro-calc: scheme: “请填入一个在0和2之间的整数。”\n";
        QTest::newRow("unknown layout") << QStringList { "D=12300", "belts=5", "N=20", "layout=2", "angles=0,22,38,60" }
                                        << 2 << QString() << "davaro-calc: layout: “请填入一个在0和1之间的整数。”\n";
        QTest::newRow("N not an integer")
            << QStringList { "scheme=2", "N=2.5" } << 2 << QString() << "davaro-calc: N: 请键入一个整数。\n";
        // The leading 12 must not be taken as the value when other characters follow it.
        QTest::newRow("D not a number") << QStringList { "D=12m" } << 2 << QString()
                                        << "davaro-calc: D: 请键入一个数。\n";
    }

    void run()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // QCOMPARE leaves the function at the first mismatch, so a wrong status is reported before
        // the texts are compared.
        const CliRun run = RunCli(QStringLiteral("sphere"), args);
        QCOMPARE(run.status, status);
        QCOMPARE(run.err, err);
        QCOMPARE(run.out, out);
    }
};

QTEST_GUILESS_MAIN(TestSphereCli)
#include "test_spherecli.moc"
