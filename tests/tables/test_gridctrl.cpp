// davaro2000 - engineering calculator for process plant design.
// The grid widget offscreen, and the table loader filling it through the real ODBC chain.
#include "data/datasource.h"
#include "data/tableloader.h"
#include "platform/gridctrl.h"
#include "platform/message.h"
#include "platform/settings.h"
#include "tablegrid/tablegrid.h"
#include "tests/common/testenv.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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

// A table as the loader makes them: a header row, a first column of sizes, texts to find.
GridTable Standards()
{
    const QStringList rows[] = { { "标准号", "名称", "来源" }, { "1", "GB 150-1998", "钢制压力容器" },
        { "2", "GB/T 150", "http://example.com/std/1" }, { "3", "HG 20592", "管法兰" },
        { "4", "JB/T 4712", "鞍式支座 GB150 引用" } };
    GridTable table(5, 3);
    table.fixedRows = 1;
    table.fixedColumns = 1;
    table.headerRowHeight = 40;
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 3; ++c)
            table.At(r, c) = { rows[r].at(c), r == 0 ? kHeaderFormat : c == 0 ? kFirstColumnFormat : kDataFormat };
    }
    return table;
}

// The x of a column's right border in the views' viewports.
int BorderX(const GridCtrl &grid, int column)
{
    return grid.view()->columnViewportPosition(column) + grid.GetColumnWidth(column);
}

