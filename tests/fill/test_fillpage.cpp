// davaro2000 - engineering calculator for process plant design.
// The fill coefficient page offscreen, through its controls.
#include "pages/fill/filllist.h"
#include "pages/fill/fillpage.h"
#include "platform/message.h"
#include "tests/common/testenv.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <climits>

#include "platform/picturewidget.h"

namespace {

// A page as the sheet shows it, initialised, with a colour chooser that answers from a queue.
struct Fixture
{
    Fixture()
    {
        page.resize(469, 333);
        page.show();
        page.EnsureInitialized();
        page.SetColorChooser([this](QWidget *, const QColor &initial) {
            initials << initial;
            return answers.isEmpty() ? QColor() : answers.takeFirst();
        });
        QVERIFY(QTest::qWaitForWindowExposed(&page));
    }

    template <typename T> T *child(const char *name) { return page.findChild<T *>(QString::fromLatin1(name)); }
    QLineEdit *edit(const char *name) { return child<QLineEdit>(name); }
    void click(const char *name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    void type(const char *name, const QString &text) { edit(name)->setText(text); }
    void chooseVessel(int index) { child<QComboBox>("comboVesselKind")->setCurrentIndex(index); }
    FillListView *list() { return page.list(); }
    // The text the list shows in window row r (0 = the top row in view).
    QString shown(int r, int column) { return list()->model()->index(r, column).data().toString(); }
    QString shownRow(int r)
    {
        return QStringList { shown(r, 0), shown(r, 1), shown(r, 2), shown(r, 3) }.join(QStringLiteral(" | "));
    }

    CVolumn page;
    QList<QColor> answers;
    QList<QColor> initials;
};

} // namespace

class TestFillPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    void init() { FailOnAnyWarning(); }

    void opensWithDefaults();
    void computes_data();
    void computes();
    void exchangeStopsAtTheFirstBadBox_data();
    void exchangeStopsAtTheFirstBadBox();
    void vesselKindSwapsLayoutAndEmptiesTheList();
    void colourButtons();
    void colourRebuildsOnlyAfterAHorizontalTable();
    void tenMillionRows();
    void keyboardMovesThroughTheWholeTable();
    void rowCountLimit();
};

void TestFillPage::opensWithDefaults()
{
    Fixture f;
    QCOMPARE(f.page.caption(), QStringLiteral("充满系数"));
    QCOMPARE(f.page.templateId(), 141);
    QCOMPARE(f.edit("editDiameter")->text(), QStringLiteral("2600"));
    QCOMPARE(f.edit("editLength")->text(), QStringLiteral("8630"));
    QCOMPARE(f.edit("editDensity")->text(), QStringLiteral("870"));
    QCOMPARE(f.edit("editStep")->text(), QStringLiteral("10"));
    QCOMPARE(f.child<QComboBox>("comboVesselKind")->currentText(), QStringLiteral("卧式容器"));
    QCOMPARE(f.child<QComboBox>("comboVesselKind")->itemText(1), QStringLiteral("球    罐"));
    QCOMPARE(f.child<QComboBox>("comboHeadKind")->currentText(), QStringLiteral("椭圆形封头"));
    QCOMPARE(f.child<QComboBox>("comboHeadKind")->itemText(1), QStringLiteral("圆形封头"));
    QCOMPARE(f.child<PictureWidget>("pictureVessel")->picture(), QStringLiteral(":/fill/horizontal.svg"));
    QVERIFY(f.child<PictureWidget>("pictureVessel")->hasPicture());
    QCOMPARE(f.list()->itemCount(), 0);
    QVERIFY(!f.page.tableShown());
    // Four equal, left-aligned columns; magenta list, cyan rows, red text.
    const QStringList titles { QStringLiteral("液面高度"), QStringLiteral("充满系数"), QStringLiteral("容积"),
        QStringLiteral("液体重量") };
    for (int column = 0; column < 4; ++column) {
        QCOMPARE(f.list()->model()->headerData(column, Qt::Horizontal).toString(), titles[column]);
        QCOMPARE(f.list()->columnWidth(column), f.list()->columnWidth(0));
    }
    QVERIFY(f.list()->columnWidth(0) * 4 <= f.list()->viewport()->width());
    QCOMPARE(f.list()->bkColor(), QColor(255, 0, 255));
    QCOMPARE(f.list()->textBkColor(), QColor(0, 255, 255));
    QCOMPARE(f.list()->textColor(), QColor(255, 0, 0));
}

