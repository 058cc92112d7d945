// davaro2000 - engineering calculator for process plant design.
// davaro-calc roof and roof-ribs: the page's report and the dialog's centroids on stdout.
#include "cli/command.h"
#include "pages/roof/roofcalc.h"
#include "tests/common/runcli.h"
#include "tests/common/testenv.h"

#include <QTest>
#include <sstream>

class TestRoofCli : public QObject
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

        const TankRoofInput roof;
        const RoofStiffenerInput ribs;
        QTest::newRow("roof defaults") << QStringList { "roof" } << 0
                                       << ReportAsPrinted(FormatTankRoofReport(ComputeTankRoof(roof, ribs, false)))
                                       << QString();
        QTest::newRow("roof checked") << QStringList { "roof", "check=1" } << 0
                                      << ReportAsPrinted(FormatTankRoofReport(ComputeTankRoof(roof, ribs, true)))
                                      << QString();
        TankRoofInput changed;
        changed.domeRadius = 12000;
        changed.plates = 24;
        RoofStiffenerInput changedRibs;
        changedRibs.latitudinalCentroid = 1.0755;
        changedRibs.meridionalSpacing = 1500;
        QTest::newRow("roof inputs by symbol")
            << QStringList { "roof", "Rn=12000", "n=24", "check=1", "e1=1.0755", "S2=1500" } << 0
            << ReportAsPrinted(FormatTankRoofReport(ComputeTankRoof(changed, changedRibs, true))) << QString();
        TankRoofInput beyond;
        beyond.tankDiameter = 20000;
        QTest::newRow("not finite is no failure")
            << QStringList { "roof", "D=20000" } << 0
            << ReportAsPrinted(FormatTankRoofReport(ComputeTankRoof(beyond, ribs, false))) << QString();
        QTest::newRow("n not an integer")
            << QStringList { "roof", "n=16.5" } << 2 << QString() << "davaro-calc: n: 请键入一个整数。\n";
        // The check box's two states, as the field table's range.
        QTest::newRow("check neither on nor off") << QStringList { "roof",
            "check=2" } << 2 << QString() << QStringLiteral("davaro-calc: check: “请填入一个在0和1之间的整数。”\n");
        QTest::newRow("ribs defaults") << QStringList { "roof-ribs" } << 0
                                       << "e1=1.07552870090634\ne2=0.935611038107753\n"
                                       << QString();
        QTest::newRow("ribs without plate spacing") << QStringList { "roof-ribs", "S1=0",
            "S2=0" } << 0 << "e1=22.25\ne2=22.25\n" << QString();
        QTest::newRow("ribs E not an integer")
            << QStringList { "roof-ribs", "E=2e5" } << 2 << QString() << "davaro-calc: E: 请键入一个整数。\n";
    }

    void run()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const CliRun run = RunCli(QString(), args);
        QCOMPARE(run.status, status);
        QCOMPARE(run.err, err);
        QCOMPARE(run.out, out);
    }
};

QTEST_GUILESS_MAIN(TestRoofCli)
#include "test_roofcli.moc"
