// davaro2000 - engineering calculator for process plant design.
// The grid widget offscreen, and the table loader filling it through the real ODBC chain.
#include "data/datasource.h"
#include "data/tableloader.h"
#include "platform/gridctrl.h"
#include "platform/message.h"
#include "platform/settings.h"
#include "tests/common/testenv.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace {

const QColor kHeader(10, 20, 30);
const QColor kFirst(200, 30, 30);
const QColor kCorner(30, 200, 30);

// rows x columns of "r<row>c<column>", one fixed row and column in colours of their own.
void Fill(GridCtrl &grid, int rows, int columns)
{
    grid.SetRowCount(rows);
    grid.SetColumnCount(columns);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const unsigned format = r == 0 ? kHeaderFormat : c == 0 ? kFirstColumnFormat : kDataFormat;
            grid.SetItem({ GVIF_TEXT | GVIF_FORMAT, r, c, format, QStringLiteral("r%1c%2").arg(r).arg(c) });
        }
        grid.SetItemBkColour(r, 0, r == 0 ? kCorner : kFirst);
    }
    for (int c = 1; c < columns; ++c)
        grid.SetItemBkColour(0, c, kHeader);
    grid.Refresh();
}

QModelIndex Index(const GridCtrl &grid, int row, int column)
{
    return grid.view()->model()->index(row, column);
}

// Clicks where the cell is on screen, on whichever widget is on top there.
void ClickCell(GridCtrl &grid, int row, int column)
{
    const QPoint inViewport = grid.view()->visualRect(Index(grid, row, column)).center();
    const QPoint inGrid = grid.view()->viewport()->mapTo(&grid, inViewport);
    QWidget *target = grid.childAt(inGrid);
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&grid, inGrid));
}

} // namespace