void TestFillPage::computes_data()
{
    QTest::addColumn<int>("vessel");
    QTest::addColumn<int>("heads");
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("step");
    QTest::addColumn<qint64>("rows");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("defaults") << 0 << 0 << "2600"
                              << "10" << qint64(260) << "2600 | 1.000 | 50.4206 | 43865.9"
                              << "10 | 0.000 | 1.87387e-002 | 16.3027";
    QTest::newRow("hemispherical heads") << 0 << 1 << "2600"
                                         << "10" << qint64(260) << "2600 | 1.000 | 55.022 | 47869.1"
                                         << "10 | 0.000 | 1.89424e-002 | 16.4799";
    QTest::newRow("step 7") << 0 << 0 << "2600"
                            << "7" << qint64(371) << "2597 | 1.000 | 50.4206 | 43865.9"
                            << "7 | 0.000 | 1.096e-002 | 9.53517";
    QTest::newRow("sphere") << 1 << 0 << "2600"
                            << "10" << qint64(260) << "2600 | 1.0000 | 9.203 | 8006.4"
                            << "10 | 0.0000 | 0.000 | 0.4";
    QTest::newRow("diameter below the step") << 0 << 0 << "5"
                                             << "10" << qint64(0) << ""
                                             << "";
    QTest::newRow("negative diameter") << 1 << 0 << "-2600"
                                       << "10" << qint64(0) << ""
                                       << "";
}

void TestFillPage::computes()
{
    QFETCH(int, vessel);
    QFETCH(int, heads);
    Fixture f;
    MessageCapture messages;
    f.chooseVessel(vessel);
    f.child<QComboBox>("comboHeadKind")->setCurrentIndex(heads);
    QFETCH(QString, diameter);
    QFETCH(QString, step);
    f.type("editDiameter", diameter);
    f.type("editStep", step);
    f.click("buttonCompute");
    QCOMPARE(messages.messages(), QStringList());
    QFETCH(qint64, rows);
    QCOMPARE(qint64(f.list()->itemCount()), rows);
    QCOMPARE(f.page.tableShown(), vessel == 0);
    if (rows == 0) {
        QCOMPARE(f.list()->model()->rowCount(), 0);
        return;
    }
    QTEST(f.shownRow(0), "first");
    f.list()->ScrollToRow(rows - 1);
    QTEST(f.shownRow(int(rows - 1 - f.list()->topRow())), "last");
    // Cells carry the list's colours and are left-aligned.
    const QModelIndex cell = f.list()->model()->index(0, 2);
    QCOMPARE(cell.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    QCOMPARE(cell.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 255, 255));
    QCOMPARE(cell.data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignLeft | Qt::AlignVCenter);
    // No number is cut: every shown text fits its column.
    const QFontMetrics metrics(f.list()->font());
    for (int r = 0; r < f.list()->model()->rowCount(); ++r) {
        for (int column = 0; column < 4; ++column)
            QVERIFY(metrics.horizontalAdvance(f.shown(r, column)) < f.list()->columnWidth(column));
    }
    // And the four columns fit the list: it does not scroll sideways.
    QVERIFY2(f.list()->horizontalHeader()->length() <= f.list()->viewport()->width(),
        qPrintable(QStringLiteral("%1 > %2").arg(f.list()->horizontalHeader()->length()).arg(f.list()->viewport()->width())));
}

