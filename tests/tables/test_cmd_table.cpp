// davaro2000 - engineering calculator for process plant design.
// davaro-calc table against the fixture database: the data source is added for the run and gone
// after it, the table prints as the grid shows it, its provenance goes to stderr.
#include "cli/command.h"
#include "data/datasource.h"
#include "data/tablesource.h"
#include "tests/common/testenv.h"

#include <QTest>
#include <sstream>

namespace {

struct Run
{
    int status = 0;
    QString out;
    QString err;
};

Run Table(const std::string &name)
{
    std::ostringstream out;
    std::ostringstream err;
    Run run;
    run.status = CliMain({ "table", "name=" + name }, out, err);
    run.out = QString::fromStdString(out.str());
    run.err = QString::fromStdString(err.str());
    return run;
}

} // namespace

class TestCmdTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InitTestEnvironment();
        SetDataFolderOverride(QStringLiteral(TABLES_FIXTURE_DIR));
    }
    void init() { FailOnAnyWarning(); }

    void printsTheTableAndItsProvenance()
    {
        const Run run = Table("PLPN0_25");
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out,
            QStringLiteral("公称通径DN\t外径\t厚度\t螺纹Th\n"
                           "10\t10\t1\tM12\n15\t10\t2\tM12\n20\t12\t3\tM12\n"
                           "25\t12\t4\tM16\n32\t12\t5\tm16\n40\t15\t6\tM16\n"));
        QCOMPARE(run.err,
            QStringLiteral("表名：PLPN0_25\n标准及版本：HG20592-97\n来源：EN 1092-1:2002\n"
                           "计算或转录：转录\n缺项：无\n")
                + OriginLine(TableOrigin::Shipped) + QLatin1Char('\n'));
        QVERIFY(!DataSourceExists());
    }

    void emptyValuesAndNoProvenance()
    {
        const Run run = Table("standard_");
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QStringLiteral("标准号\nGB 150-2011\nGB 151-2014\nGB 151-2014\n"));
        // Where it was read, and nothing more.
        QCOMPARE(run.err, OriginLine(TableOrigin::Shipped) + QLatin1Char('\n'));
        const Run blanks = Table("JB_T4712_92_表2");
        QCOMPARE(blanks.out.section(QLatin1Char('\n'), 1, 1), QStringLiteral(" \t1000\t "));
    }

    void unreadableTables_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "PLPN25_0";
        QTest::newRow("none given") << "";
        QTest::newRow("statement in the name") << "PLPN0_6; drop table provenance";
        QTest::newRow("quote in the name") << "PLPN0_6\" union select 1,2,3 --";
    }

    void unreadableTables()
    {
        QFETCH(QString, name);
        ExpectMissingTable(name);
        const Run run = Table(name.toStdString());
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, QStringLiteral("数据库中无此数据，请更新! \n"));
        QVERIFY(!DataSourceExists());
        // Nothing was run but the lookup: the provenance table is still there.
        QVERIFY(Table("PLPN0_25").err.startsWith(QStringLiteral("表名：PLPN0_25\n")));
    }
};

QTEST_GUILESS_MAIN(TestCmdTable)
#include "test_cmd_table.moc"
