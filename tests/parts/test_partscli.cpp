// davaro2000 - engineering calculator for process plant design.
// davaro-calc pipe, reducer, section and wall: the page's result boxes as name=value lines, the
// page's messages on stderr.
#include "cli/command.h"
#include "tests/common/runcli.h"
#include "tests/common/testenv.h"

#include <QTest>
#include <sstream>

// A row of run is one command line with its exit status, output and error text. Inputs left out
// take the command's defaults; a refused input gives status 2, an empty output and one line that
// names the input.
class TestPartsCli : public QObject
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

        QTest::newRow("pipe defaults") << QStringList { "pipe" } << 0 << "weight=4.04\nvolume=0.001\n"
                                       << "";
        QTest::newRow("pipe 480x11") << QStringList { "pipe", "D=480", "t=11", "L=6000" } << 0
                                     << "weight=763.37\nvolume=0.988\n"
                                     << "";
        QTest::newRow("reducer defaults") << QStringList { "reducer" } << 0 << "weight=7.50\nvolume=0.01\n"
                                          << "";
        QTest::newRow("reducer 1000 to 500")
            << QStringList { "reducer", "D1=1000", "D2=500", "Lr=800", "tr=8" } << 0 << "weight=124.02\nvolume=0.37\n"
            << "";
        // The defaults are kind 0, index 0 and 1000 mm, so the weight shown is that of one metre
        // of the first angle.
        QTest::newRow("section defaults") << QStringList { "section" } << 0 << "entry=∠25x3\nweight=1.12\n"
                                          << "";
        QTest::newRow("channel row 12") << QStringList { "section", "kind=1", "index=11", "Ls=6000" } << 0
                                        << "entry=[ 200x73x7\nweight=135.78\n"
                                        << "";
        // Without Ls the default of 1000 mm applies, so 48.28 is the table's weight per metre.
        QTest::newRow("channel row 24") << QStringList { "section", "kind=1", "index=23" } << 0
                                        << "entry=[ 320x92x12\nweight=48.28\n"
                                        << "";
        // One millimetre still gives the whole 1.71, since the length does not count for an elbow.
        QTest::newRow("elbow") << QStringList { "section", "kind=2", "index=6", "Ls=1" } << 0
                               << "entry=Φ100x4\nweight=1.71\n"
                               << "";
        QTest::newRow("flat bar") << QStringList { "section", "kind=3", "index=7", "Ls=2500" } << 0
                                  << "entry=□40x4\nweight=3.14\n"
                                  << "";
        QTest::newRow("round bar") << QStringList { "section", "kind=4", "index=7" } << 0 << "entry=φ20\nweight=2.47\n"
                                   << "";
        QTest::newRow("wall defaults") << QStringList { "wall" } << 0 << "shell=0.000\nhead=0.000\n"
                                       << "";
        QTest::newRow("wall 1.6 MPa") << QStringList { "wall", "p=1.6", "phi=0.85", "sigma=170", "D=1000", "t=10" } << 0
                                      << "shell=5.456\nhead=5.441\n"
                                      << "";
        // With the default p = 0 these inputs divide zero by zero. The command prints nan like
        // another result and ends with status 0, so a script has to look at the text to notice it.
        QTest::newRow("wall not finite is no failure")
            << QStringList { "wall", "phi=0", "sigma=0" } << 0 << "shell=-nan\nhead=-nan\n"
            << "";

        // The upper limit in the message follows the chosen family: 12 elbows give 0 to 11, 38
        // angles give 0 to 37. So kind has to be settled before index can be judged.
        QTest::newRow("index past the list") << QStringList { "section", "kind=2", "index=12" } << 2 << ""
                                             << "davaro-calc: index: “请填入一个在0和11之间的整数。”\n";
        // kind is left out and is therefore 0, the angles.
        QTest::newRow("negative index") << QStringList { "section", "index=-1" } << 2 << ""
                                        << "davaro-calc: index: “请填入一个在0和37之间的整数。”\n";
        QTest::newRow("unknown kind") << QStringList { "section", "kind=5" } << 2 << ""
                                      << "davaro-calc: kind: “请填入一个在0和4之间的整数。”\n";
        // Ls must be an integer: 1.5 is refused and not cut to 1. The pipe's D below gets the
        // other message, the one for a plain number.
        QTest::newRow("length not an integer") << QStringList { "section", "Ls=1.5" } << 2 << ""
                                               << "davaro-calc: Ls: 请键入一个整数。\n";
        QTest::newRow("diameter not a number") << QStringList { "pipe", "D=abc" } << 2 << ""
                                               << "davaro-calc: D: 请键入一个数。\n";
        // An empty value is not the same as an input left out: it is refused instead of falling
        // back to the default of 113.
        QTest::newRow("stress empty") << QStringList { "wall", "sigma=" } << 2 << ""
                                      << "davaro-calc: sigma: 请键入一个数。\n";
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

    // Inputs as the help text must print them. The blank after the value ends the number; without
    // it D=45 would also be found in D=450.
    void defaultsAreThePage_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("inputs");
        QTest::newRow("pipe") << "pipe" << QStringList { "D=45 ", "t=4 ", "L=1000 " };
        QTest::newRow("reducer") << "reducer" << QStringList { "D1=300 ", "D2=200 ", "Lr=300 ", "tr=4 " };
        QTest::newRow("section") << "section" << QStringList { "kind=0 ", "index=0 ", "Ls=1000 " };
        QTest::newRow("wall") << "wall" << QStringList { "p=0 ", "phi=1 ", "sigma=113 ", "D=45 ", "t=4 " };
    }

    void defaultsAreThePage()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, inputs);
        // CliMain writes to the streams it is given, so the help text can be searched here without
        // starting a program.
        std::ostringstream out;
        std::ostringstream errors;
        // Asking for help counts as success: status 0, with the text on the output stream.
        QCOMPARE(CliMain({ command.toStdString(), "--help" }, out, errors), 0);
        const QString help = QString::fromStdString(out.str());
        // The inputs are looked for one by one, so neither their order nor the words between them
        // matter.
        for (const QString &input : inputs)
            QVERIFY2(help.contains(input), qPrintable(input));
    }
};

// The commands need no window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestPartsCli)
#include "test_partscli.moc"