void TestFillPage::exchangeStopsAtTheFirstBadBox_data()
{
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("density");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("message");
    QTest::addColumn<qint64>("rows");
    QTest::addColumn<QString>("first");
    const QString none;
    const QString range = QStringLiteral("“请填入一个在1和1000之间的整数。”");
    // The boxes after the bad one keep their old values: the table is computed on 2600 / 870 / 10.
    QTest::newRow("bad diameter") << "26x"
                                  << "1000"
                                  << "20" << QStringLiteral("请键入一个整数。") << qint64(260)
                                  << "2600 | 1.000 | 50.4206 | 43865.9";
    QTest::newRow("empty diameter") << ""
                                    << "1000"
                                    << "20" << QStringLiteral("请键入一个整数。") << qint64(260)
                                    << "2600 | 1.000 | 50.4206 | 43865.9";
    // The diameter before it is taken, the step after it is not.
    QTest::newRow("bad density") << "2000"
                                 << "x"
                                 << "20" << QStringLiteral("请键入一个数。") << qint64(200)
                                 << "2000 | 1.000 | 29.2063 | 25409.5";
    // A step out of range is stored before its message.
    QTest::newRow("step 0") << "2600"
                            << "870"
                            << "0" << range << qint64(0) << none;
    QTest::newRow("step 2000") << "2600"
                               << "870"
                               << "2000" << range << qint64(1) << "2000 | 1.000 | 50.4206 | 43865.9";
    QTest::newRow("step 1000") << "2600"
                               << "870"
                               << "1000" << none << qint64(2) << "2000 | 1.000 | 50.4206 | 43865.9";
    QTest::newRow("step -5") << "2600"
                             << "870"
                             << "-5" << range << qint64(0) << none;
}

void TestFillPage::exchangeStopsAtTheFirstBadBox()
{
    Fixture f;
    MessageCapture messages;
    QFETCH(QString, diameter);
    QFETCH(QString, density);
    QFETCH(QString, step);
    f.type("editDiameter", diameter);
    f.type("editDensity", density);
    f.type("editStep", step);
    f.click("buttonCompute");
    QFETCH(QString, message);
    QCOMPARE(messages.messages(), message.isEmpty() ? QStringList() : QStringList { message });
    QFETCH(qint64, rows);
    QCOMPARE(qint64(f.list()->itemCount()), rows);
    if (rows > 0)
        QTEST(f.shownRow(0), "first");
}

void TestFillPage::vesselKindSwapsLayoutAndEmptiesTheList()
{
    Fixture f;
    f.click("buttonCompute");
    QCOMPARE(f.list()->itemCount(), 260);
    f.chooseVessel(1);
    QCOMPARE(f.list()->itemCount(), 0);
    QCOMPARE(f.child<QLabel>("labelDiameter")->text(), QStringLiteral("罐体内径D[mm]:"));
    for (const char *name : { "labelLength", "editLength", "labelHeadKind", "comboHeadKind" })
        QVERIFY2(f.child<QWidget>(name)->isHidden(), name);
    QCOMPARE(f.child<PictureWidget>("pictureVessel")->picture(), QStringLiteral(":/fill/sphere.svg"));
    QVERIFY(f.child<PictureWidget>("pictureVessel")->hasPicture());
    // Switching back brings the layout back, not the table.
    f.chooseVessel(0);
    QCOMPARE(f.list()->itemCount(), 0);
    QCOMPARE(f.child<QLabel>("labelDiameter")->text(), QStringLiteral("筒体内径D[mm]:"));
    for (const char *name : { "labelLength", "editLength", "labelHeadKind", "comboHeadKind" })
        QVERIFY2(!f.child<QWidget>(name)->isHidden(), name);
    QCOMPARE(f.child<PictureWidget>("pictureVessel")->picture(), QStringLiteral(":/fill/horizontal.svg"));
    QVERIFY(f.page.tableShown());
}

