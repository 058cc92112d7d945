// davaro2000 - engineering calculator for process plant design.
// The fill coefficient page offscreen, through its controls.
#include "pages/fill/fillcalc.h"
#include "pages/fill/fillcurve.h"
#include "pages/fill/fillexport.h"
#include "pages/fill/filllist.h"
#include "pages/fill/fillpage.h"
#include "platform/backgroundwork.h"
#include "platform/message.h"
#include "tests/common/testenv.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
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
        page.SetFileChooser([this](QWidget *, const QString &caption, const QString &, const QString &) {
            asked << caption;
            return files.isEmpty() ? QString() : files.takeFirst();
        });
        QVERIFY(QTest::qWaitForWindowExposed(&page));
    }

    // Opens the list's context menu with a right click; returns its entries (" (off)" after a
    // disabled one) and chooses the entry choose, if given. drive runs on the modal dialog the entry
    // opens, which is closed after it.
    QStringList openMenu(const QString &choose = QString(), const std::function<void(QDialog *)> &drive = {})
    {
        QStringList entries;
        bool drove = false;
        QTimer::singleShot(0, &page, [&]() {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction *chosen = nullptr;
            for (QAction *action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                entries << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
                if (action->text() == choose)
                    chosen = action;
            }
            menu->close();
            if (drive) {
                QTimer::singleShot(0, &page, [&]() {
                    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                    if (!dialog)
                        return;
                    drove = true;
                    drive(dialog);
                    dialog->reject();
                });
            }
            if (chosen)
                chosen->trigger();
        });
        const QPoint at(20, 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list()->viewport(), &event);
        if (drive && !drove)
            QTest::qFail("no dialog came", __FILE__, __LINE__);
        return entries;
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
    QStringList files; // answers of the save dialog
    QStringList asked; // its captions
};

// Pictures to look at, when DAVARO_SHOTS names a folder.
void SaveShot(QWidget *widget, const char *name)
{
    const QString folder = qEnvironmentVariable("DAVARO_SHOTS");
    if (!folder.isEmpty())
        widget->grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

QString Lines(const FillTable &table, std::int64_t first, std::int64_t last)
{
    QString text = QStringLiteral("液面高度\t充满系数\t容积\t液体重量\n");
    for (std::int64_t r = first; r <= last; ++r) {
        const FillRow row = table.Row(r);
        text += QString::fromStdString(row.level + '\t' + row.coefficient + '\t' + row.volume + '\t' + row.weight)
            + '\n';
    }
    return text;
}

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
    void columnsFitTheFirstAndLastScreens();
    void keyboardMovesThroughTheWholeTable();
    void rowCountLimit();
    void copies_data();
    void copies();
    void copyLimit();
    void contextMenu();
    void exportsFromTheMenu_data();
    void exportsFromTheMenu();
    void xlsxLimitBeforeTheSaveDialog();
    void exportRunsInTheBackground();
    void cancelledExportLeavesNoFile();
    void levelFromVolumeDialog();
    void curveDialog();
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
    // Those are the calculation's defaults, which davaro-calc takes too.
    const FillInput defaults;
    QCOMPARE(f.edit("editDiameter")->text().toInt(), defaults.diameterMm);
    QCOMPARE(f.edit("editLength")->text().toInt(), defaults.lengthMm);
    QCOMPARE(f.edit("editDensity")->text().toDouble(), defaults.densityKgPerM3);
    QCOMPARE(f.edit("editStep")->text().toInt(), defaults.stepMm);
    QCOMPARE(f.child<QComboBox>("comboVesselKind")->currentIndex(), defaults.vessel);
    QCOMPARE(f.child<QComboBox>("comboHeadKind")->currentIndex() == 0, defaults.elliptical);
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
        qPrintable(
            QStringLiteral("%1 > %2").arg(f.list()->horizontalHeader()->length()).arg(f.list()->viewport()->width())));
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
// Every text of the first and the last screen fits its column, at the top and at the bottom.
void TestFillPage::columnsFitTheFirstAndLastScreens()
{
    Fixture f;
    f.type("editDiameter", QStringLiteral("2000000"));
    f.type("editStep", QStringLiteral("1"));
    f.click("buttonCompute");
    FillListView *list = f.list();
    const QFontMetrics metrics(list->font());
    const auto check = [&](const char *where) {
        for (int r = 0; r < list->pageRows(); ++r) {
            for (int c = 0; c < 4; ++c) {
                const QString text = f.shown(r, c);
                QVERIFY2(metrics.horizontalAdvance(text) + 4 <= list->columnWidth(c),
                    qPrintable(QStringLiteral("%1, column %2: %3 in %4 px")
                                   .arg(where)
                                   .arg(c)
                                   .arg(text)
                                   .arg(list->columnWidth(c))));
            }
        }
    };
    check("first screen");
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    check("last screen");
}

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
    // Computed on demand, not stored: the row the table itself gives for that level, half full.
    const FillRow half = FillTable::Horizontal(
        10000000, f.edit("editLength")->text().toInt(), f.edit("editDensity")->text().toDouble(), 1, true)
                             .Row(5000000);
    QCOMPARE(f.shownRow(0),
        QString::fromStdString(half.level + " | " + half.coefficient + " | " + half.volume + " | " + half.weight));
    QVERIFY2(f.shown(0, 1).startsWith(QLatin1String("0.5")), qPrintable(f.shown(0, 1)));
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

