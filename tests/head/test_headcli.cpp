// davaro2000 - engineering calculator for process plant design.
// davaro-calc head in both editions, on the fixture database and ft.lib.
#include "cli/command.h"
#include "data/datasource.h"
#include "data/headdata.h"
#include "tests/common/runcli.h"
#include "tests/common/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sstream>

class TestHeadCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InitTestEnvironment();
        const QDir dir(m_folder.path());
        QVERIFY(QFile::copy(QStringLiteral(HEAD_FIXTURE_DB), dir.filePath(QStringLiteral("flange.dat"))));
        QVERIFY(QFile::copy(
            SourceFolder() + QStringLiteral("/tests/head/fixtures/ft.lib"), dir.filePath(QStringLiteral("ft.lib"))));
    }
    void init()
    {
        FailOnAnyWarning();
        SetDataFolderOverride(m_folder.path());
    }
    void cleanup() { SetDataFolderOverride(BuildBinFolder()); }

    void run_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        const QString none = QStringLiteral("depth=\nweight=\nvolume=\narea=\n");
        QTest::newRow("defaults") << QStringList() << 0 << "label=总深度H:\n" + none << "";
        QTest::newRow("EHB") << QStringList { "DN=159", "thickness=8" } << 0
                             << "label=总高度H:\ndepth=64.75\nweight=2.21\nvolume=0.0013\narea=0.0399\n"
                             << "";
        QTest::newRow("EHA") << QStringList { "DN=1000", "thickness=10" } << 0
                             << "label=总深度H:\ndepth=275\nweight=100.4\nvolume=0.1505\narea=1.1625\n"
                             << "";
        QTest::newRow("thickness not offered") << QStringList { "DN=300", "thickness=10" } << 1 << ""
                                               << "davaro-calc: head: DN 300 没有厚度 10（有：4 6 8）\n";
        QTest::newRow("file defaults") << QStringList { "mode=file" } << 0 << "label=直边(mm):\n" + none << "";
        QTest::newRow("file") << QStringList { "mode=file", "DN=1000", "thickness=8" } << 0
                              << "label=直边(mm):\ndepth=25\nweight=47.5 (95)\nvolume=0.1505\narea=1.1625\n"
                              << "";
        QTest::newRow("file diameter missing") << QStringList { "mode=file", "DN=2000" } << 1 << ""
                                               << "davaro-calc: head: ft.lib 中没有直径 2000\n";
        QTest::newRow("bad mode") << QStringList { "mode=x" } << 2 << ""
                                  << "davaro-calc: head: mode must be db or file, got 'x'\n";
    }

    void run()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const CliRun run = RunCli(QStringLiteral("head"), args);
        QCOMPARE(run.status, status);
        QCOMPARE(run.out, out);
        QCOMPARE(run.err, err);
        // Commands never add a data source.
        QVERIFY(!DataSourceExists());
    }

    // Outside texts that would change the statement if pasted into it find nothing, as an unknown
    // plain value finds nothing: no driver error, never another row.
    void outsideValues_data()
    {
        QTest::addColumn<QString>("diameter");
        QTest::addColumn<QString>("thickness");
        QTest::addColumn<QString>("plainDiameter"); // unknown, of the same series
        QTest::addColumn<QString>("plainThickness");
        const QString shown[] = { QStringLiteral("159"), QStringLiteral("1000") };
        const QString unknown[] = { QStringLiteral("157"), QStringLiteral("1001") };
        const QStringList fragments { QStringLiteral("'"), QStringLiteral("' or '1'='1"), QStringLiteral("' or 1=1 --"),
            QStringLiteral("\" or \"1\"=\"1"), QStringLiteral("; drop table EHB"),
            QStringLiteral("' union select * from EHB --") };
        for (int series = 0; series < 2; ++series) {
            for (const QString &fragment : fragments) {
                QTest::newRow(qPrintable(shown[series] + QStringLiteral(" diameter") + fragment))
                    << shown[series] + fragment << QStringLiteral("8") << unknown[series] << QStringLiteral("8");
                QTest::newRow(qPrintable(shown[series] + QStringLiteral(" thickness 8") + fragment))
                    << shown[series] << QStringLiteral("8") + fragment << shown[series] << QStringLiteral("99");
            }
        }
    }

    void outsideValues()
    {
        QFETCH(QString, diameter);
        QFETCH(QString, thickness);
        QFETCH(QString, plainDiameter);
        QFETCH(QString, plainThickness);

        const HeadThicknessRows rows = QueryHeadThicknesses(diameter);
        const HeadThicknessRows plainRows = QueryHeadThicknesses(plainDiameter);
        QVERIFY(rows.ok);
        QCOMPARE(rows.thicknesses, plainRows.thicknesses);
        QCOMPARE(rows.weights, plainRows.weights);

        const HeadDbValues values = QueryHeadValues(diameter, thickness);
        const HeadDbValues plainValues = QueryHeadValues(plainDiameter, plainThickness);
        QVERIFY(values.ok);
        QCOMPARE(values.depth, plainValues.depth);
        QCOMPARE(values.weight, plainValues.weight);
        QCOMPARE(values.volume, plainValues.volume);
        QCOMPARE(values.area, plainValues.area);

        // The command says what the page says for an unknown value.
        const CliRun run = RunCli(QStringLiteral("head"), { "DN=" + diameter, "thickness=" + thickness });
        const CliRun plain = RunCli(QStringLiteral("head"), { "DN=" + plainDiameter, "thickness=" + plainThickness });
        QCOMPARE(run.status, plain.status);
        QCOMPARE(run.out, plain.out);
        QString err = run.err;
        if (diameter != plainDiameter)
            err.replace(diameter, plainDiameter);
        if (thickness != plainThickness)
            err.replace(thickness, plainThickness);
        QCOMPARE(err, plain.err);
    }

private:
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(TestHeadCli)
#include "test_headcli.moc"
