// davaro2000 - engineering calculator for process plant design.
// The page "补强圈 " offscreen on a fixture ring.lib: opening state, the two lists, the case list and
// its labels, the depth; a missing or short ring.lib.
#include "core/textformat.h"
#include "data/datasource.h"
#include "pages/pad/padcalc.h"
#include "pages/pad/padpage.h"
#include "platform/message.h"
#include "tests/common/testenv.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Finds a child of the page by object name and type T, nested ones included. A wrong name or type
// ends the test program in qFatal, so callers use the pointer without a null check.
template <typename T> T *Control(QWidget *page, const char *name)
{
    T *control = page->findChild<T *>(QString::fromLatin1(name));
    if (!control)
        qFatal("no control %s", name);
    return control;
}

// Reads a box or a label by name: a line edit is looked for first, and a name that is no edit goes
// to Control<QLabel>, which stops the program if there is no such label either. The text comes
// back untrimmed, so blanks count in a comparison.
QString Text(QWidget *page, const char *name)
{
    if (auto *edit = page->findChild<QLineEdit *>(QString::fromLatin1(name)))
        return edit->text();
    return Control<QLabel>(page, name)->text();
}

void SetText(QWidget *page, const char *name, const QString &text)
{
    auto *edit = Control<QLineEdit>(page, name);
    edit->setText(text);
}

// A click as the user makes it: on an item, or beside the items.
void ClickCase(CRing &page, int row)
{
    QListWidget *list = page.caseList();
    // Two pixels in from the bottom right corner of the viewport. A negative row uses this point
    // as it is, which works while the items leave that corner free.
    QPoint point(list->viewport()->width() - 2, list->viewport()->height() - 2);
    if (row >= 0) {
        // visualItemRect answers in viewport coordinates, so the item must be scrolled into view
        // first; otherwise its centre could lie outside and the click would miss it.
        list->scrollToItem(list->item(row));
        point = list->visualItemRect(list->item(row)).center();
    }
    // Item views get their mouse events through the viewport, not through the list widget itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
}

} // namespace

// Each test builds its own CRing, shows it, calls EnsureInitialized and then reads or drives the
// controls by name. What the tests share is m_folder: init writes the full fixture there before a
// test, and a test that needs another ring.lib replaces it before it builds the page.
class TestPadPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // Runs after each test function and each data row, failed ones too, so the temporary folder
    // does not stay in force as the data folder.
    void cleanup() { SetDataFolderOverride(BuildBinFolder()); }

    void opensOnSixthRowAndFourteen();
    void boxesShowTheInputDefaults();
    void pickingRowsAndThicknesses();
    void caseLabels_data();
    void caseLabels();
    void depthOfEachCase_data();
    void depthOfEachCase();
    void clickBesideItemsComputesNothing();
    void badBoxStillComputes();
    void missingFileKeepsTheDepth();
    void fewerThanSixRows();

private:
    // Puts ringLib into m_folder as ring.lib and makes that the data folder. A null array means a
    // folder without the file.
    void UseFolderWith(const QByteArray &ringLib);
    QTemporaryDir m_folder;
};

void TestPadPage::initTestCase()
{
    InitTestEnvironment();
}