void TestFillPage::copies_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("nothing selected: all rows") << "none" << 0 << 259;
    QTest::newRow("one row, clicked") << "click" << 3 << 3;
    QTest::newRow("Shift+click") << "shift-click" << 1 << 4;
    QTest::newRow("Shift+Down from a click") << "shift-keys" << 2 << 5;
    QTest::newRow("Shift+PageDown past the window") << "shift-page" << 0 << 0;
    QTest::newRow("Ctrl+A after a click") << "select-all" << 0 << 259;
}

// Ctrl+C puts the selected rows, with the titles, tab-separated on the clipboard.
void TestFillPage::copies()
{
    QFETCH(QString, how);
    QFETCH(int, first);
    QFETCH(int, last);
    Fixture f;
    f.click("buttonCompute");
    FillListView *list = f.list();
    auto rowCentre = [list](int windowRow) { return list->visualRect(list->model()->index(windowRow, 1)).center(); };
    if (how == QLatin1String("click")) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(3));
    } else if (how == QLatin1String("shift-click")) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowCentre(4));
    } else if (how == QLatin1String("shift-keys")) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(2));
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
    } else if (how == QLatin1String("shift-page")) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(0));
        QTest::keyClick(list, Qt::Key_PageDown, Qt::ShiftModifier);
        QTest::keyClick(list, Qt::Key_PageDown, Qt::ShiftModifier);
        last = int(list->currentRow());
        QVERIFY(last > list->pageRows());
        // The rows of the range in view are shown selected, whatever the window.
        QVERIFY(list->selectionModel()->isRowSelected(0, QModelIndex()));
        QVERIFY(list->selectionModel()->isRowSelected(list->pageRows() - 1, QModelIndex()));
    } else if (how == QLatin1String("select-all")) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(3));
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        // Every row in view shows selected, and the view has not moved.
        QCOMPARE(list->topRow(), 0);
        for (int r = 0; r < list->pageRows(); ++r)
            QVERIFY(list->selectionModel()->isRowSelected(r, QModelIndex()));
    }
    QApplication::clipboard()->clear();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), Lines(list->table(), first, last));
}

