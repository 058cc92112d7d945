// davaro2000 - engineering calculator for process plant design.
// davaro-calc fill: the list's texts as tab-separated lines, refusals with the page's messages.
#include "cli/command.h"
#include "pages/fill/fillcalc.h"
#include "pages/fill/filllevel.h"
#include "tests/common/testenv.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <iostream>
#include <sstream>

class TestFillCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    void init() { FailOnAnyWarning(); }
    void prints_data();
    void prints();
    void refuses_data();
    void refuses();
    void streamsLongTables();
    void level_data();
    void level();
    void levelRefuses_data();
    void levelRefuses();
    void levels_data();
    void levels();
    void byVolume();
    void writesFiles_data();
    void writesFiles();
    void fileRefusals_data();
    void fileRefusals();
};

namespace {

struct Run
{
    int status;
    QStringList lines;
    QString errors;
};

Run RunFill(const QStringList &args, const char *command = "fill", const char *input = nullptr)
{
    std::istringstream in(input ? input : "");
    std::streambuf *const standardInput = std::cin.rdbuf(in.rdbuf());
    std::cin.clear();
    const auto restore = qScopeGuard([standardInput] {
        std::cin.rdbuf(standardInput);
        std::cin.clear();
    });
    std::vector<std::string> argv { command };
    for (const QString &arg : args)
        argv.push_back(arg.toStdString());
    std::ostringstream out, err;
    const int status = CliMain(argv, out, err);
    QString text = QString::fromStdString(out.str());
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return { status, lines, QString::fromStdString(err.str()) };
}

} // namespace

void TestFillCli::prints_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("page defaults") << QStringList() << 260 << "2600\t1.000\t50.4206\t43865.9"
                                   << "10\t0.000\t1.87387e-002\t16.3027";
    QTest::newRow("hemispherical") << QStringList { "heads=hemispherical" } << 260 << "2600\t1.000\t55.022\t47869.1"
                                   << "10\t0.000\t1.89424e-002\t16.4799";
    QTest::newRow("sphere") << QStringList { "vessel=1" } << 260 << "2600\t1.0000\t9.203\t8006.4"
                            << "10\t0.0000\t0.000\t0.4";
    QTest::newRow("all inputs") << QStringList { "D=2000", "L=6000", "density=1000", "step=500" } << 4
                                << "2000\t1.000\t20.944\t20944."
                                << "500\t0.192\t4.01236\t4012.36";
    QTest::newRow("diameter below the step") << QStringList { "D=5" } << 0 << ""
                                             << "";
    QTest::newRow("sphere below the step") << QStringList { "vessel=1", "D=999", "step=1000" } << 0 << ""
                                           << "";
}

void TestFillCli::prints()
{
    QFETCH(QStringList, args);
    const Run run = RunFill(args);
    QFETCH(int, rows);
    // No row at all is said on stderr (what the page shows is still printed: the column titles).
    if (rows == 0)
        QVERIFY2(run.errors.contains(QStringLiteral(" is longer than the diameter ")), qPrintable(run.errors));
    else
        QCOMPARE(run.errors, QString());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.lines.size(), rows + 1);
    QCOMPARE(run.lines.first(), QStringLiteral("液面高度\t充满系数\t容积\t液体重量"));
    if (rows == 0)
        return;
    QTEST(run.lines[1], "first");
    QTEST(run.lines.last(), "last");
}

void TestFillCli::refuses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");
    const QString range = QStringLiteral("davaro-calc: step: “请填入一个在1和1000之间的整数。”\n");
    QTest::newRow("step 0") << QStringList { "step=0" } << range;
    QTest::newRow("step 1001") << QStringList { "step=1001" } << range;
    QTest::newRow("diameter not an integer")
        << QStringList { "D=26.5" } << QStringLiteral("davaro-calc: D: 请键入一个整数。\n");
    QTest::newRow("density not a number")
        << QStringList { "density=heavy" } << QStringLiteral("davaro-calc: density: 请键入一个数。\n");
    QTest::newRow("vessel 2") << QStringList { "vessel=2" }
                              << QStringLiteral("davaro-calc: vessel: “请填入一个在0和1之间的整数。”\n");
    QTest::newRow("unknown heads") << QStringList { "heads=flat" }
                                   << QStringLiteral(
                                          "davaro-calc: fill: heads must be elliptical or hemispherical, got 'flat'\n");
    QTest::newRow("volume step 0") << QStringList { "by=volume", "stepV=0" }
                                   << QStringLiteral("davaro-calc: fill: stepV must be a volume above 0 m3, got '0'\n");
    QTest::newRow("volume step too small")
        << QStringList { "by=volume", "stepV=1e-12" }
        << QStringLiteral("davaro-calc: fill: stepV 1e-12 gives more than 2147483647 rows; take a larger step\n");
    QTest::newRow("unknown by") << QStringList { "by=height" }
                                << QStringLiteral("davaro-calc: fill: by must be level or volume, got 'height'\n");
}

