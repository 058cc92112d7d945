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
    // A connected loader on its own memory grid, switches as given.
    struct Loaded
    {
        MemoryGrid grid;
        TableLoader loader;
    };
    static void Prepare(Loaded &loaded, bool fill, bool autoSize)
    {
        CurrentSwitches().m_bFillColor = fill;
        CurrentSwitches().m_bAutoCellSize = autoSize;
        loaded.loader.SetPassword(DatabasePassword());
        loaded.loader.SetDsn(QString::fromLatin1(kDataSourceName));
        QVERIFY(loaded.loader.Connect());
        loaded.loader.SetGrid(&loaded.grid);
    }
    static void LoadTable(Loaded &loaded, const QString &table)
    {
        loaded.loader.SetSql(QString::fromLatin1(kSelectAllPrefix) + table);
        loaded.loader.Load();
    }
    static Colours ColumnColours(const MemoryGrid &grid, int column)
    {
        Colours colours;
        for (int r = 1; r < grid.GetRowCount(); ++r)
            colours.append(grid.CellAt(r, column)->background);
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
        Loaded loaded;
        Prepare(loaded, false, true);
        MessageCapture messages;
        LoadTable(loaded, QStringLiteral("PLPN0_25"));
        QVERIFY(messages.messages().isEmpty());
        const MemoryGrid &grid = loaded.grid;
        QCOMPARE(grid.GetRowCount(), 7);
        QCOMPARE(grid.GetColumnCount(), 4);
        QCOMPARE(grid.GetFixedRowCount(), 1);
        QCOMPARE(grid.GetFixedColumnCount(), 1);
        QVERIFY(!grid.editable());
        QVERIFY(grid.listMode());
        QVERIFY(!grid.dragAndDrop());
        QVERIFY(grid.singleRowSelection());
        QCOMPARE(grid.textBk(), kGridTextBk);
        QCOMPARE(grid.GetRowHeight(0), kHeaderRowHeight);
        // Non-ASCII column names arrive whole (the driver's NUL quirk is cut off).
        const QStringList header = { QStringLiteral("公称通径DN"), QStringLiteral("外径"), QStringLiteral("厚度"),
            QStringLiteral("螺纹Th") };
        QCOMPARE(loaded.loader.columns(), header);
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(grid.GetItemText(0, c), header.at(c));
            QCOMPARE(grid.CellAt(0, c)->format, 0x811u);
            QCOMPARE(grid.CellAt(0, c)->background, kHeaderBk);
        }
        QCOMPARE(grid.GetItemText(1, 0), QStringLiteral("10"));
        QCOMPARE(grid.GetItemText(6, 3), QStringLiteral("M16"));
        for (int r = 1; r < 7; ++r) {
            QCOMPARE(grid.CellAt(r, 0)->format, 0x826u);
            QCOMPARE(grid.CellAt(r, 0)->background, kFirstColumnBk);
            for (int c = 1; c < 4; ++c) {
                QCOMPARE(grid.CellAt(r, c)->format, 0x8824u);
                QCOMPARE(grid.CellAt(r, c)->background, kNoColour);
            }
        }
        QCOMPARE(loaded.loader.cells().size(), 24);
        QCOMPARE(grid.autoSizes(), 1);
        QCOMPARE(grid.refreshes(), 1);
        QCOMPARE(grid.GetItemText(7, 0), QString());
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
        Loaded loaded;
        Prepare(loaded, true, true);
        LoadTable(loaded, table);
        QCOMPARE(ColumnColours(loaded.grid, column), expected);
    }

    void fillOffColoursNothing()
    {
        Loaded loaded;
        Prepare(loaded, false, true);
        LoadTable(loaded, QStringLiteral("PLPN0_25"));
        QCOMPARE(ColumnColours(loaded.grid, 1), Colours(6, kNoColour));
    }

    void settingsReadAtEveryLoad()
    {
        Loaded loaded;
        Prepare(loaded, false, true);
        LoadTable(loaded, QStringLiteral("PLPN0_25"));
        QCOMPARE(loaded.grid.autoSizes(), 1);
        CurrentSwitches().m_bFillColor = true;
        CurrentSwitches().m_bAutoCellSize = false;
        LoadTable(loaded, QStringLiteral("PLPN0_25"));
        QCOMPARE(loaded.grid.autoSizes(), 1);
        QCOMPARE(loaded.grid.CellAt(1, 1)->background, kRunQA);
        QCOMPARE(loaded.grid.GetColumnWidth(0), 35);
        for (int c = 1; c < 4; ++c)
            QCOMPARE(loaded.grid.GetColumnWidth(c), 40);
    }

    void newTableKeepsNoColoursOfTheLast()
    {
        Loaded loaded;
        Prepare(loaded, true, true);
        LoadTable(loaded, QStringLiteral("PLPN0_25"));
        QCOMPARE(loaded.grid.CellAt(1, 1)->background, kRunQA);
        // PLPN0_6 column 1 (10, 11, 12) has no runs: nothing of the coloured column may stay.
        LoadTable(loaded, QStringLiteral("PLPN0_6"));
        QCOMPARE(ColumnColours(loaded.grid, 1), Colours(3, kNoColour));
    }

    void tableWithoutRecords()
    {
        Loaded loaded;
        Prepare(loaded, true, true);
        MessageCapture messages;
        LoadTable(loaded, QStringLiteral("HG21515_95"));
        QVERIFY(messages.messages().isEmpty());
        QCOMPARE(loaded.grid.GetRowCount(), 1);
        QCOMPARE(loaded.grid.GetColumnCount(), 3);
        QCOMPARE(loaded.grid.GetItemText(0, 2), QStringLiteral("螺栓"));
        QCOMPARE(loaded.grid.CellAt(0, 1)->background, kHeaderBk);
    }

    void singleColumnTable()
    {
        Loaded loaded;
        Prepare(loaded, true, true);
        LoadTable(loaded, QStringLiteral("standard_"));
        QCOMPARE(loaded.grid.GetRowCount(), 4);
        QCOMPARE(loaded.grid.GetColumnCount(), 1);
        QCOMPARE(loaded.grid.GetFixedColumnCount(), 1);
        for (int r = 1; r < 4; ++r) {
            QCOMPARE(loaded.grid.CellAt(r, 0)->format, 0x826u);
            QCOMPARE(loaded.grid.CellAt(r, 0)->background, kNoColour);
        }
    }

    void emptyValuesShowOneBlank()
    {
        Loaded loaded;
        Prepare(loaded, false, true);
        LoadTable(loaded, QStringLiteral("JB_T4712_92_表2"));
        QCOMPARE(loaded.grid.GetItemText(1, 0), QStringLiteral(" "));
        QCOMPARE(loaded.grid.GetItemText(2, 1), QStringLiteral(" "));
        QCOMPARE(loaded.grid.GetItemText(1, 1), QStringLiteral("1000"));
    }

    // Values longer than any read buffer arrive whole.
    void longValues()
    {
        Loaded loaded;
        Prepare(loaded, false, true);
        LoadTable(loaded, QStringLiteral("standard_HG"));
        QCOMPARE(loaded.grid.GetItemText(1, 1), QStringLiteral("压力容器标准").repeated(100) + QStringLiteral("END"));
        QCOMPARE(loaded.grid.GetItemText(2, 1), QStringLiteral("短"));
    }

    void failingStatementKeepsTheGrid_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("missing table") << "select all * from PLPN25_0";
        QTest::newRow("not a statement") << "select all * from";
        QTest::newRow("not a query") << "PRAGMA user_version = 3";
    }

    void failingStatementKeepsTheGrid()
    {
        QFETCH(QString, sql);
        Loaded loaded;
        Prepare(loaded, true, true);
        LoadTable(loaded, QStringLiteral("PLPN0_25"));
        MessageCapture messages;
        loaded.loader.SetSql(sql);
        loaded.loader.Load();
        QCOMPARE(messages.messages(), QStringList { QString::fromUtf8(kNoSuchDataMessage) });
        QCOMPARE(QString::fromUtf8(kNoSuchDataMessage), QStringLiteral("数据库中无此数据，请更新! "));
        QCOMPARE(loaded.grid.GetRowCount(), 7);
        QCOMPARE(loaded.grid.GetItemText(6, 3), QStringLiteral("M16"));
        QCOMPARE(loaded.grid.CellAt(1, 1)->background, kRunQA);
        QCOMPARE(loaded.grid.refreshes(), 1);
        QVERIFY(loaded.loader.columns().isEmpty());
        QVERIFY(loaded.loader.cells().isEmpty());
    }

    void unconnectedLoaderFails()
    {
        MemoryGrid grid;
        TableLoader loader;
        loader.SetGrid(&grid);
        loader.SetSql(QStringLiteral("select all * from PLPN0_25"));
        MessageCapture messages;
        loader.Load();
        QCOMPARE(messages.messages(), QStringList { QString::fromUtf8(kNoSuchDataMessage) });
        QCOMPARE(grid.GetRowCount(), 0);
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
        Loaded loaded;
        Prepare(loaded, false, true);
        LoadTable(loaded, table);
        QCOMPARE(loaded.loader.provenance(), lines);
        QCOMPARE(loaded.grid.fixedRowToolTip(), lines.join(QLatin1Char('\n')));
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
        Loaded loaded;
        Prepare(loaded, false, true);
        MessageCapture messages;
        loaded.loader.SetSql(TableLoader::SelectAllStatement(QStringLiteral("PLPN0_6 union select 1,2,3")));
        loaded.loader.Load();
        QCOMPARE(messages.messages().size(), 1);
        loaded.loader.SetSql(TableLoader::SelectAllStatement(QStringLiteral("JB_T4712_92_表2")));
        loaded.loader.Load();
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(loaded.grid.GetRowCount(), 4);
    }
};

QTEST_GUILESS_MAIN(TestTableLoader)
#include "test_tableloader.moc"