void TestFillPage::copyLimit()
{
    Fixture f;
    MessageCapture messages;
    f.type("editDiameter", QStringLiteral("1000000"));
    f.type("editStep", QStringLiteral("1"));
    f.click("buttonCompute");
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(f.list(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(messages.messages(),
        QStringList {
            QStringLiteral("要复制 1000000 行，超过一次所能复制的 100000 行：请选定较少的行，或导出 CSV。") });
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    // A range within the limit is copied.
    f.list()->SelectRange(999999, 999990);
    QTest::keyClick(f.list(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), Lines(f.list()->table(), 999990, 999999));
}

void TestFillPage::contextMenu()
{
    Fixture f;
    const QStringList entries { QStringLiteral("导出 CSV…"), QStringLiteral("导出 Excel…"), QStringLiteral("复制"),
        QStringLiteral("由容积求液位…"), QStringLiteral("曲线图…") };
    QStringList off;
    for (const QString &entry : entries)
        off << entry + QStringLiteral(" (off)");
    QCOMPARE(f.openMenu(), off);
    f.click("buttonCompute");
    QCOMPARE(f.openMenu(), entries);
    // "复制" from the menu copies as Ctrl+C does.
    QApplication::clipboard()->clear();
    f.openMenu(QStringLiteral("复制"));
    QCOMPARE(QApplication::clipboard()->text(), Lines(f.list()->table(), 0, 259));
    QMenu *menu = f.page.CreateListMenu(&f.page);
    menu->popup(f.list()->mapToGlobal(QPoint(60, 40)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    SaveShot(menu, "fill-menu");
    menu->close();
    delete menu;
}

void TestFillPage::exportsFromTheMenu_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("caption");
    QTest::newRow("csv") << "导出 CSV…"
                         << "table.csv"
                         << "导出 CSV";
    QTest::newRow("csv, suffix added") << "导出 CSV…"
                                       << "table"
                                       << "导出 CSV";
    QTest::newRow("xlsx") << "导出 Excel…"
                          << "table.xlsx"
                          << "导出 Excel";
}

// The menu's exports write the listed table (not the boxes changed since) through the save dialog.
void TestFillPage::exportsFromTheMenu()
{
    QFETCH(QString, entry);
    QFETCH(QString, file);
    Fixture f;
    MessageCapture messages;
    QTemporaryDir dir;
    f.chooseVessel(1);
    f.click("buttonCompute");
    f.type("editDiameter", QStringLiteral("999"));
    f.files << dir.filePath(file);
    f.openMenu(entry);
    QCOMPARE(f.asked.size(), 1);
    QTEST(f.asked.first(), "caption");
    const bool xlsx = entry.contains(QLatin1String("Excel"));
    const QString written = dir.filePath(file.contains(QLatin1Char('.')) ? file : file + QStringLiteral(".csv"));
    QVERIFY(QFile::exists(written));
    QCOMPARE(messages.messages(), QStringList());
    QFile in(written);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    if (xlsx) {
        QVERIFY(bytes.startsWith("PK"));
        return;
    }
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 260 + 2);
    QCOMPARE(lines[1], QStringLiteral("2600,1.0000,9.203,8006.4"));
    QCOMPARE(lines[260], QStringLiteral("10,0.0000,0.000,0.4"));
}

// A million rows: the event loop runs while they are written and the page takes no input.
void TestFillPage::exportRunsInTheBackground()
{
    Fixture f;
    MessageCapture messages;
    QTemporaryDir dir;
    f.type("editDiameter", QStringLiteral("1000000"));
    f.type("editStep", QStringLiteral("1"));
    f.click("buttonCompute");
    int ticks = 0;
    int ticksDisabled = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, &f.page, [&] {
        ++ticks;
        ticksDisabled += f.edit("editDiameter")->isEnabled() ? 0 : 1;
    });
    timer.start(1);
    f.files << dir.filePath(QStringLiteral("million.csv"));
    f.openMenu(QStringLiteral("导出 CSV…"));
    timer.stop();
    QCOMPARE(messages.messages(), QStringList());
    QVERIFY2(ticksDisabled > 0, qPrintable(QStringLiteral("%1 ticks, none during the export").arg(ticks)));
    QVERIFY(f.edit("editDiameter")->isEnabled());
    QFile in(dir.filePath(QStringLiteral("million.csv")));
    QVERIFY(in.open(QIODevice::ReadOnly));
    qint64 lines = 0;
    char buffer[1 << 16];
    for (qint64 n = in.read(buffer, sizeof buffer); n > 0; n = in.read(buffer, sizeof buffer))
        lines += std::count(buffer, buffer + n, '\n');
    QCOMPARE(lines, 1000000 + 1);
}

// A long export shows its progress after a moment; cancelling it ends it quickly, with no file.
void TestFillPage::cancelledExportLeavesNoFile()
{
    Fixture f;
    MessageCapture messages;
    QTemporaryDir dir;
    f.type("editDiameter", QStringLiteral("1000000"));
    f.type("editStep", QStringLiteral("1"));
    f.click("buttonCompute");
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, &f.page, [&] { ++ticks; });
    timer.start(10);
    QString shown;
    qint64 cancelledAt = 0;
    QElapsedTimer clock;
    QTimer watch;
    connect(&watch, &QTimer::timeout, &f.page, [&] {
        auto *progress = f.page.window()->findChild<QProgressDialog *>(QStringLiteral("backgroundProgress"));
        if (!progress || !progress->isVisible() || cancelledAt > 0)
            return;
        shown = progress->labelText();
        QVERIFY(clock.elapsed() >= kProgressDelayMs);
        cancelledAt = clock.elapsed();
        QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
    });
    watch.start(20);
    clock.start();
    f.files << dir.filePath(QStringLiteral("million.xlsx"));
    f.openMenu(QStringLiteral("导出 Excel…"));
    const qint64 ended = clock.elapsed();
    QVERIFY2(cancelledAt > 0, "no progress dialog came");
    QVERIFY2(shown.startsWith(QStringLiteral("正在导出 Excel\n")), qPrintable(shown));
    QVERIFY2(shown.endsWith(QStringLiteral(" / 1000000 行")), qPrintable(shown));
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    QVERIFY2(ended - cancelledAt < 1000, qPrintable(QString::number(ended - cancelledAt)));
    QCOMPARE(messages.messages(), QStringList());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(f.edit("editDiameter")->isEnabled());
}