void TestFillCli::refuses()
{
    QFETCH(QStringList, args);
    const Run run = RunFill(args);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.lines, QStringList());
    QTEST(run.errors, "error");
}

// Every row of a long table, byte for byte what one thread writing FillTable's rows in order gives
// (the rows are formatted in blocks on all cores).
void TestFillCli::streamsLongTables()
{
    std::vector<std::string> argv { "fill", "D=300000", "step=1", "density=1.5" };
    std::ostringstream out, err;
    QCOMPARE(CliMain(argv, out, err), 0);
    const FillTable table = FillTable::Horizontal(300000, 8630, 1.5, 1, true);
    std::string expected = "液面高度\t充满系数\t容积\t液体重量\n";
    char line[FillTable::kMaxRowText + 1];
    for (std::int64_t r = 0; r < table.rowCount(); ++r) {
        char *end = table.WriteRow(r, line, '\t');
        *end++ = '\n';
        expected.append(line, end);
    }
    QVERIFY(out.str() == expected);
    const FillRow last = table.Row(299999);
    QVERIFY(out.str().ends_with("\n1\t" + last.coefficient + '\t' + last.volume + '\t' + last.weight + '\n'));
}

void TestFillCli::level_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("printed");
    const FillVessel vessel { FillInput {} };
    QTest::newRow("half the defaults") << QStringList { "V=" + QString::number(vessel.fullVolumeM3() / 2, 'g', 17) }
                                       << "level=1300.00";
    QTest::newRow("empty") << QStringList { "V=0" } << "level=0.00";
    QTest::newRow("the list's full volume") << QStringList { "V=50.4206" } << "level=2600.00";
    QTest::newRow("the bound a refusal states") << QStringList { "V=50.4208245" } << "level=2600.00";
    QTest::newRow("the weight bound a refusal states") << QStringList { "W=43866.1173" } << "level=2600.00";
    QTest::newRow("1 m3 by weight") << QStringList { "W=870" }
                                    << "level=" + QString::number(vessel.LevelFor(1), 'f', 2);
    QTest::newRow("sphere, half") << QStringList { "vessel=1", "D=2000", "V=2.0943951023931953" } << "level=1000.00";
    QTest::newRow("0.9 L in D 3200 L 12000") << QStringList { "D=3200", "L=12000", "V=0.0009" }
                                             << "level="
            + QString::number(
                [] {
                    FillInput input;
                    input.diameterMm = 3200;
                    input.lengthMm = 12000;
                    return FillVessel(input).LevelFor(0.0009);
                }(),
                'f', 2);
}

void TestFillCli::level()
{
    QFETCH(QStringList, args);
    const Run run = RunFill(args, "fill-level");
    QCOMPARE(run.errors, QString());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.lines.size(), 1);
    QTEST(run.lines.first(), "printed");
}