// Receives the addresses the grid opens.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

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

    // The grid's model stays a sound model through what the pages do to the grid: cells filled one
    // by one, a table handed over whole, rows and columns added and taken away, a find, an edit.
    void modelHoldsUpUnderTheTester()
    {
        GridCtrl grid;
        QAbstractItemModel *model = grid.view()->model();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        Fill(grid, 6, 4);
        QCOMPARE(model->rowCount(), 6);
        QCOMPARE(model->columnCount(), 4);
        QVERIFY(model->setData(model->index(2, 2), QStringLiteral("edited")));
        QCOMPARE(grid.GetItemText(2, 2), QStringLiteral("edited"));
        QVERIFY(!model->setData(model->index(0, 2), QStringLiteral("header"))); // fixed cells stay
        grid.SetEditable(false);
        QVERIFY(!model->setData(model->index(3, 2), QStringLiteral("locked")));
        grid.SetRowCount(9);
        grid.SetRowCount(3);
        grid.SetColumnCount(6);
        grid.SetColumnCount(2);
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->columnCount(), 2);

        GridTable table(5, 3);
        table.fixedRows = 1;
        table.sizing = GridSizing::FitContents;
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 3; ++c)
                table.At(r, c).text = QStringLiteral("t%1%2").arg(r).arg(c);
        }
        grid.SetTable(table);
        QCOMPARE(model->rowCount(), 5);
        QCOMPARE(model->data(model->index(4, 2)).toString(), QStringLiteral("t42"));
        grid.OpenFind();
        grid.Find(QStringLiteral("t3"));
        QCOMPARE(grid.FindMatches().size(), size_t(3));
        grid.SetRowCount(2);
        QVERIFY(grid.FindMatches().empty());
        grid.Clear(QStringLiteral("none"));
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(model->columnCount(), 0);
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
        // Ctrl+A after a click: every data row again.
        QTest::newRow("Ctrl+A") << 0 << "r0c0\tr0c1\tr0c2\nr1c0\tr1c1\tr1c2\nr2c0\ta b\tr2c2\n";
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
        grid.view()->setFocus();
        if (selected == 0) {
            ClickCell(grid, 2, 2);
            QTest::keySequence(grid.view(), QKeySequence::SelectAll);
            QCOMPARE(grid.SelectedRows(), (std::vector<int> { 1, 2 }));
            selected = 1;
        }
        QCOMPARE(grid.GetSelectedRow(), selected);
        QCOMPARE(grid.CopyText(), text);
        QApplication::clipboard()->clear();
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
        SetUpTableGrid(&grid, nullptr, {});
        TableLoader loader;
        ShowTableLoad(&grid, loader.Load(QStringLiteral("PLPN0_25")));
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
        ExpectMissingTable(QStringLiteral("nothing_here"));
        ShowTableLoad(&grid, loader.Load(QStringLiteral("nothing_here")));
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(grid.GetRowCount(), 0);
        QCOMPARE(grid.GetColumnCount(), 0);
        QCOMPARE(grid.GetFixedRowToolTip(), QString());
        QCOMPARE(
            grid.GetEmptyText(), QStringLiteral("未收录表 nothing_here：可用 davaro-calc import 导入本单位的标准表"));

        // PLPN0_6 column 1 (10, 11, 12) has no runs: nothing of a coloured column may stay.
        ShowTableLoad(&grid, loader.Load(QStringLiteral("PLPN0_25")));
        ShowTableLoad(&grid, loader.Load(QStringLiteral("PLPN0_6")));
        for (int r = 1; r < grid.GetRowCount(); ++r)
            QCOMPARE(grid.GetItemBkColour(r, 1), QColor());
        // Only where the table came from: PLPN0_25's provenance is gone with it.
        QCOMPARE(grid.GetFixedRowToolTip(), OriginLine(TableOrigin::Shipped));
        GridTable read = loader.Read(QStringLiteral("PLPN0_6")).value();
        read.fixedRowToolTip = OriginLine(TableOrigin::Shipped); // Read carries no tooltip
        QCOMPARE(grid.GetTable(), read);
    }

    void tableValueRoundTrip()
    {
        GridCtrl grid;
        GridTable table = Standards();
        table.At(2, 2).background = Rgb(1, 2, 3);
        grid.SetTable(table);
        QCOMPARE(grid.GetTable(), table);
        QCOMPARE(grid.GetItemBkColour(2, 2), QColor(1, 2, 3));
        QCOMPARE(grid.GetRowHeight(0), 40);
        QCOMPARE(Index(grid, 2, 1).data().toString(), QStringLiteral("GB/T 150"));
        // Cell operations change the value the grid keeps.
        grid.SetItemText(3, 1, QStringLiteral("x"));
        QCOMPARE(grid.GetTable().Text(3, 1), QStringLiteral("x"));
    }

    void fixedWidthsFollowTheFont()
    {
        GridCtrl grid;
        GridTable table = Standards();
        table.sizing = GridSizing::FixedWidths;
        table.fixedWidths = { 35, 40, 40 };
        grid.SetTable(table);
        const double average
            = QFontMetricsF(grid.view()->font())
                  .horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"))
            / 52;
        QCOMPARE(grid.AverageCharacterWidth(), average);
        QCOMPARE(grid.GetColumnWidth(0), qRound(35 * average / 6.0));
        QCOMPARE(grid.GetColumnWidth(2), qRound(40 * average / 6.0));
    }

    // Only a cell that shows less than its text has the whole text as its tooltip; the header keeps
    // the provenance.
    void toolTipOnCutCells_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("tip");
        QTest::newRow("fits") << 3 << 1 << 200 << "";
        QTest::newRow("cut") << 3 << 1 << 30 << "HG 20592";
        QTest::newRow("first column, fits") << 1 << 0 << 40 << "";
        QTest::newRow("blank") << 1 << 2 << 4 << "";
        QTest::newRow("header") << 0 << 1 << 4 << "表名：X";
    }

    void toolTipOnCutCells()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, width);
        QFETCH(QString, tip);
        GridCtrl grid;
        GridTable table = Standards();
        table.At(1, 2).text = QStringLiteral(" ");
        table.fixedRowToolTip = QStringLiteral("表名：X");
        grid.SetTable(table);
        grid.SetColumnWidth(column, width);
        QCOMPARE(grid.ToolTipOf(row, column), tip);
        const QVariant shown = Index(grid, row, column).data(Qt::ToolTipRole);
        QCOMPARE(shown.isValid(), !tip.isEmpty());
        if (!tip.isEmpty())
            QCOMPARE(shown.toString(), QStringLiteral("<p>%1</p>").arg(tip));
    }

    void borderDoubleClickFitsAndDragWidens()
    {
        GridCtrl grid;
        grid.resize(400, 200);
        GridTable table = Standards();
        const QString longText = QStringLiteral("GB 150.1~150.4-2011 压力容器 第1部分：通用要求");
        table.At(4, 1).text = longText;
        grid.SetTable(table);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QVERIFY(grid.IsCut(4, 1));
        QWidget *header = grid.fixedRowView()->viewport();
        QCOMPARE(grid.ColumnBorderAt(BorderX(grid, 1) + 2), 1);
        QCOMPARE(grid.ColumnBorderAt(BorderX(grid, 1) - 20), -1);
        QTest::mouseDClick(header, Qt::LeftButton, {}, QPoint(BorderX(grid, 1) + 1, 10));
        QVERIFY(grid.GetColumnWidth(1) > QFontMetrics(grid.view()->font()).horizontalAdvance(longText));
        QVERIFY(!grid.IsCut(4, 1));
        QVERIFY(grid.ToolTipOf(4, 1).isEmpty());

        // Dragging the border of the fixed first column, in the corner.
        const int before = grid.GetColumnWidth(0);
        QWidget *corner = grid.view()->findChildren<QTableView *>().last()->viewport();
        const QPoint grip(BorderX(grid, 0), 10);
        QTest::mousePress(corner, Qt::LeftButton, {}, grip);
        QTest::mouseMove(corner, grip + QPoint(30, 0));
        QTest::mouseRelease(corner, Qt::LeftButton, {}, grip + QPoint(30, 0));
        QCOMPARE(grid.GetColumnWidth(0), before + 30);
        // The widths last until the next table.
        grid.SetTable(Standards());
        QCOMPARE(grid.GetColumnWidth(0), before);
    }

    void numberForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("blank left out") << "GB 150-1998"
                                        << "GB150" << true;
        QTest::newRow("/T left out") << "GB/T 150"
                                     << "GB150" << true;
        QTest::newRow("pattern with /T") << "GB 150-1998"
                                         << "gb/t 150" << true;
        QTest::newRow("either case") << "JB/T 4712"
                                     << "jb4712" << true;
        QTest::newRow("another number") << "GB 151-2014"
                                        << "GB150" << false;
        QTest::newRow("full-width blank") << "GB　150"
                                          << "GB150" << true;
        QTest::newRow("a size") << "M16"
                                << "16" << true;
        QTest::newRow("Chinese") << "钢制压力容器"
                                 << "压力" << true;
        QTest::newRow("only a slash T") << "GB/T 150"
                                        << "/T" << true;
        QTest::newRow("longer than the text") << "GB"
                                              << "GB150" << false;
    }

    void numberForms()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(GridTextMatches(text, pattern), matches);
    }

    void findMarksAndMoves()
    {
        QDialog sheet;
        int defaultPresses = 0;
        auto *button = new QPushButton(QStringLiteral("最小化"), &sheet);
        button->setDefault(true);
        connect(button, &QPushButton::clicked, &sheet, [&]() { ++defaultPresses; });
        auto *grid = new GridCtrl(&sheet);
        grid->setGeometry(0, 30, 400, 200);
        grid->SetListMode(true);
        grid->SetSingleRowSelection(true);
        grid->EnableFind(&sheet);
        grid->SetTable(Standards());
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        grid->view()->setFocus();
        QTest::keySequence(grid->view(), QKeySequence::Find);
        QVERIFY(grid->IsFindOpen());
        QVERIFY(grid->findEdit()->hasFocus());
        QTest::keyClicks(grid->findEdit(), QStringLiteral("GB150"));
        // Row 1 "GB 150-1998", row 2 "GB/T 150", row 4 "... GB150 引用".
        QCOMPARE(grid->FindMatches(), (std::vector<int> { 1 * 3 + 1, 2 * 3 + 1, 4 * 3 + 2 }));
        QCOMPARE(grid->CurrentMatch(), 4);
        QCOMPARE(grid->GetSelectedRow(), 1);
        QCOMPARE(Index(*grid, 2, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 236, 139));
        QTest::keyClick(grid->findEdit(), Qt::Key_Return);
        QCOMPARE(grid->CurrentMatch(), 7);
        QTest::keyClick(grid->findEdit(), Qt::Key_F3);
        QCOMPARE(grid->CurrentMatch(), 14);
        QCOMPARE(grid->GetSelectedRow(), 4);
        QTest::keyClick(grid->findEdit(), Qt::Key_F3);
        QCOMPARE(grid->CurrentMatch(), 4); // round to the first
        QTest::keyClick(grid->findEdit(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(grid->CurrentMatch(), 14);
        QCOMPARE(defaultPresses, 0);
        // Esc closes the bar and nothing else.
        QTest::keyClick(grid->findEdit(), Qt::Key_Escape);
        QVERIFY(!grid->IsFindOpen());
        QVERIFY(sheet.isVisible());
        QCOMPARE(sheet.result(), 0);
        QVERIFY(grid->FindMatches().empty());
        QCOMPARE(Index(*grid, 2, 1).data(Qt::BackgroundRole).value<QBrush>().color(), grid->GetTextBkColor());
        // Opened again, the bar finds its text in the table shown now.
        QTest::keySequence(grid->view(), QKeySequence::Find);
        QCOMPARE(grid->FindMatches().size(), size_t(3));
        GridTable other = Standards();
        other.At(3, 1).text = QStringLiteral("GB/T150.2");
        grid->SetTable(other);
        QCOMPARE(grid->FindMatches().size(), size_t(4));
    }

    // As the program runs its sheet: inside exec(), where a hidden dialog ends the loop.
    void escInTheFindBarKeepsTheSheetRunning()
    {
        QDialog sheet;
        auto *button = new QPushButton(QStringLiteral("最小化"), &sheet);
        button->setDefault(true);
        connect(button, &QPushButton::clicked, &sheet, &QDialog::reject);
        auto *grid = new GridCtrl(&sheet);
        grid->setGeometry(0, 30, 400, 200);
        grid->EnableFind(&sheet);
        grid->SetTable(Standards());
        bool shownAfterKeys = false;
        QTimer::singleShot(0, &sheet, [&]() {
            grid->view()->setFocus();
            QTest::keySequence(grid->view(), QKeySequence::Find);
            QTest::keyClicks(grid->findEdit(), QStringLiteral("GB"));
            QTest::keyClick(grid->findEdit(), Qt::Key_Return);
            QTest::keyClick(grid->findEdit(), Qt::Key_Escape);
            shownAfterKeys = sheet.isVisible() && !grid->IsFindOpen();
            sheet.done(7);
        });
        QCOMPARE(sheet.exec(), 7);
        QVERIFY(shownAfterKeys);
    }

    void findGoesElsewhereAtTheEnd()
    {
        GridCtrl grid;
        grid.SetTable(Standards());
        int asked = 0;
        grid.SetFindElsewhere([&](const QString &pattern, bool forward) {
            ++asked;
            if (!forward)
                return false;
            GridTable other = Standards();
            other.At(1, 1).text = pattern;
            other.At(3, 1).text = pattern;
            grid.SetTable(other);
            return true;
        });
        grid.OpenFind();
        grid.Find(QStringLiteral("HG20592"));
        QCOMPARE(grid.FindMatches(), std::vector<int> { 10 });
        grid.FindPrevious(); // nothing before: round within the table
        QCOMPARE(asked, 1);
        QCOMPARE(grid.CurrentMatch(), 10);
        grid.FindNext();
        QCOMPARE(asked, 2);
        QCOMPARE(grid.GetItemText(1, 1), QStringLiteral("HG20592"));
        QCOMPARE(grid.CurrentMatch(), 4);
    }

    void linksOpenOnCtrlClick()
    {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
        GridCtrl grid;
        grid.resize(400, 200);
        grid.SetTable(Standards());
        grid.SetColumnWidth(2, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QVERIFY(Index(grid, 2, 2).data(Qt::FontRole).value<QFont>().underline());
        QVERIFY(!Index(grid, 1, 2).data(Qt::FontRole).isValid());
        const QPoint link = grid.view()->visualRect(Index(grid, 2, 2)).center();
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, link);
        QVERIFY(catcher.opened.isEmpty());
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, Qt::ControlModifier, link);
        QCOMPARE(catcher.opened, QList<QUrl> { QUrl(QStringLiteral("http://example.com/std/1")) });
        const QPoint plain = grid.view()->visualRect(Index(grid, 1, 2)).center();
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, Qt::ControlModifier, plain);
        QCOMPARE(catcher.opened.size(), 1);
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        // The hint, and the pointing hand over the link only.
        QCOMPARE(grid.ToolTipOf(2, 2), QStringLiteral("Ctrl+单击打开"));
        QCOMPARE(grid.ToolTipOf(1, 2), QString());
        QTest::mouseMove(grid.view()->viewport(), link);
        QCOMPARE(grid.view()->viewport()->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(grid.view()->viewport(), plain);
        QCOMPARE(grid.view()->viewport()->cursor().shape(), Qt::ArrowCursor);

        // No browser to start (none on the search path): a message with the address.
        QTemporaryDir nowhere;
        const QByteArray path = qgetenv("PATH");
        const QByteArray browser = qgetenv("BROWSER");
        qputenv("PATH", nowhere.path().toLocal8Bit());
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
        MessageCapture messages;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".")));
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, Qt::ControlModifier, link);
        qputenv("PATH", path);
        if (!browser.isEmpty())
            qputenv("BROWSER", browser);
        QCOMPARE(messages.messages(), QStringList { LinkNotOpenedMessage(QStringLiteral("http://example.com/std/1")) });
        QVERIFY(messages.last().endsWith(QStringLiteral("\nhttp://example.com/std/1")));
        QCOMPARE(GridLinkOf(QStringLiteral(" https://a.b/c ")), QStringLiteral("https://a.b/c"));
        QCOMPARE(GridLinkOf(QStringLiteral("see http://a.b")), QString());
    }

    void emptyGridShowsItsLine()
    {
        GridCtrl grid;
        grid.resize(400, 200);
        grid.SetTable(Standards());
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QVERIFY(!grid.emptyLabel()->isVisible());
        grid.Clear(QStringLiteral("未收录表 X"));
        QCOMPARE(grid.GetRowCount(), 0);
        QVERIFY(grid.emptyLabel()->isVisible());
        QCOMPARE(grid.emptyLabel()->text(), QStringLiteral("未收录表 X"));
        QCOMPARE(grid.emptyLabel()->alignment(), Qt::AlignCenter);
        QVERIFY(grid.view()->viewport()->rect().contains(grid.emptyLabel()->geometry()));
    }
};

QTEST_MAIN(TestGridCtrl)
#include "test_gridctrl.moc"