void TestFillPage::xlsxLimitBeforeTheSaveDialog()
{
    Fixture f;
    MessageCapture messages;
    f.type("editDiameter", QStringLiteral("2000000"));
    f.type("editStep", QStringLiteral("1"));
    f.click("buttonCompute");
    f.openMenu(QStringLiteral("导出 Excel…"));
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.last(), QString::fromStdString(XlsxRowLimitMessage(2000000)));
    QCOMPARE(f.asked, QStringList());
}

// The dialog opened from the menu, inside its exec(): a level from a volume and from a weight, a
// volume out of range, and the table by volume step listed and exported.
void TestFillPage::levelFromVolumeDialog()
{
    Fixture f;
    MessageCapture messages;
    QTemporaryDir dir;
    f.click("buttonCompute");
    const FillVessel vessel { FillInput {} };
    f.openMenu(QStringLiteral("由容积求液位…"), [&](QDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("由容积求液位"));
        auto *value = dialog->findChild<QLineEdit *>(QStringLiteral("editQuantity"));
        auto *solve = dialog->findChild<QPushButton *>(QStringLiteral("buttonSolve"));
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("labelLevel"));
        auto *quantity = dialog->findChild<QComboBox *>(QStringLiteral("comboQuantity"));
        value->setText(QString::number(vessel.fullVolumeM3() / 2, 'g', 17));
        solve->click();
        QCOMPARE(label->text(), QStringLiteral("液面高度h：1300.00 mm"));
        quantity->setCurrentIndex(1);
        value->setText(QStringLiteral("870"));
        solve->click();
        QCOMPARE(label->text(), QStringLiteral("液面高度h：%1 mm").arg(vessel.LevelFor(1.0), 0, 'f', 2));
        value->setText(QStringLiteral("1e9"));
        solve->click();
        QCOMPARE(messages.last(),
            QStringLiteral("液体重量应在 0 至 %1 kg 之间（满罐 %2 kg，另加液位表六位有效数字的舍入）。")
                .arg(vessel.MostAccepted(870), 0, 'g', 9)
                .arg(vessel.fullVolumeM3() * 870, 0, 'g', 9));
        QCOMPARE(label->text(), QString());
        // The bound the message states is taken.
        value->setText(QString::number(vessel.MostAccepted(870), 'g', 9));
        solve->click();
        QCOMPARE(label->text(), QStringLiteral("液面高度h：2600.00 mm"));
        value->setText(QStringLiteral("heavy"));
        solve->click();
        QCOMPARE(messages.last(), QStringLiteral("请键入一个数。"));

        auto *step = dialog->findChild<QLineEdit *>(QStringLiteral("editVolumeStep"));
        QCOMPARE(step->text(), QStringLiteral("1"));
        step->setText(QStringLiteral("5"));
        dialog->findChild<QPushButton *>(QStringLiteral("buttonList"))->click();
        auto *view = dialog->findChild<QTableView *>(QStringLiteral("listVolumeTable"));
        QCOMPARE(view->model()->rowCount(), 10);
        QCOMPARE(view->model()->index(9, 2).data().toString(), QStringLiteral("5."));
        QCOMPARE(view->model()->index(9, 0).data().toString(), QString::number(vessel.LevelFor(5), 'f', 2));
        SaveShot(dialog, "fill-level-dialog");
        step->setText(QStringLiteral("0"));
        dialog->findChild<QPushButton *>(QStringLiteral("buttonList"))->click();
        QCOMPARE(messages.last(), QStringLiteral("容积间隔应大于 0。"));
        step->setText(QStringLiteral("2.5"));
        f.files << dir.filePath(QStringLiteral("by volume.csv"));
        dialog->findChild<QPushButton *>(QStringLiteral("buttonExportCsv"))->click();
    });
    QFile in(dir.filePath(QStringLiteral("by volume.csv")));
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(in.readAll().mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 20 + 2);
    QCOMPARE(lines[20].section(QLatin1Char(','), 0, 0), QString::number(vessel.LevelFor(2.5), 'f', 2));
}

