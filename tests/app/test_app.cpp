// davaro2000 - engineering calculator for process plant design.
#include "app/aboutpage.h"
#include "app/call.h"
#include "app/mainapp.h"
#include "data/datasource.h"
#include "platform/message.h"
#include "platform/propertypage.h"
#include "platform/settings.h"
#include "platform/singleinstance.h"
#include "tests/app/sheetrun.h"
#include "tests/common/testenv.h"
#include "tests/platform/runningcopy.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Every page the sheet can hold, in tab order, with its tab caption.
const QList<QPair<QString, QString>> kPages = {
    { "CTube", "零件" },
    { "CRing", "补强圈 " },
    { "CEllipse", "椭圆封头" },
    { "CVolumn", "充满系数" },
    { "CFlange", "管法兰  " },
    { "CMan", "人 孔" },
    { "CBrase", "容器支座" },
    { "CStandardDlg", "标准大全" },
    { "CTankTopDlg", "罐顶设计" },
    { "CPanTi", "盘梯" },
    { "CQTKDLG", "球罐设计" },
    { "CAboutPage", "ABOUT" },
};

} // namespace

class TestApp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    void init() { FailOnAnyWarningButMissingTables(); }
    void cleanup()
    {
        RemoveDataSource();
        SetDataFolderOverride(BuildBinFolder());
    }

    void loadSettings_data();
    void loadSettings();
    void sheetCaptionTabsAndButtons();
    void pagesBuiltWhenFirstShown();
    void menuTextsAndIds();
    void menuCommands_data();
    void menuCommands();
    void pageCommands();
    void startupTimer_data();
    void startupTimer();
    void alwaysOnTop();
    void alwaysOnTopInsideTheRun();
    void tableTemplatesFollowTheDialogUnitRule_data();
    void tableTemplatesFollowTheDialogUnitRule();
    void reportsAndListsGrowWithTheWindow_data();
    void reportsAndListsGrowWithTheWindow();
    void failedDataSourceEndsWithoutWindow();
    void dataSourceLivesWithTheSheet();
    void secondCopyIsRefused();
    void aboutPage();
};

void TestApp::loadSettings_data()
{
    QTest::addColumn<QVariant>("autoCellSize");
    QTest::addColumn<QVariant>("fillColor");
    QTest::addColumn<QVariant>("sound");
    QTest::addColumn<QList<bool>>("fields"); // m_bAutoCellSize, m_bFillColor, m_bSound
    const QVariant missing;
    QTest::newRow("first start") << missing << missing << missing << QList<bool> { false, false, false };
    QTest::newRow("all on") << QVariant("1") << QVariant("1") << QVariant("1") << QList<bool> { true, true, true };
    QTest::newRow("0, empty, x") << QVariant("0") << QVariant("") << QVariant("x")
                                 << QList<bool> { false, false, false };
    QTest::newRow("one each") << QVariant("1") << QVariant("0") << missing << QList<bool> { true, false, false };
    QTest::newRow("sound only") << missing << QVariant("x") << QVariant("1") << QList<bool> { false, false, true };
    // One character is read: a longer text is no switch, whatever it begins with.
    QTest::newRow("10, 1x, 1 ") << QVariant("10") << QVariant("1x") << QVariant("1 ")
                                << QList<bool> { false, false, false };
}

void TestApp::loadSettings()
{
    QFETCH(QVariant, autoCellSize);
    QFETCH(QVariant, fillColor);
    QFETCH(QVariant, sound);
    QFETCH(QList<bool>, fields);
    {
        const auto settings = OpenSettings();
        settings->clear();
        const QList<QPair<const char *, QVariant>> stored { { kKeyAutoCellSize, autoCellSize },
            { kKeyFillColor, fillColor }, { kKeySound, sound } };
        for (const auto &[key, value] : stored) {
            if (value.isValid())
                settings->setValue(QString::fromLatin1(key), value);
        }
    }
    CMainApp *app = CMainApp::instance();
    app->LoadSettings();
    QCOMPARE((QList<bool> { app->m_bAutoCellSize, app->m_bFillColor, app->m_bSound }), fields);
    // Missing keys are created empty, and the next start reads them as off again.
    const auto settings = OpenSettings();
    for (const char *key : { kKeyAutoCellSize, kKeyFillColor, kKeySound })
        QVERIFY(settings->contains(QString::fromLatin1(key)));
    app->LoadSettings();
    QCOMPARE((QList<bool> { app->m_bAutoCellSize, app->m_bFillColor, app->m_bSound }), fields);
}