void TestPadPage::init()
{
    FailOnAnyWarning();
    QFile fixture(SourceFolder() + QStringLiteral("/tests/pad/fixtures/ring.lib"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    UseFolderWith(fixture.readAll());
}

void TestPadPage::UseFolderWith(const QByteArray &ringLib)
{
    const QString path = QDir(m_folder.path()).filePath(QStringLiteral("ring.lib"));
    // The old file goes first, so a null array leaves the folder without ring.lib instead of with
    // the previous test's copy.
    QFile::remove(path);
    // isNull, not isEmpty: an empty but non-null array still makes a file, of zero bytes. The
    // destructor closes the file at the end of this block, so the data is written out before a
    // page reads it.
    if (!ringLib.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ringLib);
    }
    SetDataFolderOverride(m_folder.path());
}

void TestPadPage::opensOnSixthRowAndFourteen()
{
    // Opened before the page, so a message from construction or from EnsureInitialized is caught
    // too.
    MessageCapture capture;
    CRing page;
    // The page has to be shown: isVisible() is false for the children of a hidden window, and the
    // checks for hidden controls below would then pass for the wrong reason.
    page.show();
    page.EnsureInitialized();
    QCOMPARE(capture.messages(), QStringList());
    QCOMPARE(page.caption(), QStringLiteral("补强圈 "));

    auto *sizes = Control<QListWidget>(&page, "listDiameter");
    auto *thicknesses = Control<QListWidget>(&page, "listThickness");
    QCOMPARE(sizes->count(), 7);
    QCOMPARE(sizes->item(0)->text(), QStringLiteral("50"));
    QCOMPARE(thicknesses->count(), 14);
    // The thickness list keeps its leading blank while the size list shows 50 without one. In the
    // designation it is the other way round: x4, but dN 50.
    QCOMPARE(thicknesses->item(0)->text(), QStringLiteral(" 4"));
    QCOMPARE(thicknesses->item(13)->text(), QStringLiteral("30"));
    QCOMPARE(sizes->selectedItems().first()->text(), QStringLiteral("150"));
    QCOMPARE(thicknesses->selectedItems().first()->text(), QStringLiteral("14"));
    QCOMPARE(Text(&page, "editPadDiameter"), QStringLiteral("300"));
    // The weight is padded to five characters: 5.45 gets a blank in front, 11.67 gets none.
    QCOMPARE(Text(&page, "editPadWeight"), QStringLiteral(" 5.45"));
    QCOMPARE(Text(&page, "labelDesignation"), QStringLiteral("dN150x14-D-20R"));
    QCOMPARE(Text(&page, "editShellDiameter"), QStringLiteral("0"));
    QCOMPARE(Text(&page, "editEccentricity"), QStringLiteral("0"));

    QCOMPARE(page.caseList()->count(), 6);
    QCOMPARE(page.caseList()->item(5)->text(), QStringLiteral("who am I ?"));
    QVERIFY(!page.caseList()->item(0)->icon().isNull());
    QCOMPARE(page.m_nCase, 0);
    QVERIFY(!Control<QLabel>(&page, "labelEccentricity")->isVisible());
    QVERIFY(!Control<QLineEdit>(&page, "editEccentricity")->isVisible());
    QCOMPARE(Control<QLineEdit>(&page, "editNozzleDiameter")->toolTip(), QStringLiteral("外径"));
}

void TestPadPage::pickingRowsAndThicknesses()
{
    CRing page;
    page.show();
    page.EnsureInitialized();
    auto *sizes = Control<QListWidget>(&page, "listDiameter");
    auto *thicknesses = Control<QListWidget>(&page, "listThickness");

    // A thickness changes the weight and the designation, not the outer diameter.
    thicknesses->setCurrentRow(0);
    QCOMPARE(Text(&page, "editPadDiameter"), QStringLiteral("300"));
    // The weight grows in step with the thickness, about 0.389 per mm for this size: 4 gives 1.56,
    // 14 gives 5.45 and 30 gives 11.67.
    QCOMPARE(Text(&page, "editPadWeight"), QStringLiteral(" 1.56"));
    QCOMPARE(Text(&page, "labelDesignation"), QStringLiteral("dN150x4-D-20R"));
    thicknesses->setCurrentRow(13);
    QCOMPARE(Text(&page, "editPadWeight"), QStringLiteral("11.67"));
    QCOMPARE(Text(&page, "labelDesignation"), QStringLiteral("dN150x30-D-20R"));

    // A size changes all three and keeps the thickness; its blank stays in the designation.
    sizes->setCurrentRow(0);
    QCOMPARE(Text(&page, "editPadDiameter"), QStringLiteral("130"));
    QCOMPARE(Text(&page, "editPadWeight"), QStringLiteral(" 2.37"));
    QCOMPARE(Text(&page, "labelDesignation"), QStringLiteral("dN 50x30-D-20R"));
}

void TestPadPage::caseLabels_data()
{
    // Index in the case list, from 0; the numbers in the texts start at 1.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("caseText");
    // Text of labelNozzleDiameter. The skirt case uses that box for the head thickness.
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("third"); // the eccentricity row shown

    QTest::newRow("1 nozzle on shell") << 0 << "1.接管与筒体"
                                       << "接管外径：" << false;
    QTest::newRow("2 eccentric on shell") << 1 << "2.偏心接管与筒体"
                                          << "接管外径：" << true;
    QTest::newRow("3 nozzle on head") << 2 << "3.接管与封头"
                                      << "接管外径：" << false;
    QTest::newRow("4 eccentric on head") << 3 << "4.偏心接管与封头"
                                         << "接管外径：" << true;
    QTest::newRow("5 skirt") << 4 << "5.裙座与封头切线"
                             << "封头厚度：" << false;
}

void TestPadPage::caseLabels()
{
    QFETCH(int, row);
    QFETCH(QString, caseText);
    QFETCH(QString, second);
    QFETCH(bool, third);
    CRing page;
    page.show();
    page.EnsureInitialized();
    // From an eccentric case, so that hiding shows as well as showing.
    ClickCase(page, 1);
    // For row 1 this is a second click on the item already chosen, which must leave the case as it
    // is.
    ClickCase(page, row);
    QCOMPARE(page.m_nCase, row);
    QCOMPARE(Text(&page, "labelCase"), caseText);
    QCOMPARE(Text(&page, "labelShellDiameter"), QStringLiteral("筒体内径："));
    QCOMPARE(Text(&page, "labelNozzleDiameter"), second);
    QCOMPARE(Control<QLabel>(&page, "labelEccentricity")->isVisible(), third);
    QCOMPARE(Control<QLineEdit>(&page, "editEccentricity")->isVisible(), third);
    QCOMPARE(Text(&page, "labelEccentricity"), QStringLiteral("偏心距："));

    // The sixth item names itself and leaves the labels as they are.
    ClickCase(page, 5);
    QCOMPARE(page.m_nCase, int(kNoCase));
    QCOMPARE(Text(&page, "labelCase"), QStringLiteral("who am I ?"));
    QCOMPARE(Text(&page, "labelNozzleDiameter"), second);
    QCOMPARE(Control<QLineEdit>(&page, "editEccentricity")->isVisible(), third);
}

// The shell diameter is 1000 in these rows, so the radius is 500. Case 1 with d = 219: 500 -
// sqrt(500^2 - 109.5^2) = 500 - 487.862429 = 12.137571.
void TestPadPage::depthOfEachCase_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("d");
    QTest::addColumn<QString>("e");
    QTest::addColumn<QString>("depth");
    QTest::newRow("1") << 0 << "219"
                       << "0"
                       << "12.137571";
    // With e = 200 the nozzle's edges lie 90.5 and 309.5 from the shell axis: sqrt(500^2 - 90.5^2)
    // - sqrt(500^2 - 309.5^2) = 491.7415 - 392.6955, about 99.046.
    QTest::newRow("2") << 1 << "219"
                       << "200"
                       << "99.046055";
    // Here d is a head thickness of 10. The depth equals 260 * sqrt(1 - (500 / 510)^2), the height
    // at radius 500 of an ellipse with half axes 510 and 260.
    QTest::newRow("5") << 4 << "10"
                       << "0"
                       << "51.234660";
    // A nozzle radius of 1095 is more than 500, so the number under the root is negative. The test
    // accepts nan with or without its sign, which can differ between platforms.
    QTest::newRow("nan") << 0 << "2190"
                         << "0"
                         << "-nan";
    // The sixth item has nothing to compute, so the button leaves the depth empty.
    QTest::newRow("who am I") << 5 << "219"
                              << "0"
                              << "";
}