// The curve dialog of a ten-million-row table, inside its exec(): the crosshair follows the mouse
// and reads the exact volume; PNG and SVG exports.
void TestFillPage::curveDialog()
{
    Fixture f;
    MessageCapture messages;
    QTemporaryDir dir;
    f.type("editDiameter", QStringLiteral("10000000"));
    f.type("editStep", QStringLiteral("1"));
    f.click("buttonCompute");
    f.openMenu(QStringLiteral("曲线图…"), [&](QDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("曲线图"));
        auto *curve = dialog->findChild<FillCurveWidget *>(QStringLiteral("curve"));
        QVERIFY(curve);
        const QRectF plot = curve->PlotArea(curve->size());
        const QPointF centre = plot.center();
        QMouseEvent move(QEvent::MouseMove, centre, curve->mapToGlobal(centre), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(curve, &move);
        QVERIFY(!std::isnan(curve->crossLevel()));
        DAVARO_COMPARE_NEAR(curve->crossLevel(), 5e6, 1e7 / plot.width());
        const FillInput listed = f.page.listedInput();
        const FillVessel vessel(listed);
        curve->SetCrossLevel(5e6);
        QCOMPARE(curve->crossText(),
            QStringLiteral("h = 5000000.00 mm   V = %1 m³   φ = 0.500").arg(vessel.VolumeAt(5e6), 0, 'g', 6));
        SaveShot(dialog, "fill-curve");
        if (qEnvironmentVariableIsSet("DAVARO_SHOTS")) {
            FillCurveDialog small(FillInput {}, {});
            small.resize(small.sizeHint());
            small.show();
            small.curve()->SetCrossLevel(2300);
            SaveShot(&small, "fill-curve-defaults");
        }
        f.files << dir.filePath(QStringLiteral("curve.png")) << dir.filePath(QStringLiteral("curve"));
        dialog->findChild<QPushButton *>(QStringLiteral("buttonExportPng"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("buttonExportSvg"))->click();
        const QImage image(dir.filePath(QStringLiteral("curve.png")));
        QCOMPARE(image.size(), curve->size());
        QFile svg(dir.filePath(QStringLiteral("curve.svg")));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QByteArray drawing = svg.readAll();
        QVERIFY(drawing.contains("<svg"));
        QVERIFY(drawing.contains("液面高度"));
    });
    QCOMPARE(messages.messages(), QStringList());
}

QTEST_MAIN(TestFillPage)
#include "test_fillpage.moc"