void TestApp::sheetCaptionTabsAndButtons()
{
    CAll sheet;
    QCOMPARE(sheet.windowTitle(), QStringLiteral("Davaro 2000"));
    QVERIFY(sheet.windowFlags() & Qt::WindowMinimizeButtonHint);
    // The twelve pages in tab order, with their captions exactly (trailing blanks too).
    QCOMPARE(sheet.pageCount(), kPages.size());
    QCOMPARE(sheet.tabs()->count(), kPages.size());
    for (int i = 0; i < kPages.size(); ++i) {
        QCOMPARE(QString::fromLatin1(sheet.page(i)->metaObject()->className()), kPages.at(i).first);
        QCOMPARE(sheet.tabs()->tabText(i), kPages.at(i).second);
        QVERIFY(!sheet.tabs()->tabIcon(i).isNull());
    }
    QCOMPARE(sheet.alwaysOnTopButton()->text(), QStringLiteral("总在最前面 "));
    QVERIFY(!sheet.alwaysOnTopButton()->isChecked());
    QCOMPARE(sheet.minimizeButton()->text(), QStringLiteral("最小化"));
    QCOMPARE(sheet.exitButton()->text(), QStringLiteral("退  出"));
    QCOMPARE(sheet.alwaysOnTopButton()->property("controlId").toInt(), 9);
    QCOMPARE(sheet.minimizeButton()->property("controlId").toInt(), 1);
    QCOMPARE(sheet.exitButton()->property("controlId").toInt(), 2);
}

void TestApp::pagesBuiltWhenFirstShown()
{
    CAll sheet;
    // The first tab is built with the sheet, the others when first shown; each takes the room before
    // its controls are there that it takes with them, so the sheet has its size from the start.
    // Half are built before the sheet is shown, half after.
    QVERIFY(sheet.page(0)->built());
    const QSize sheetHint = sheet.sizeHint(), sheetLeast = sheet.minimumSizeHint();
    for (int i = 1; i < sheet.pageCount(); ++i) {
        if (i == sheet.pageCount() / 2) {
            sheet.show();
            QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        }
        PropertyPage *page = sheet.page(i);
        const QString name = QString::fromLatin1(page->metaObject()->className());
        QVERIFY2(!page->built(), qPrintable(name));
        const QSize hint = page->sizeHint(), least = page->minimumSize();
        page->EnsureBuilt();
        QVERIFY2(!page->findChildren<QWidget *>().isEmpty(), qPrintable(name));
        QCOMPARE(page->sizeHint(), hint);
        QCOMPARE(page->minimumSize(), least);
    }
    QCOMPARE(sheet.sizeHint(), sheetHint);
    QCOMPARE(sheet.minimumSizeHint(), sheetLeast);
    // A template's default buttons do not take the sheet's default from "最小化"; no button of a
    // page is an auto-default one.
    QVERIFY(sheet.minimizeButton()->isDefault());
    for (QPushButton *button : sheet.findChildren<QPushButton *>())
        QVERIFY2(!button->autoDefault(), qPrintable(button->objectName()));
}

void TestApp::menuTextsAndIds()
{
    CAll sheet;
    QCOMPARE(sheet.menuBar()->actions().size(), 1);
    QCOMPARE(sheet.functionMenu()->title(), QStringLiteral("功 能 表[&D] ↓"));
    const QList<QPair<QString, int>> items = {
        { "  零  件  [&L]", 32771 },
        { "  补强圈  [&R]", 32772 },
        { "  封  头  [&E]", 32773 },
        { "　充满系数[&C]", 32774 },
        { "　管法兰  [&F]", 32775 },
        { "  人  孔  [&M]", 32782 },
        { "  容器支座[&D]", 32784 },
        { "  标准大全[&S]", 49998 },
        { "　罐顶设计[&T]", 32776 },
        { "  盘  梯  [&P]", 32781 },
        { "　球  罐  [&B]", 32777 },
        { "　关  于  [&A]", 32778 },
        { "▲选 项...[&O]", 32780 },
    };
    const QList<QAction *> actions = sheet.functionMenu()->actions();
    // The thirteen come first; the program's later entries follow after a separator.
    QVERIFY(actions.size() > items.size());
    QVERIFY(actions.at(items.size())->isSeparator());
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(actions.at(i)->text(), items.at(i).first);
        QCOMPARE(actions.at(i)->data().toInt(), items.at(i).second);
    }
}