void TestFillCli::levelRefuses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");
    const QString either = QStringLiteral("davaro-calc: fill-level: give either V= (m3) or W= (kg)\n");
    QTest::newRow("neither") << QStringList() << either;
    QTest::newRow("both") << QStringList { "V=1", "W=870" } << either;
    const QString volumes = QStringLiteral(
        " lies outside the vessel: 0 to 50.4208245 m3 (the full 50.4205724 and the list's rounding to six digits)\n");
    QTest::newRow("negative") << QStringList { "V=-0.5" } << "davaro-calc: fill-level: V=-0.5" + volumes;
    QTest::newRow("above full") << QStringList { "V=51" } << "davaro-calc: fill-level: V=51" + volumes;
    // The bound the message states is the last value taken.
    QTest::newRow("just above the bound stated")
        << QStringList { "V=50.4208246" } << "davaro-calc: fill-level: V=50.4208246" + volumes;
    QTest::newRow("weight above full") << QStringList { "W=1e6" }
                                       << "davaro-calc: fill-level: W=1e6 lies outside the vessel: 0 to 43866.1173 kg "
                                          "(the full 43865.898 and the list's rounding to six digits)\n";
    QTest::newRow("weight just above the bound stated")
        << QStringList { "W=43866.1174" }
        << "davaro-calc: fill-level: W=43866.1174 lies outside the vessel: 0 to 43866.1173 kg (the full 43865.898 and "
           "the list's rounding to six digits)\n";
    QTest::newRow("weight without density") << QStringList { "W=10",
        "density=0" } << "davaro-calc: fill-level: a level from a weight needs a density above 0\n";
    QTest::newRow("no diameter") << QStringList { "D=0", "V=1" }
                                 << "davaro-calc: fill-level: D must be above 0 and L not below 0\n";
    QTest::newRow("not a number") << QStringList { "V=lots" } << "davaro-calc: V: 请键入一个数。\n";
    QTest::newRow("step out of range") << QStringList { "V=1", "step=0" }
                                       << QStringLiteral("davaro-calc: step: “请填入一个在1和1000之间的整数。”\n");
}

void TestFillCli::levelRefuses()
{
    QFETCH(QStringList, args);
    const Run run = RunFill(args, "fill-level");
    QCOMPARE(run.status, 2);
    QCOMPARE(run.lines, QStringList());
    QTEST(run.errors, "error");
}

// Several values in one call: one line each, in order, as the value alone gives it; the first value
// refused ends the command with the lines before it printed.
void TestFillCli::levels_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("each");
    QTest::addColumn<QString>("error");
    const QString outside = QStringLiteral(
        " lies outside the vessel: 0 to 50.4208245 m3 (the full 50.4205724 and the list's rounding to six digits)\n");
    QTest::newRow("list") << QStringList { "V=20,30,40" } << QString() << 0 << QStringList { "V=20", "V=30", "V=40" }
                          << QString();
    QTest::newRow("list, spaces and repeats")
        << QStringList { "V=40, 0,40" } << QString() << 0 << QStringList { "V=40", "V=0", "V=40" } << QString();
    QTest::newRow("weights") << QStringList { "W=870,1740" } << QString() << 0 << QStringList { "W=870", "W=1740" }
                             << QString();
    QTest::newRow("standard input, CR LF and blank lines")
        << QStringList { "V=-" } << "20\r\n\n  30\n40" << 0 << QStringList { "V=20", "V=30", "V=40" } << QString();
    QTest::newRow("weights on standard input")
        << QStringList { "W=-", "density=1000" } << "1000\n2000\n"
        << 0 << QStringList { "W=1000 density=1000", "W=2000 density=1000" } << QString();
    QTest::newRow("list, one outside") << QStringList { "V=20,51,30" } << QString() << 2 << QStringList { "V=20" }
                                       << "davaro-calc: fill-level: V=51 (value 2 of the list)" + outside;
    QTest::newRow("list, not a number") << QStringList { "V=20,lots" } << QString() << 2 << QStringList { "V=20" }
                                        << QStringLiteral("davaro-calc: fill-level: V=lots (value 2 of the list): "
                                                          "请键入一个数。\n");
    QTest::newRow("list, empty value") << QStringList { "V=20,,30" } << QString() << 2 << QStringList { "V=20" }
                                       << QStringLiteral("davaro-calc: fill-level: V= (value 2 of the list): "
                                                         "请键入一个数。\n");
    QTest::newRow("standard input, one outside")
        << QStringList { "V=-" } << "20\n\n-1\n30\n"
        << 2 << QStringList { "V=20" } << "davaro-calc: fill-level: V=-1 (line 3 of standard input)" + outside;
    QTest::newRow("standard input, not a number")
        << QStringList { "V=-" } << "1e\n"
        << 2 << QStringList()
        << QStringLiteral("davaro-calc: fill-level: V=1e (line 1 of standard input): 请键入一个数。\n");
    QTest::newRow("standard input, a line too long")
        << QStringList { "V=-" } << "20\n" + QString(300, QLatin1Char('1')) << 2 << QStringList { "V=20" }
        << QStringLiteral("davaro-calc: fill-level: line 2 of standard input is longer than 255 characters\n");
    QTest::newRow("standard input, nothing") << QStringList { "V=-" } << "\n \n"
                                             << 2 << QStringList()
                                             << QStringLiteral("davaro-calc: fill-level: V=- found no value on "
                                                               "standard input\n");
}