class TestGridCtrl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InitTestEnvironment();
        SetDataFolderOverride(QStringLiteral(TABLES_FIXTURE_DIR));
        QVERIFY(CreateDataSource());
    }
    void init() { FailOnAnyWarning(); }

    void countsAndCellsOutsideTheGrid()
    {
        GridCtrl grid;
        QCOMPARE(grid.GetRowCount(), 0);
        QCOMPARE(grid.GetColumnCount(), 0);
        QCOMPARE(grid.GetFixedRowCount(), 0);
        QCOMPARE(grid.GetFixedColumnCount(), 0);
        QVERIFY(!grid.SetItemText(0, 0, QStringLiteral("x")));
        Fill(grid, 3, 3);
        QCOMPARE(grid.GetItemText(-1, 0), QString());
        QCOMPARE(grid.GetItemText(3, 0), QString());
        QCOMPARE(grid.GetItemText(0, 3), QString());
        QVERIFY(!grid.SetItemBkColour(3, 3, kHeader));
        // Rows and columns that stay keep their cells; the fixed counts shrink with the grid.
        grid.SetRowCount(5);
        grid.SetColumnCount(2);
        QCOMPARE(grid.GetItemText(2, 1), QStringLiteral("r2c1"));
        QCOMPARE(grid.GetItemText(4, 1), QString());
        QCOMPARE(grid.GetItemBkColour(2, 0), kFirst);
        QCOMPARE(grid.GetItemBkColour(2, 1), QColor());
        grid.SetRowCount(0);
        QCOMPARE(grid.GetFixedRowCount(), 0);
        QCOMPARE(grid.view()->model()->rowCount(), 0);
    }

    void drawFormats_data()
    {
        QTest::addColumn<unsigned>("format");
        QTest::addColumn<int>("alignment");
        QTest::newRow("header 0x811") << 0x811u << int(Qt::AlignHCenter | Qt::AlignTop);
        QTest::newRow("first column 0x826") << 0x826u << int(Qt::AlignRight | Qt::AlignVCenter);
        QTest::newRow("data 0x8824") << 0x8824u << int(Qt::AlignLeft | Qt::AlignVCenter);
    }

    void drawFormats()
    {
        QFETCH(unsigned, format);
        QFETCH(int, alignment);
        GridCtrl grid;
        grid.SetRowCount(1);
        grid.SetColumnCount(1);
        QVERIFY(grid.SetItemFormat(0, 0, format));
        QCOMPARE(grid.GetItemFormat(0, 0), format);
        QCOMPARE(Index(grid, 0, 0).data(Qt::TextAlignmentRole).toInt(), alignment);
    }

    void backgroundsAndEditing()
    {
        GridCtrl grid;
        Fill(grid, 3, 3);
        grid.SetTextBkColor(QColor(255, 255, 239));
        grid.SetItemBkColour(2, 2, kHeader);
        QCOMPARE(Index(grid, 1, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 239));
        QCOMPARE(Index(grid, 2, 2).data(Qt::BackgroundRole).value<QBrush>().color(), kHeader);
        QCOMPARE(Index(grid, 1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), kFirst);
        QVERIFY(Index(grid, 1, 1).flags() & Qt::ItemIsEditable);
        grid.SetEditable(false);
        QVERIFY(!(Index(grid, 1, 1).flags() & Qt::ItemIsEditable));
        QVERIFY(!(Index(grid, 0, 1).flags() & Qt::ItemIsSelectable));
    }

    // Row 0 and column 0 are painted in place however far the rest is scrolled.
    void fixedCellsStayInView()
    {
        GridCtrl grid;
        grid.resize(300, 200);
        Fill(grid, 200, 30);
        grid.SetRowHeight(0, 40);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.view()->verticalScrollBar()->setValue(grid.view()->verticalScrollBar()->maximum());
        grid.view()->horizontalScrollBar()->setValue(grid.view()->horizontalScrollBar()->maximum());
        QVERIFY(grid.view()->verticalScrollBar()->value() > 1000);
        QTest::qWait(20);
        const QImage image = grid.grab().toImage();
        QCOMPARE(image.pixelColor(150, 10), kHeader);
        QCOMPARE(image.pixelColor(10, 150), kFirst);
        QCOMPARE(image.pixelColor(10, 10), kCorner);
        // The last row and column are in view below and beside them.
        const QRect last = grid.view()->visualRect(Index(grid, 199, 29));
        QVERIFY(grid.view()->viewport()->rect().contains(last));
        // Keyboard moves keep the current cell clear of the header.
        grid.view()->setCurrentIndex(Index(grid, 5, 5));
        grid.view()->scrollTo(Index(grid, 5, 5));
        QVERIFY(grid.view()->visualRect(Index(grid, 5, 5)).top() >= 40);
    }

    void autoSizeLeavesTheHeaderRowOut()
    {
        GridCtrl grid;
        Fill(grid, 4, 3);
        grid.SetRowHeight(0, 40);
        grid.SetItemText(0, 1, QStringLiteral("螺栓孔中心圆直径K"));
        grid.SetItemText(3, 2, QStringLiteral("a much longer data text"));
        grid.AutoSize(true);
        const QFontMetrics metrics(grid.view()->font());
        QCOMPARE(grid.GetRowHeight(0), 40);
        QVERIFY(grid.GetRowHeight(1) >= metrics.height());
        QVERIFY(grid.GetColumnWidth(2) > metrics.horizontalAdvance(QStringLiteral("a much longer data text")));
        // The wrapping header text fits its 40 pixels: no wider than one line, no narrower than needed.
        const int width = grid.GetColumnWidth(1);
        QVERIFY(width < metrics.horizontalAdvance(QStringLiteral("螺栓孔中心圆直径K")));
        QVERIFY(metrics.boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap, QStringLiteral("螺栓孔中心圆直径K"))
                    .height()
            <= 40);
    }

    // A large table is measured on a sample of its rows, a small one completely.
    void autoSizeSamplesLargeTables_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("longRow");
        QTest::addColumn<bool>("measured");
        QTest::newRow("small, last row") << 40 << 39 << true;
        QTest::newRow("at the limit, last row")
            << GridCtrl::kAutoSizeSampleRows + 1 << GridCtrl::kAutoSizeSampleRows << true;
        QTest::newRow("large, first rows") << 5001 << 500 << true;
        QTest::newRow("large, last row") << 5001 << 5000 << true;
        QTest::newRow("large, between samples") << 5001 << 502 << false;
    }

    void autoSizeSamplesLargeTables()
    {
        QFETCH(int, rows);
        QFETCH(int, longRow);
        QFETCH(bool, measured);
        GridCtrl grid;
        Fill(grid, rows, 2);
        const QString text(200, QLatin1Char('W'));
        grid.SetItemText(longRow, 1, text);
        grid.AutoSize(true);
        const int wide = QFontMetrics(grid.view()->font()).horizontalAdvance(text);
        QCOMPARE(grid.GetColumnWidth(1) > wide, measured);
    }

    void copy_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("text");
        QTest::newRow("no selection: all rows") << -1 << "r0c0\tr0c1\tr0c2\nr1c0\tr1c1\tr1c2\nr2c0\ta b\tr2c2\n";
        QTest::newRow("selected row") << 2 << "r0c0\tr0c1\tr0c2\nr2c0\ta b\tr2c2\n";
    }

    void copy()
    {
        QFETCH(int, selected);
        QFETCH(QString, text);
        GridCtrl grid;
        Fill(grid, 3, 3);
        grid.SetListMode(true);
        grid.SetSingleRowSelection(true);
        grid.SetItemText(2, 1, QStringLiteral("a\tb"));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        if (selected > 0)
            ClickCell(grid, selected, 2);
        QCOMPARE(grid.GetSelectedRow(), selected);
        QCOMPARE(grid.CopyText(), text);
        QApplication::clipboard()->clear();
        grid.view()->setFocus();
        QTest::keySequence(grid.view(), QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), text);
    }

    void listModeSelectsOneWholeRow()
    {
        GridCtrl grid;
        grid.resize(300, 200);
        Fill(grid, 6, 4);
        grid.SetListMode(true);
        grid.SetSingleRowSelection(true);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        ClickCell(grid, 3, 2);
        QCOMPARE(grid.GetSelectedRow(), 3);
        QVERIFY(grid.view()->selectionModel()->isSelected(Index(grid, 3, 1)));
        QVERIFY(grid.view()->selectionModel()->isSelected(Index(grid, 3, 3)));
        QVERIFY(!grid.view()->selectionModel()->isSelected(Index(grid, 3, 0)));
        // A click on the fixed first cell of a row selects that row instead.
        ClickCell(grid, 4, 0);
        QCOMPARE(grid.GetSelectedRow(), 4);
        QVERIFY(!grid.view()->selectionModel()->isSelected(Index(grid, 3, 2)));
    }

    void loaderFillsTheGridWithItsProvenance()
    {
        CurrentSwitches().m_bFillColor = true;
        CurrentSwitches().m_bAutoCellSize = false;
        GridCtrl grid;
        SetUpTableGrid(&grid);
        TableLoader loader;
        grid.SetTable(loader.Load(QStringLiteral("PLPN0_25")));
        QCOMPARE(grid.GetRowCount(), 7);
        QCOMPARE(grid.GetItemText(0, 0), QStringLiteral("公称通径DN"));
        QCOMPARE(grid.GetItemBkColour(0, 0), QColor(125, 137, 110));
        QCOMPARE(grid.GetItemBkColour(1, 0), QColor(255, 120, 110));
        QCOMPARE(grid.GetItemBkColour(3, 1), QColor(220, 250, 188));
        QCOMPARE(grid.GetColumnWidth(0), grid.ScaledWidth(35));
        QCOMPARE(grid.GetColumnWidth(3), grid.ScaledWidth(40));
        QCOMPARE(grid.GetRowHeight(0), 40);
        QVERIFY(!grid.IsEditable());
        QVERIFY(grid.GetListMode());
        QCOMPARE(grid.GetTextBkColor(), QColor(255, 255, 239));
        const QString tip = Index(grid, 0, 2).data(Qt::ToolTipRole).toString();
        QVERIFY(grid.GetFixedRowToolTip().startsWith(QStringLiteral("表名：PLPN0_25\n标准及版本：HG20592-97\n")));
        QVERIFY(tip.startsWith(QStringLiteral("<p>表名：PLPN0_25<br/>标准及版本：HG20592-97<br/>")));

        // A failed load leaves nothing of the table before: no rows, no header, no tooltip; one line
        // names the missing table.
        MessageCapture messages;
        grid.SetTable(loader.Load(QStringLiteral("nothing_here")));
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(grid.GetRowCount(), 0);
        QCOMPARE(grid.GetColumnCount(), 0);
        QCOMPARE(grid.GetFixedRowToolTip(), QString());
        QCOMPARE(
            grid.GetEmptyText(), QStringLiteral("未收录表 nothing_here：可用 davaro-calc import 导入本单位的标准表"));

        // PLPN0_6 column 1 (10, 11, 12) has no runs: nothing of a coloured column may stay.
        grid.SetTable(loader.Load(QStringLiteral("PLPN0_25")));
        grid.SetTable(loader.Load(QStringLiteral("PLPN0_6")));
        for (int r = 1; r < grid.GetRowCount(); ++r)
            QCOMPARE(grid.GetItemBkColour(r, 1), QColor());
        QVERIFY(!Index(grid, 0, 1).data(Qt::ToolTipRole).isValid());
        QCOMPARE(grid.GetTable(), loader.Read(QStringLiteral("PLPN0_6")).value());
    }
};

QTEST_MAIN(TestGridCtrl)
#include "test_gridctrl.moc"