void TestApp::menuCommands_data()
{
    QTest::addColumn<int>("commandId");
    QTest::addColumn<int>("tab"); // -1: the options dialog
    const QList<int> ids { 32771, 32772, 32773, 32774, 32775, 32782, 32784, 49998, 32776, 32781, 32777, 32778 };
    for (int i = 0; i < ids.size(); ++i)
        QTest::addRow("%d %s", ids.at(i), qPrintable(kPages.at(i).first)) << ids.at(i) << i;
    QTest::newRow("32780 options") << kCommandOptions << -1;
}

void TestApp::menuCommands()
{
    QFETCH(int, commandId);
    QFETCH(int, tab);
    MessageCapture messages; // what pages without their data say
    CAll sheet;
    QVERIFY(sheet.OnCreate());
    sheet.show();
    // Start from another tab than the one wanted, so the command has something to change.
    sheet.SetActivePage(tab == 1 ? 2 : 1);
    const int before = sheet.tabs()->currentIndex();
    QAction *action = nullptr;
    for (QAction *item : sheet.functionMenu()->actions()) {
        if (item->data().toInt() == commandId)
            action = item;
    }
    QVERIFY(action);
    QString modal;
    QTimer::singleShot(0, [&modal]() {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            modal = QString::fromLatin1(dialog->metaObject()->className());
            dialog->close();
        }
    });
    action->trigger();
    if (tab < 0) {
        QCOMPARE(modal, QStringLiteral("COptionsDlg"));
        QCOMPARE(sheet.tabs()->currentIndex(), before);
    } else {
        QCOMPARE(sheet.tabs()->currentIndex(), tab);
        QCOMPARE(sheet.activePage(), sheet.page(tab));
        QVERIFY(sheet.page(tab)->initialized());
        QVERIFY(sheet.page(tab)->isVisible());
        QCoreApplication::processEvents(); // the check for a modal dialog: there must be none
        QVERIFY(modal.isEmpty());
    }
}

void TestApp::pageCommands()
{
    CAll sheet;
    const int about = sheet.pageCount() - 1;
    sheet.OnPageCommand(32778);
    QCOMPARE(sheet.tabs()->currentIndex(), about);
    QVERIFY(sheet.page(about)->initialized());
    // The same command again, and ids in the range without a page, change nothing.
    sheet.OnPageCommand(32778);
    QCOMPARE(sheet.tabs()->currentIndex(), about);
    for (int id : { 32779, 32783, 40000, 49999 })
        sheet.OnPageCommand(id);
    QCOMPARE(sheet.tabs()->currentIndex(), about);
    // Through the menu itself.
    sheet.functionMenu()->actions().at(11)->trigger();
    QCOMPARE(sheet.tabs()->currentIndex(), about);
    if (sheet.pageCount() > 1) {
        const QString firstClass = QString::fromLatin1(sheet.page(0)->metaObject()->className());
        for (QAction *action : sheet.functionMenu()->actions()) {
            if (CAll::PageIndexOfCommand(action->data().toInt())
                == kPages.indexOf({ firstClass, sheet.page(0)->caption() })) {
                action->trigger();
                QCOMPARE(sheet.tabs()->currentIndex(), 0);
            }
        }
    }
}

void TestApp::startupTimer_data()
{
    QTest::addColumn<bool>("sound");
    QTest::newRow("sound off") << false;
    QTest::newRow("sound on") << true;
}

void TestApp::startupTimer()
{
    QFETCH(bool, sound);
    CMainApp::instance()->m_bSound = sound;
    CAll sheet;
    QVERIFY(sheet.OnCreate());
    QVERIFY(!sheet.startupTimerFired());
    QTRY_VERIFY_WITH_TIMEOUT(sheet.startupTimerFired(), 2000);
    QCOMPARE(sheet.startupSoundRequested(), sound);
    QTimer *timer = sheet.findChild<QTimer *>(QStringLiteral("startupTimer"));
    QVERIFY(timer);
    QVERIFY(!timer->isActive());
    CMainApp::instance()->m_bSound = false;
}