void TestPadPage::depthOfEachCase()
{
    QFETCH(int, row);
    QFETCH(QString, d);
    QFETCH(QString, e);
    QFETCH(QString, depth);
    CRing page;
    page.show();
    page.EnsureInitialized();
    ClickCase(page, row);
    SetText(&page, "editShellDiameter", QStringLiteral("1000"));
    SetText(&page, "editNozzleDiameter", d);
    SetText(&page, "editEccentricity", e);
    QTest::mouseClick(Control<QPushButton>(&page, "buttonCalculate"), Qt::LeftButton);
    // The square root of a negative number, as printf writes it.
    if (depth == QStringLiteral("-nan"))
        QVERIFY2(Text(&page, "labelDepth").endsWith(QStringLiteral("nan")), qPrintable(Text(&page, "labelDepth")));
    else
        QCOMPARE(Text(&page, "labelDepth"), depth);
}

void TestPadPage::clickBesideItemsComputesNothing()
{
    CRing page;
    page.show();
    page.EnsureInitialized();
    SetText(&page, "editShellDiameter", QStringLiteral("1000"));
    SetText(&page, "editNozzleDiameter", QStringLiteral("219"));
    // Boxes first and case second, the reverse of depthOfEachCase; the depth must come out the
    // same.
    ClickCase(page, 0);
    QTest::mouseClick(Control<QPushButton>(&page, "buttonCalculate"), Qt::LeftButton);
    QCOMPARE(Text(&page, "labelDepth"), QStringLiteral("12.137571"));

    page.caseList()->clearSelection();
    ClickCase(page, -1);
    // This also proves that the corner point was free: a click on an item would have left it
    // selected.
    QCOMPARE(page.caseList()->selectedItems().size(), 0);
    QVERIFY(page.m_nCase < 0);
    QCOMPARE(Text(&page, "labelCase"), QString());
    QTest::mouseClick(Control<QPushButton>(&page, "buttonCalculate"), Qt::LeftButton);
    // The 12.137571 from before must go, or an old depth would stand there without a case.
    QCOMPARE(Text(&page, "labelDepth"), QString());
}

