// davaro2000 - engineering calculator for process plant design.
// The table loader against a fixture flange.dat through the real ODBC chain, into a grid in memory.
#include "data/datasource.h"
#include "data/tableloader.h"
#include "platform/message.h"
#include "platform/settings.h"
#include "tests/common/testenv.h"

#include <QTest>

using Colours = QList<GridColour>;

class TestTableLoader : public QObject
{
    Q_OBJECT

private:
    static TableLoad LoadTable(TableLoader &loader, const QString &table, bool fill, bool autoSize)
    {
        CurrentSwitches().m_bFillColor = fill;
        CurrentSwitches().m_bAutoCellSize = autoSize;
        return loader.Load(table);
    }
    static Colours ColumnColours(const GridTable &table, int column)
    {
        Colours colours;
        for (int r = 1; r < table.rows; ++r)
            colours.append(table.At(r, column).background);
        return colours;
    }

private slots:
    void initTestCase()
    {
        InitTestEnvironment();
        SetDataFolderOverride(QStringLiteral(TABLES_FIXTURE_DIR));
        QVERIFY(CreateDataSource());
    }
    void init() { FailOnAnyWarning(); }

    void tableWithRecords()
    {
        TableLoader loader;
        const TableLoad loaded = LoadTable(loader, QStringLiteral("PLPN0_25"), false, true);
        QVERIFY(loaded.message.isEmpty());
        const GridTable &table = loaded.table;
        QCOMPARE(loader.GetSql(), QStringLiteral("select all * from PLPN0_25"));
        // Non-ASCII column names arrive whole (the driver's NUL quirk is cut off).
        const QStringList header = { QStringLiteral("公称通径DN"), QStringLiteral("外径"), QStringLiteral("厚度"),
            QStringLiteral("螺纹Th") };
        const QStringList rows[] = { { "10", "10", "1", "M12" }, { "15", "10", "2", "M12" }, { "20", "12", "3", "M12" },
            { "25", "12", "4", "M16" }, { "32", "12", "5", "m16" }, { "40", "15", "6", "M16" } };
        GridTable expected(7, 4);
        expected.fixedRows = 1;
        expected.fixedColumns = 1;
        expected.headerRowHeight = kHeaderRowHeight;
        expected.sizing = GridSizing::FitContents;
        for (int c = 0; c < 4; ++c)
            expected.At(0, c) = { header.at(c), 0x811u, kHeaderBk };
        for (int r = 1; r < 7; ++r) {
            expected.At(r, 0) = { rows[r - 1].at(0), 0x826u, kFirstColumnBk };
            for (int c = 1; c < 4; ++c)
                expected.At(r, c) = { rows[r - 1].at(c), 0x8824u, kNoColour };
        }
        QVERIFY(!loader.provenance().isEmpty());
        QCOMPARE(loader.origin(), TableOrigin::Shipped);
        expected.fixedRowToolTip
            = (loader.provenance() + QStringList { OriginLine(TableOrigin::Shipped) }).join(QLatin1Char('\n'));
        QCOMPARE(table, expected);
    }