void TestApp::alwaysOnTop()
{
    CAll sheet;
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    sheet.alwaysOnTopButton()->click();
    QVERIFY(sheet.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(sheet.isVisible());
    sheet.alwaysOnTopButton()->click();
    QVERIFY(!(sheet.windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(sheet.isVisible());
}

void TestApp::alwaysOnTopInsideTheRun()
{
    CAll sheet;
    QRect geometry;
    QWidget *focus = nullptr;
    QList<bool> onTop;
    const auto keptAsItWas = [&]() {
        QVERIFY(sheet.isVisible());
        QCOMPARE(sheet.geometry(), geometry);
        QCOMPARE(sheet.tabs()->currentIndex(), 3);
        QCOMPARE(QApplication::focusWidget(), focus);
        onTop.append(sheet.windowFlags().testFlag(Qt::WindowStaysOnTopHint)
            && sheet.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    };
    const SheetRun run = RunSheet(sheet,
        {
            [&]() {
                QVERIFY(QTest::qWaitForWindowExposed(&sheet));
                sheet.SetActivePage(3);
                focus = sheet.page(3)->findChild<QLineEdit *>();
                QVERIFY(focus);
                focus->setFocus();
                geometry = sheet.geometry();
            },
            [&]() { sheet.alwaysOnTopButton()->click(); },
            keptAsItWas,
            [&]() { sheet.alwaysOnTopButton()->click(); },
            keptAsItWas,
            [&]() { sheet.exitButton()->click(); },
        });
    QCOMPARE(run.stepsRun, 6);
    QCOMPARE(run.result, int(QDialog::Rejected));
    QCOMPARE(onTop, (QList<bool> { true, false }));
}

void TestApp::tableTemplatesFollowTheDialogUnitRule_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("dialogUnits"); // height 0: a drop-down, whose closed height is the font's
    QTest::addColumn<int>("widened"); // the width a text needs beyond the rule, 0 for none
    QTest::addColumn<bool>("rightAligned"); // a widened right-aligned label keeps its right edge
    QTest::newRow("flange name") << 4 << "labelType" << QRect(7, 7, 39, 12) << 60 << true;
    QTest::newRow("flange 1025") << 4 << "comboType" << QRect(49, 7, 103, 0) << 158 << false;
    QTest::newRow("flange unit") << 4 << "labelPressureUnit" << QRect(214, 7, 70, 12) << 116 << false;
    QTest::newRow("flange 1027") << 4 << "comboPressure" << QRect(157, 7, 48, 0) << 0 << false;
    QTest::newRow("manhole name") << 5 << "labelManhole" << QRect(7, 7, 39, 12) << 60 << true;
    QTest::newRow("manhole 1041") << 5 << "buttonAnd" << QRect(285, 7, 14, 12) << 0 << false;
    QTest::newRow("support name") << 6 << "labelKind" << QRect(5, 7, 39, 12) << 60 << true;
    QTest::newRow("support model") << 6 << "labelModel" << QRect(110, 7, 25, 12) << 0 << false;
    QTest::newRow("support 1077") << 6 << "comboModel" << QRect(141, 7, 165, 0) << 0 << false;
    QTest::newRow("standards") << 7 << "labelStandard" << QRect(5, 6, 39, 12) << 0 << false;
}

void TestApp::tableTemplatesFollowTheDialogUnitRule()
{
    QFETCH(int, tab);
    QFETCH(QString, control);
    QFETCH(QRect, dialogUnits);
    QFETCH(int, widened);
    QFETCH(bool, rightAligned);
    CAll sheet;
    sheet.page(tab)->EnsureBuilt();
    const QWidget *widget = sheet.page(tab)->findChild<QWidget *>(control);
    QVERIFY(widget);
    QRect expected(dialogUnits.x() * 3 / 2, dialogUnits.y() * 13 / 8, dialogUnits.width() * 3 / 2,
        dialogUnits.height() ? dialogUnits.height() * 13 / 8 : widget->height());
    if (widened) {
        if (rightAligned)
            expected.moveLeft(expected.x() + expected.width() - widened);
        expected.setWidth(widened);
    }
    QCOMPARE(widget->geometry(), expected);
}

void TestApp::reportsAndListsGrowWithTheWindow_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("across"); // grows to the right too, not only down
    QTest::newRow("parts pipes") << 0 << "listPipe" << false;
    QTest::newRow("parts sections") << 0 << "listSection" << false;
    QTest::newRow("fill list") << 3 << "listTable" << true;
    QTest::newRow("roof report") << 8 << "editResult" << true;
    QTest::newRow("stairway report") << 9 << "editResult" << true;
    QTest::newRow("sphere report") << 10 << "editResult" << true;
}

void TestApp::reportsAndListsGrowWithTheWindow()
{
    QFETCH(int, tab);
    QFETCH(QString, control);
    QFETCH(bool, across);
    MessageCapture messages;
    CAll sheet;
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    sheet.SetActivePage(tab);
    PropertyPage *page = sheet.page(tab);
    QWidget *grower = page->findChild<QWidget *>(control);
    QVERIFY(grower);
    // At the default size the template's layout is kept as it is.
    const QSize defaultSize = sheet.size();
    const QRect atDefault = grower->geometry();
    QMap<QWidget *, QRect> others;
    for (QWidget *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        others.insert(child, child->geometry());
    sheet.resize(defaultSize + QSize(120, 90));
    QTRY_COMPARE(grower->size(), atDefault.size() + QSize(across ? 120 : 0, 90));
    QCOMPARE(grower->pos(), atDefault.topLeft());
    // What lies below moves down with it; nothing overlaps what it did not overlap.
    for (auto it = others.cbegin(); it != others.cend(); ++it) {
        if (it.key() == grower)
            continue;
        if (it.value().top() > atDefault.bottom())
            QCOMPARE(it.key()->y(), it.value().y() + 90);
        if (!it.value().intersects(atDefault))
            QVERIFY2(!it.key()->geometry().intersects(grower->geometry()), qPrintable(it.key()->objectName()));
    }
    sheet.resize(defaultSize);
    QTRY_COMPARE(grower->geometry(), atDefault);
}

void TestApp::failedDataSourceEndsWithoutWindow()
{
    QTemporaryDir empty;
    SetDataFolderOverride(empty.path());
    MessageCapture capture;
    CAll sheet;
    QCOMPARE(sheet.exec(), int(QDialog::Rejected));
    QVERIFY(!sheet.isVisible());
    QCOMPARE(capture.messages().size(), 1);
    QVERIFY(capture.last().startsWith(QString::fromUtf8(kDataSourceFailureMessage)));
    QVERIFY(!sheet.startupTimerFired());
}

void TestApp::dataSourceLivesWithTheSheet()
{
    {
        CAll sheet;
        QVERIFY(sheet.OnCreate());
        QVERIFY(DataSourceExists());
        // Closed with "退  出".
        QTimer::singleShot(0, sheet.exitButton(), &QPushButton::click);
        QCOMPARE(sheet.exec(), int(QDialog::Rejected));
        QVERIFY(DataSourceExists());
    }
    QVERIFY(!DataSourceExists());
}

void TestApp::secondCopyIsRefused()
{
    RunningCopy running;
    QVERIFY(running.listening());
    MessageCapture capture;
    // Said, and then the running copy is asked to show itself.
    QVERIFY(!CMainApp::instance()->InitInstance());
    QCOMPARE(capture.messages(), QStringList { QString::fromUtf8(kAlreadyRunningMessage) });
    QTRY_COMPARE(running.requests(), QList<QStringList> { QStringList() });
    // Job files are handed over without a word.
    const QStringList files { QStringLiteral("/srv/jobs/T-101.davaro") };
    QVERIFY(!CMainApp::instance()->InitInstance(files));
    QCOMPARE(capture.messages().size(), 1);
    QTRY_COMPARE(running.requests(), (QList<QStringList> { QStringList(), files }));
    QVERIFY(!DataSourceExists());
}

void TestApp::aboutPage()
{
    CAboutPage page;
    QCOMPARE(page.caption(), QStringLiteral("ABOUT"));
    QCOMPARE(page.templateId(), 100);
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Davaro2000 V2.0"));
    QCOMPARE(page.titleLabel()->font().weight(), QFont::Bold);
    const int height = page.titleLabel()->fontMetrics().height();
    QVERIFY2(height <= 28 && height >= 24, qPrintable(QString::number(height)));
    // The title fits its control.
    QVERIFY(
        page.titleLabel()->fontMetrics().horizontalAdvance(page.titleLabel()->text()) <= page.titleLabel()->width());
}

int main(int argc, char *argv[])
{
    CMainApp app(argc, argv);
    TestApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_app.moc"