void TestPadPage::badBoxStillComputes()
{
    CRing page;
    page.show();
    page.EnsureInitialized();
    ClickCase(page, 1);
    SetText(&page, "editShellDiameter", QStringLiteral("1000"));
    SetText(&page, "editNozzleDiameter", QStringLiteral("219"));
    SetText(&page, "editEccentricity", QStringLiteral("1.5"));
    // Opened late, so it holds what the button causes and nothing from opening the page.
    MessageCapture capture;
    QTest::mouseClick(Control<QPushButton>(&page, "buttonCalculate"), Qt::LeftButton);
    QCOMPARE(capture.messages(), QStringList { QStringLiteral("请键入一个整数。") });
    // e kept its 0, the boxes before it were taken.
    QCOMPARE(page.m_nEccentricity, 0);
    // With e = 0 both edges lie 109.5 from the axis, and 487.862429 - 487.862429 = 0. The depth is
    // computed in spite of the message.
    QCOMPARE(Text(&page, "labelDepth"), QStringLiteral("0.000000"));
}

void TestPadPage::missingFileKeepsTheDepth()
{
    // The null array removes the copy that init has just written.
    UseFolderWith(QByteArray());
    MessageCapture capture;
    CRing page;
    page.show();
    page.EnsureInitialized();
    QCOMPARE(capture.messages().size(), 1);
    // The message also names the temporary folder, which differs from run to run, so its start is
    // compared and the folder is looked for separately.
    QVERIFY2(capture.last().startsWith(QStringLiteral("库文件呢 ? ring.lib ?\n")), qPrintable(capture.last()));
    QVERIFY(capture.last().contains(QDir::toNativeSeparators(m_folder.path())));
    QCOMPARE(Control<QListWidget>(&page, "listDiameter")->count(), 0);
    QCOMPARE(Control<QListWidget>(&page, "listThickness")->count(), 0);
    QCOMPARE(Text(&page, "labelDesignation"), QStringLiteral("0"));

    // The depth needs no pad table.
    ClickCase(page, 2);
    SetText(&page, "editShellDiameter", QStringLiteral("1000"));
    SetText(&page, "editNozzleDiameter", QStringLiteral("219"));
    QTest::mouseClick(Control<QPushButton>(&page, "buttonCalculate"), Qt::LeftButton);
    // Half of the 12.137571 that case 1 gives for the same boxes.
    QCOMPARE(Text(&page, "labelDepth"), QStringLiteral("6.068785"));
    // Still the one message from opening: computing does not complain about the file again.
    QCOMPARE(capture.messages().size(), 1);
}

void TestPadPage::fewerThanSixRows()
{
    QFile fixture(SourceFolder() + QStringLiteral("/tests/pad/fixtures/ring.lib"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = fixture.readAll().split('\n');
    // The join puts no newline after the third row, so the reader must also take a last line
    // without one.
    UseFolderWith(lines.mid(0, 4).join('\n')); // the header and three rows
    MessageCapture capture;
    CRing page;
    page.show();
    page.EnsureInitialized();
    QCOMPARE(capture.messages(), QStringList());
    auto *sizes = Control<QListWidget>(&page, "listDiameter");
    QCOMPARE(sizes->count(), 3);
    // With no sixth row to open on, the choice falls back to the last one, here index 2; the
    // thickness stays at 14.
    QCOMPARE(sizes->selectedItems().first()->text(), QStringLiteral("80"));
    QCOMPARE(Text(&page, "editPadDiameter"), QStringLiteral("180"));
    QCOMPARE(Text(&page, "labelDesignation"), QStringLiteral("dN 80x14-D-20R"));
}

// The boxes and lists open on the calculation's own defaults, the ones davaro-calc takes too.
void TestPadPage::boxesShowTheInputDefaults()
{
    MessageCapture capture;
    CRing page;
    page.show();
    page.EnsureInitialized();
    // A default-made PadInput is the yardstick: when a default changes there, the page must
    // follow.
    const PadInput in;
    QCOMPARE(Text(&page, "editShellDiameter"), QString::fromStdString(FormatShortest(in.shellDiameter)));
    QCOMPARE(Text(&page, "editNozzleDiameter"), QString::fromStdString(FormatShortest(in.nozzleDiameter)));
    QCOMPARE(Text(&page, "editEccentricity"), QString::number(in.eccentricity));
    QCOMPARE(Control<QListWidget>(&page, "listDiameter")->currentRow(), in.nozzleRow);
    QCOMPARE(Control<QListWidget>(&page, "listThickness")->currentRow(), in.thicknessIndex);
    QCOMPARE(page.m_nCase, in.insertionCase);
}

// QTEST_MAIN makes a QApplication, which widgets need. The moc include after it is there because
// the Q_OBJECT class is defined in a .cpp and not in a header.
QTEST_MAIN(TestPadPage)
#include "test_padpage.moc"