void TestFillCli::levels()
{
    QFETCH(QStringList, args);
    QFETCH(QString, input);
    QFETCH(QStringList, each);
    const QByteArray text = input.toUtf8();
    const Run run = RunFill(args, "fill-level", text.constData());
    QTEST(run.errors, "error");
    QTEST(run.status, "status");
    QStringList expected;
    for (const QString &one : each) {
        const Run alone = RunFill(one.split(QLatin1Char(' ')), "fill-level");
        QCOMPARE(alone.status, 0);
        expected += alone.lines;
    }
    QCOMPARE(run.lines, expected);
}

// Rows at every stepV m³, each with the level fill-level gives for its volume.
void TestFillCli::byVolume()
{
    const Run run = RunFill({ QStringLiteral("by=volume"), QStringLiteral("stepV=5") });
    QCOMPARE(run.status, 0);
    QCOMPARE(run.lines.size(), 11);
    QCOMPARE(run.lines[1], QStringLiteral("2521.01\t0.992\t50.\t43500."));
    for (int r = 1; r <= 10; ++r) {
        const QString volume = run.lines[r].section(QLatin1Char('\t'), 2, 2);
        QCOMPARE(volume.toDouble(), 5.0 * (11 - r));
        const Run level = RunFill({ QStringLiteral("V=") + volume }, "fill-level");
        QCOMPARE(level.lines.value(0), QStringLiteral("level=") + run.lines[r].section(QLatin1Char('\t'), 0, 0));
    }
}

void TestFillCli::writesFiles_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("xlsx");
    QTest::newRow("csv") << QStringList { "vessel=1" } << "t.csv" << false;
    QTest::newRow("csv by default") << QStringList { "vessel=1" } << "t.txt" << false;
    QTest::newRow("xlsx by name") << QStringList { "vessel=1" } << "t.XLSX" << true;
    QTest::newRow("xlsx by format") << QStringList { "vessel=1", "format=xlsx" } << "t.dat" << true;
    QTest::newRow("by volume") << QStringList { "by=volume", "stepV=2" } << "v.csv" << false;
}

// out= writes the rows into the file, nothing to standard output.
void TestFillCli::writesFiles()
{
    QFETCH(QStringList, args);
    QFETCH(QString, file);
    QFETCH(bool, xlsx);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    const Run printed = RunFill(args);
    const Run run = RunFill(args + QStringList { QStringLiteral("out=") + path });
    QCOMPARE(run.errors, QString());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.lines, QStringList());
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    if (xlsx) {
        QVERIFY(bytes.startsWith("PK\x03\x04"));
        return;
    }
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF液面高度(mm),充满系数,容积(m³),液体重量(kg)\r\n"));
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    lines.removeFirst();
    lines.removeLast();
    QStringList expected = printed.lines.mid(1);
    expected.replaceInStrings(QStringLiteral("\t"), QStringLiteral(","));
    QCOMPARE(lines, expected);
}

void TestFillCli::fileRefusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown format") << QStringList { "format=ods" } << 2
                                    << "davaro-calc: fill: format must be csv or xlsx, got 'ods'\n";
    QTest::newRow("too long for a worksheet")
        << QStringList { "D=1048576", "step=1", "format=xlsx" } << 2
        << "davaro-calc: fill: 表格有 1048576 行，超过 Excel 工作表所能容纳的 1048575 行，请加大间隔或导出 CSV。\n";
    QTest::newRow("no such folder") << QStringList { "sub=missing" } << 1
                                    << "davaro-calc: fill: DIR/missing/t.csv: No such file or directory\n";
}

// A refused or failed file leaves nothing behind and prints nothing on standard output.
void TestFillCli::fileRefusals()
{
    QFETCH(QStringList, args);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("t.csv"));
    if (args.removeAll(QStringLiteral("sub=missing")) > 0)
        path = dir.filePath(QStringLiteral("missing/t.csv"));
    const Run run = RunFill(args + QStringList { QStringLiteral("out=") + path });
    QTEST(run.status, "status");
    QCOMPARE(run.lines, QStringList());
    QCOMPARE(run.errors, error.replace(QStringLiteral("DIR"), dir.path()));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

QTEST_GUILESS_MAIN(TestFillCli)
#include "test_fillcli.moc"
