// davaro2000 - engineering calculator for process plant design.
// davaro-calc fill: the list's texts as tab-separated lines, refusals with the page's messages.
#include "cli/command.h"
#include "pages/fill/fillcalc.h"
#include "tests/common/testenv.h"

#include <QTest>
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
};

namespace {

struct Run
{
    int status;
    QStringList lines;
    QString errors;
};

Run RunFill(const QStringList &args)
{
    std::vector<std::string> argv { "fill" };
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
}

void TestFillCli::prints()
{
    QFETCH(QStringList, args);
    const Run run = RunFill(args);
    QCOMPARE(run.errors, QString());
    QCOMPARE(run.status, 0);
    QFETCH(int, rows);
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
                              << QStringLiteral(
                                     "davaro-calc: fill: vessel must be 0 (horizontal) or 1 (sphere), got '2'\n");
    QTest::newRow("unknown heads") << QStringList { "heads=flat" }
                                   << QStringLiteral(
                                          "davaro-calc: fill: heads must be elliptical or hemispherical, got 'flat'\n");
}

void TestFillCli::refuses()
{
    QFETCH(QStringList, args);
    const Run run = RunFill(args);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.lines, QStringList());
    QTEST(run.errors, "error");
}

// Every row of a long table, exactly the texts FillTable gives.
void TestFillCli::streamsLongTables()
{
    const Run run = RunFill({ QStringLiteral("D=300000"), QStringLiteral("step=1"), QStringLiteral("density=1.5") });
    QCOMPARE(run.status, 0);
    QCOMPARE(run.lines.size(), 300001);
    const FillTable table = FillTable::Horizontal(300000, 8630, 1.5, 1, true);
    for (int r = 0; r < 300000; r += 997) {
        const FillRow row = table.Row(r);
        QCOMPARE(
            run.lines[r + 1].toStdString(), row.level + '\t' + row.coefficient + '\t' + row.volume + '\t' + row.weight);
    }
    QCOMPARE(run.lines.last(),
        QString::fromStdString(table.Row(299999).level + '\t' + table.Row(299999).coefficient + '\t'
            + table.Row(299999).volume + '\t' + table.Row(299999).weight));
}

QTEST_GUILESS_MAIN(TestFillCli)
#include "test_fillcli.moc"