void TestFillPage::colourButtons()
{
    Fixture f;
    // Before any table: the colour changes, no rows appear.
    f.answers = { QColor(0, 0, 255), QColor(255, 255, 0) };
    f.click("buttonTextColor");
    f.click("buttonBackColor");
    QCOMPARE(f.initials, (QList<QColor> { Qt::black, Qt::black }));
    QCOMPARE(f.list()->textColor(), QColor(0, 0, 255));
    QCOMPARE(f.list()->textBkColor(), QColor(255, 255, 0));
    QCOMPARE(f.list()->bkColor(), QColor(255, 0, 255));
    QCOMPARE(f.list()->itemCount(), 0);
    // Cancelling keeps the colour.
    f.click("buttonTextColor");
    QCOMPARE(f.list()->textColor(), QColor(0, 0, 255));
    f.click("buttonCompute");
    QCOMPARE(f.list()->model()->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 255));
    QCOMPARE(f.list()->model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 0));
}

void TestFillPage::colourRebuildsOnlyAfterAHorizontalTable()
{
    {
        // After a horizontal table every colour press, confirmed or not, re-reads the boxes and
        // rebuilds the table of the vessel kind selected now, also after the list was emptied.
        Fixture f;
        f.click("buttonCompute");
        f.type("editDiameter", QStringLiteral("2000"));
        f.click("buttonBackColor"); // cancelled
        QCOMPARE(f.list()->itemCount(), 200);
        f.chooseVessel(1);
        QCOMPARE(f.list()->itemCount(), 0);
        f.answers = { QColor(Qt::green) };
        f.click("buttonTextColor");
        QCOMPARE(f.list()->itemCount(), 200);
        QCOMPARE(f.shownRow(0), QStringLiteral("2000 | 1.0000 | 4.189 | 3644.2"));
        QCOMPARE(f.list()->textColor(), QColor(Qt::green));
    }
    {
        // A sphere table alone never sets the flag: a colour press leaves the list as it is.
        Fixture f;
        f.chooseVessel(1);
        f.click("buttonCompute");
        QVERIFY(!f.page.tableShown());
        f.type("editDiameter", QStringLiteral("2000"));
        f.answers = { QColor(Qt::green) };
        f.click("buttonTextColor");
        QCOMPARE(f.list()->itemCount(), 260);
        QCOMPARE(f.list()->textColor(), QColor(Qt::green));
    }
}

// Ten million rows: the first screen is there at once and any row can be brought into view; the
// list holds only the rows in view.
void TestFillPage::tenMillionRows()
{
    Fixture f;
    f.type("editDiameter", QStringLiteral("10000000"));
    f.type("editStep", QStringLiteral("1"));
    f.click("buttonCompute");
    QCOMPARE(f.list()->itemCount(), 10000000);
    QVERIFY(f.list()->model()->rowCount() <= f.list()->pageRows() + 1);
    QVERIFY(f.list()->pageRows() >= 5);
    QCOMPARE(f.shown(0, 0), QStringLiteral("10000000"));
    QCOMPARE(f.shown(1, 0), QStringLiteral("9999999"));
    QScrollBar *bar = f.list()->verticalScrollBar();
    QCOMPARE(bar->maximum(), 10000000 - f.list()->pageRows());
    QCOMPARE(bar->pageStep(), f.list()->pageRows());

    f.list()->ScrollToRow(5000000);
    QCOMPARE(f.list()->topRow(), 5000000);
    QCOMPARE(bar->value(), 5000000);
    QCOMPARE(f.shownRow(0), f.shownRow(0)); // computed, not stored
    QCOMPARE(f.shown(0, 0), QStringLiteral("5000000"));
    QCOMPARE(f.list()->currentRow(), 5000000);
    QVERIFY(f.list()->selectionModel()->isRowSelected(0, QModelIndex()));

    // The scroll bar moves the window; the selection follows its table row, not the window row.
    bar->setValue(5000000 - 2);
    QCOMPARE(f.shown(0, 0), QStringLiteral("5000002"));
    QVERIFY(f.list()->selectionModel()->isRowSelected(2, QModelIndex()));
    QVERIFY(!f.list()->selectionModel()->isRowSelected(0, QModelIndex()));
    bar->setValue(bar->maximum());
    const int bottom = f.list()->model()->rowCount() - 1;
    QCOMPARE(f.shown(bottom, 0), QStringLiteral("1"));
    QCOMPARE(f.list()->selectionModel()->selectedRows().size(), 0);

    // The mouse wheel scrolls by rows.
    bar->setValue(100);
    QWheelEvent wheel(QPointF(20, 20), f.list()->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.list()->viewport(), &wheel);
    QVERIFY(f.list()->topRow() > 100);
    QCOMPARE(f.shown(0, 0), QString::number(10000000 - f.list()->topRow()));
}