    void colourRuns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("column");
        QTest::addColumn<Colours>("expected");
        const GridColour o = kNoColour;
        // The first data column takes pair Q, the second P, the third Q again, coloured or not.
        QTest::newRow("10 10 12 12 12 15")
            << "PLPN0_25" << 1 << Colours { kRunQA, kRunQA, kRunQB, kRunQB, kRunQB, kRunQA };
        QTest::newRow("all different") << "PLPN0_25" << 2 << Colours { o, o, o, o, o, o };
        QTest::newRow("case matters") << "PLPN0_25" << 3 << Colours { kRunQA, kRunQA, kRunQA, kRunQB, kRunQA, kRunQB };
        QTest::newRow("10 11 12") << "PLPN0_6" << 1 << Colours { o, o, o };
        QTest::newRow("10 11 11") << "PLPN0_6" << 2 << Colours { kRunPA, kRunPB, kRunPB };
        QTest::newRow("blanks are equal") << "JB_T4712_92_表2" << 2 << Colours { kRunPA, kRunPA, kRunPB };
        QTest::newRow("single column") << "standard_" << 0 << Colours { o, o, o };
    }

    void colourRuns()
    {
        QFETCH(QString, table);
        QFETCH(int, column);
        QFETCH(Colours, expected);
        TableLoader loader;
        QCOMPARE(ColumnColours(LoadTable(loader, table, true, true).table, column), expected);
    }

    void fillOffColoursNothing()
    {
        TableLoader loader;
        QCOMPARE(
            ColumnColours(LoadTable(loader, QStringLiteral("PLPN0_25"), false, true).table, 1), Colours(6, kNoColour));
    }

    // Auto-size off: the fixed widths, in the units of a font with a 6-px average character.
    void settingsReadAtEveryLoad()
    {
        TableLoader loader;
        QCOMPARE(LoadTable(loader, QStringLiteral("PLPN0_25"), false, true).table.sizing, GridSizing::FitContents);
        CurrentSwitches().m_bFillColor = true;
        CurrentSwitches().m_bAutoCellSize = false;
        const GridTable table = loader.Load(QStringLiteral("PLPN0_25")).table;
        QCOMPARE(table.sizing, GridSizing::FixedWidths);
        QCOMPARE(table.fixedWidths, (std::vector<int> { 35, 40, 40, 40 }));
        QCOMPARE(table.At(1, 1).background, kRunQA);
    }

    void tableWithoutRecords()
    {
        TableLoader loader;
        const TableLoad loaded = LoadTable(loader, QStringLiteral("HG21515_95"), true, true);
        QVERIFY(loaded.message.isEmpty());
        const GridTable &table = loaded.table;
        QCOMPARE(table.rows, 1);
        QCOMPARE(table.columns, 3);
        QCOMPARE(table.fixedRows, 1);
        QCOMPARE(table.Text(0, 2), QStringLiteral("螺栓"));
        QCOMPARE(table.At(0, 1).background, kHeaderBk);
    }

    void singleColumnTable()
    {
        TableLoader loader;
        const GridTable table = LoadTable(loader, QStringLiteral("standard_"), true, true).table;
        QCOMPARE(table.rows, 4);
        QCOMPARE(table.columns, 1);
        QCOMPARE(table.fixedColumns, 1);
        for (int r = 1; r < 4; ++r)
            QCOMPARE(table.At(r, 0), (GridCell { table.Text(r, 0), 0x826u, kNoColour }));
    }

    void emptyValuesShowOneBlank()
    {
        TableLoader loader;
        const GridTable table = LoadTable(loader, QStringLiteral("JB_T4712_92_表2"), false, true).table;
        QCOMPARE(table.Text(1, 0), QStringLiteral(" "));
        QCOMPARE(table.Text(2, 1), QStringLiteral(" "));
        QCOMPARE(table.Text(1, 1), QStringLiteral("1000"));
    }

    // Values longer than any read buffer arrive whole.
    void longValues()
    {
        TableLoader loader;
        const GridTable table = LoadTable(loader, QStringLiteral("standard_HG"), false, true).table;
        QCOMPARE(table.Text(1, 1), QStringLiteral("压力容器标准").repeated(100) + QStringLiteral("END"));
        QCOMPARE(table.Text(2, 1), QStringLiteral("短"));
    }

    void failingStatementGivesAnEmptyTable_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("emptyText");
        QTest::addColumn<QString>("reason"); // the driver's, as logged; empty: nothing logged
        QTest::addColumn<bool>("missing"); // the one case that offers an import
        QTest::newRow("missing table") << "select all * from PLPN25_0"
                                       << "未收录表 PLPN25_0：可用 davaro-calc import 导入本单位的标准表"
                                       << "no such table: PLPN25_0" << true;
        QTest::newRow("not a statement") << "select all * from"
                                         << ""
                                         << "incomplete input" << false;
        // Stepped row by row, the statement is refused before it runs: nothing to log.
        QTest::newRow("not a query") << "PRAGMA user_version = 3"
                                     << ""
                                     << "" << false;
    }

    void failingStatementGivesAnEmptyTable()
    {
        QFETCH(QString, sql);
        QFETCH(QString, emptyText);
        QFETCH(QString, reason);
        QFETCH(bool, missing);
        TableLoader loader;
        LoadTable(loader, QStringLiteral("PLPN0_25"), true, true);
        MessageCapture messages;
        if (!reason.isEmpty())
            QTest::ignoreMessage(QtWarningMsg,
                QRegularExpression(QStringLiteral("^exec failed: .*") + QRegularExpression::escape(reason)));
        const TableLoad loaded = loader.LoadStatement(sql);
        // Handed back, not shown: the page shows it.
        QVERIFY(messages.messages().isEmpty());
        QCOMPARE(loaded.message, QString::fromUtf8(kNoSuchDataMessage));
        const GridTable &table = loaded.table;
        QCOMPARE(QString::fromUtf8(kNoSuchDataMessage), QStringLiteral("数据库中无此数据，请更新! "));
        GridTable expected;
        expected.emptyText = emptyText;
        expected.emptyNotice = missing ? GridNotice::MissingTable : GridNotice::None;
        QCOMPARE(table, expected);
        QVERIFY(loader.provenance().isEmpty());
        // Read shows no message; the driver's reason is still logged.
        messages.clear();
        ExpectMissingTable(QStringLiteral("PLPN25_0"));
        QVERIFY(!loader.Read(QStringLiteral("PLPN25_0")));
        QVERIFY(loader.Read(QStringLiteral("PLPN0_6")));
        QVERIFY(messages.messages().isEmpty());
    }

    void presentTables()
    {
        TableLoader loader;
        const TablePresence presence = loader.PresentTables();
        QVERIFY(presence.known);
        QVERIFY(presence.Has(QStringLiteral("PLPN0_25")));
        QVERIFY(presence.Has(QStringLiteral("plpn0_25")));
        QVERIFY(presence.Has(QStringLiteral("JB_T4712_92_表2")));
        QVERIFY(presence.Missing(QStringLiteral("PLPN25_0")));
        QVERIFY(!TablePresence().Missing(QStringLiteral("PLPN25_0")));
    }

    void provenance_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("flange table") << "PLPN0_25"
                                      << QStringList { "表名：PLPN0_25", "标准及版本：HG20592-97",
                                             "来源：EN 1092-1:2002", "计算或转录：转录", "缺项：无" };
        QTest::newRow("Chinese table name") << "JB_T4712_92_表2"
                                            << QStringList { "表名：JB_T4712_92_表2", "标准及版本：JB/T4712-92",
                                                   "来源：手册", "计算或转录：转录", "缺项：垫板宽度" };
        QTest::newRow("no row") << "PLPN0_6" << QStringList {};
    }

    void provenance()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, lines);
        TableLoader loader;
        const GridTable loaded = LoadTable(loader, table, false, true).table;
        QCOMPARE(loader.provenance(), lines);
        // The tooltip ends with where the table came from, with or without a provenance row.
        QCOMPARE(
            loaded.fixedRowToolTip, (lines + QStringList { OriginLine(TableOrigin::Shipped) }).join(QLatin1Char('\n')));
    }

    void statementOfAName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("statement");
        QTest::newRow("plain") << "PLPN0_25"
                               << "select all * from PLPN0_25";
        QTest::newRow("Chinese") << "JB_T4712_92_表10"
                                 << "select all * from JB_T4712_92_表10";
        QTest::newRow("prefix alone") << "standard_"
                                      << "select all * from standard_";
        QTest::newRow("blank") << "a b"
                               << "select all * from \"a b\"";
        QTest::newRow("injection") << "x; drop table provenance"
                                   << "select all * from \"x; drop table provenance\"";
        QTest::newRow("quote") << "x\" union select 1 --"
                               << "select all * from \"x\"\" union select 1 --\"";
        QTest::newRow("digit first") << "1abc"
                                     << "select all * from \"1abc\"";
    }

    void statementOfAName()
    {
        QFETCH(QString, name);
        QFETCH(QString, statement);
        QCOMPARE(TableLoader::SelectAllStatement(name), statement);
        QCOMPARE(TableLoader::TableOfStatement(statement), name);
    }

    void quotedNameCanOnlyNameATable()
    {
        TableLoader loader;
        ExpectMissingTable(QStringLiteral("PLPN0_6 union select 1,2,3"));
        const TableLoad injected = LoadTable(loader, QStringLiteral("PLPN0_6 union select 1,2,3"), false, true);
        QCOMPARE(injected.table.rows, 0);
        QCOMPARE(injected.message, QString::fromUtf8(kNoSuchDataMessage));
        const TableLoad quoted = loader.Load(QStringLiteral("JB_T4712_92_表2"));
        QCOMPARE(quoted.table.rows, 4);
        QVERIFY(quoted.message.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTableLoader)
#include "test_tableloader.moc"