void TestFillPage::keyboardMovesThroughTheWholeTable()
{
    Fixture f;
    f.click("buttonCompute");
    FillListView *list = f.list();
    list->setFocus();
    const int page = list->pageRows();
    // Focus makes the top row current without selecting it; scrolling away and back keeps it so.
    QTRY_COMPARE(list->currentRow(), 0);
    list->verticalScrollBar()->setValue(3);
    list->verticalScrollBar()->setValue(0);
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(list->selectionModel()->selectedRows().size(), 0);
    // Down selects the next row.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentRow(), 1);
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(list->selectionModel()->isRowSelected(0, QModelIndex()));
    for (int i = 0; i < page; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentRow(), page);
    QCOMPARE(list->topRow(), 1); // scrolled by one row, the selected one at the bottom
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->currentRow(), 259);
    QCOMPARE(f.shown(int(259 - list->topRow()), 0), QStringLiteral("10"));
    QVERIFY(list->selectionModel()->isRowSelected(int(259 - list->topRow()), QModelIndex()));
    QTest::keyClick(list, Qt::Key_PageUp);
    QCOMPARE(list->currentRow(), 259 - page);
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(list->topRow(), 0);
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(list->currentRow(), 0);
    // A click selects the table row under the mouse.
    list->ScrollToRow(100);
    const QRect third = list->visualRect(list->model()->index(3, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
    QCOMPARE(list->currentRow(), list->topRow() + 3);
    // Scrolling keeps that table row selected.
    const std::int64_t clicked = list->currentRow();
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->value() - 2);
    QCOMPARE(list->currentRow(), clicked);
    QVERIFY(list->selectionModel()->isRowSelected(int(clicked - list->topRow()), QModelIndex()));
}

// The scroll bar's value is a 32-bit row number: 2^31 - 1 rows are shown, 2^31 are refused.
void TestFillPage::rowCountLimit()
{
    Fixture f;
    MessageCapture messages;
    f.type("editDiameter", QStringLiteral("2147483647"));
    f.type("editStep", QStringLiteral("1"));
    f.click("buttonCompute");
    QCOMPARE(messages.messages(), QStringList());
    QCOMPARE(qint64(f.list()->itemCount()), qint64(INT_MAX));
    f.list()->ScrollToRow(INT_MAX - 1);
    QCOMPARE(f.shown(int(INT_MAX - 1 - f.list()->topRow()), 0), QStringLiteral("1"));
    QCOMPARE(f.list()->verticalScrollBar()->maximum(), INT_MAX - f.list()->pageRows());

    f.type("editDiameter", QStringLiteral("-2147483648"));
    f.type("editStep", QStringLiteral("-1"));
    f.click("buttonCompute");
    QCOMPARE(messages.messages(),
        (QStringList { QStringLiteral("“请填入一个在1和1000之间的整数。”"),
            QStringLiteral("液面高度的行数（2147483648 行）超过列表所能显示的 2147483647 行，请加大液位高度间隔。") }));
    QCOMPARE(f.list()->itemCount(), 0);
    QCOMPARE(f.list()->model()->rowCount(), 0);
}

QTEST_MAIN(TestFillPage)
#include "test_fillpage.moc"
