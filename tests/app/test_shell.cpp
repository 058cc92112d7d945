// davaro2000 - engineering calculator for process plant design.
// The notification-area icon and the options dialog.
#include "app/call.h"
#include "app/mainapp.h"
#include "app/optionsdlg.h"
#include "app/trayicon.h"
#include "data/datasource.h"
#include "platform/message.h"
#include "platform/propertypage.h"
#include "platform/settings.h"
#include "tests/app/sheetrun.h"
#include "tests/common/testenv.h"
#include "ui_optionsdlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>

namespace {

// A tray that records what the icon does; its menu "chooses" a set action or none.
class FakeTray : public TrayBackend
{
public:
    bool available = true;
    bool shown = false;
    QString tip;
    int popups = 0;
    QString popupDefault;
    bool popupDefaultBold = false;
    QPoint popupAt;
    int choose = -1; // index of the action chosen in a popup; -1: clicked elsewhere

    bool Available() const override { return available; }
    bool Show(const QIcon &, const QString &text) override
    {
        shown = true;
        tip = text;
        return true;
    }
    void Hide() override
    {
        shown = false;
        if (hiddenFlag)
            *hiddenFlag = true;
    }
    bool *hiddenFlag = nullptr; // outlives the tray
    QAction *PopupMenu(QMenu *menu, const QPoint &position) override
    {
        ++popups;
        popupAt = position;
        popupDefault = menu->defaultAction() ? menu->defaultAction()->text() : QString();
        popupDefaultBold = menu->defaultAction() && menu->defaultAction()->font().bold();
        return choose >= 0 ? menu->actions().value(choose) : nullptr;
    }
    QPoint CursorPosition() const override { return { 321, 654 }; }
    void ShowBalloon(const QString &title, const QString &text) override
    {
        balloons << title + QLatin1Char('|') + text;
    }
    QStringList balloons;
};

} // namespace

class TestShell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    void init() { FailOnAnyWarningButMissingTables(); }

    void hideAndShowAgain_data();
    void hideAndShowAgain();
    void hideAndShowInsideTheRun_data();
    void hideAndShowInsideTheRun();
    void enterOnEveryPage_data();
    void enterOnEveryPage();
    void laterStartBringsTheSheetBack_data();
    void laterStartBringsTheSheetBack();
    void otherMouseMessagesAndIds();
    void tipIsCutTo63Characters();
    void noTrayKeepsTheSheet();
    void destructionRemovesTheIcon();

    void optionsShowSwitchesInForce();
    void saveThenEscapeStoresWithoutApplying();
    void okWithoutSaveAppliesWithoutStoring();
    void unwritableStoreShowsMessage();
    void menuCommandOpensOptions();
    void qtSpeaksTheUsersLanguage();

private:
    void HideAndShowRun(bool byMenu, bool *listed);
};

void TestShell::hideAndShowAgain_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<bool>("byKey"); // Enter in a box where it is the sheet's; else a click on "最小化"
    QTest::newRow("click, double click") << false << false;
    QTest::newRow("click, menu show") << true << false;
    QTest::newRow("Enter, double click") << false << true;
}

void TestShell::hideAndShowAgain()
{
    QFETCH(bool, byMenu);
    QFETCH(bool, byKey);
    CAll sheet;
    auto *tray = new FakeTray;
    tray->choose = 0;
    sheet.SetTrayBackend(std::unique_ptr<TrayBackend>(tray));
    sheet.show();
    sheet.move(137, 91);
    sheet.SetActivePage(9);
    auto *box = sheet.page(9)->findChild<QLineEdit *>(QStringLiteral("editShellHeight"));
    const QString balloon = QStringLiteral("Davaro 2000|已最小化到通知区域，双击图标恢复");
    for (int round = 0; round < 2; ++round) {
        const QPoint at = sheet.pos();
        if (byKey) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            QTest::mouseClick(sheet.minimizeButton(), Qt::LeftButton);
        }
        QVERIFY(!sheet.isVisible());
        QVERIFY(tray->shown);
        QVERIFY(sheet.trayIcon()->m_bIconShown);
        QCOMPARE(tray->tip, QStringLiteral("Davaro 2000"));
        // After a click the first time only; after the key every time.
        QCOMPARE(tray->balloons, QStringList(byKey ? round + 1 : 1, balloon));
        QCOMPARE(sheet.OnTrayMessage(kTrayIconId, byMenu ? kIconRightButtonUp : kIconLeftDoubleClick), 1);
        QVERIFY(sheet.isVisible());
        QCOMPARE(sheet.pos(), at);
        QVERIFY(!tray->shown);
        QVERIFY(!sheet.trayIcon()->m_bIconShown);
    }
    if (byMenu) {
        QCOMPARE(tray->popups, 2);
        QCOMPARE(tray->popupDefault, QStringLiteral("show"));
        QVERIFY(tray->popupDefaultBold);
        QCOMPARE(tray->popupAt, QPoint(321, 654));
    } else {
        QCOMPARE(tray->popups, 0);
    }
}

void TestShell::hideAndShowInsideTheRun_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("double click") << false;
    QTest::newRow("menu show") << true;
}

void TestShell::hideAndShowInsideTheRun()
{
    QFETCH(bool, byMenu);
    bool listed = false;
    {
        HideAndShowRun(byMenu, &listed);
        if (QTest::currentTestFailed())
            return;
    }
    // The data source lived with the run, hidden or not, and went with the sheet.
    QVERIFY(listed);
    QVERIFY(!DataSourceExists());
}

void TestShell::HideAndShowRun(bool byMenu, bool *listed)
{
    CAll sheet;
    auto *tray = new FakeTray;
    tray->choose = 0;
    sheet.SetTrayBackend(std::unique_ptr<TrayBackend>(tray));
    QList<bool> visible;
    const SheetStep minimize = [&]() {
        sheet.minimizeButton()->click();
        visible.append(sheet.isVisible());
    };
    const SheetStep show = [&]() {
        sheet.OnTrayMessage(kTrayIconId, byMenu ? kIconRightButtonUp : kIconLeftDoubleClick);
        visible.append(sheet.isVisible());
        *listed = DataSourceExists();
    };
    // Hidden, the sheet still runs: after "show" it is still there, and only "退  出" ends it.
    const SheetRun run = RunSheet(sheet, { minimize, show, minimize, show, [&]() { sheet.exitButton()->click(); } });
    QCOMPARE(run.stepsRun, 5);
    QCOMPARE(run.result, int(QDialog::Rejected));
    QCOMPARE(visible, (QList<bool> { false, true, false, true }));
    QVERIFY(!tray->shown);
}

void TestShell::enterOnEveryPage_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("box"); // the control with the focus; empty: the focus as the page opens
    QTest::addColumn<int>("button"); // the button Enter presses; 0: the sheet's "最小化"
    QTest::newRow("parts pipe") << 0 << "editOuterDiameter" << 1003;
    QTest::newRow("parts reducer") << 0 << "editSmallEnd" << 1011;
    QTest::newRow("parts wall") << 0 << "editStress" << 1014;
    QTest::newRow("parts section") << 0 << "editSectionLength" << 0;
    QTest::newRow("pad") << 1 << "editShellDiameter" << 0;
    QTest::newRow("head") << 2 << "editDepth" << 0;
    QTest::newRow("head list") << 2 << "listDiameter" << 0;
    QTest::newRow("fill") << 3 << "editDiameter" << 1011;
    QTest::newRow("flange") << 4 << "" << 0;
    QTest::newRow("manhole") << 5 << "" << 0;
    QTest::newRow("support") << 6 << "" << 0;
    QTest::newRow("standards") << 7 << "" << 0;
    QTest::newRow("roof") << 8 << "editDomeRadius" << 1003;
    QTest::newRow("stairway") << 9 << "editShellHeight" << 0;
    QTest::newRow("sphere") << 10 << "editDiameter" << 1003;
    QTest::newRow("about") << 11 << "" << 0;
}

void TestShell::enterOnEveryPage()
{
    QFETCH(int, tab);
    QFETCH(QString, box);
    QFETCH(int, button);
    MessageCapture messages; // pages without their data, and the sphere's empty angle list, say so
    CAll sheet;
    auto *tray = new FakeTray;
    tray->choose = 0;
    sheet.SetTrayBackend(std::unique_ptr<TrayBackend>(tray));
    QList<QPair<int, int>> clicks; // control id, times
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    bool hidden = false;
    const SheetRun run = RunSheet(sheet,
        {
            [&]() {
                QVERIFY(QTest::qWaitForWindowExposed(&sheet));
                // A button clicked on the way must not take the page's Enter away.
                sheet.SetActivePage(tab);
                for (QPushButton *pushButton : sheet.page(tab)->findChildren<QPushButton *>()) {
                    spies.push_back(std::make_unique<QSignalSpy>(pushButton, &QPushButton::clicked));
                    // A button of no template (the empty grid's) is never the one Enter clicks.
                    const QVariant id = pushButton->property("controlId");
                    clicks.append({ id.isValid() ? id.toInt() : -1, 0 });
                }
                QWidget *target
                    = box.isEmpty() ? QApplication::focusWidget() : sheet.page(tab)->findChild<QWidget *>(box);
                QVERIFY(target);
                target->setFocus();
                QTest::keyClick(target, Qt::Key_Return);
                hidden = !sheet.isVisible();
                for (size_t i = 0; i < spies.size(); ++i)
                    clicks[int(i)].second = spies[i]->count();
            },
            [&]() { sheet.OnTrayMessage(kTrayIconId, kIconLeftDoubleClick); },
            [&]() { sheet.exitButton()->click(); },
        });
    QCOMPARE(run.stepsRun, 3);
    QCOMPARE(hidden, button == 0);
    for (const auto &[id, times] : clicks)
        QCOMPARE(qMakePair(id, times), qMakePair(id, id == button ? 1 : 0));
}

// Another start of the program while this one runs brings the sheet back wherever it waits.
void TestShell::laterStartBringsTheSheetBack_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("in the tray") << "tray";
    QTest::newRow("minimized by the window manager") << "minimized";
    QTest::newRow("shown") << "shown";
}

void TestShell::laterStartBringsTheSheetBack()
{
    QFETCH(QString, where);
    CAll sheet;
    auto *tray = new FakeTray;
    sheet.SetTrayBackend(std::unique_ptr<TrayBackend>(tray));
    QPoint before;
    bool shown = false;
    bool minimized = true;
    const SheetRun run = RunSheet(sheet,
        {
            [&]() {
                sheet.move(137, 91);
                before = sheet.pos();
                if (where == QLatin1String("tray"))
                    sheet.minimizeButton()->click();
                else if (where == QLatin1String("minimized"))
                    sheet.showMinimized();
            },
            [&]() { sheet.OnLaterStart({}); },
            [&]() {
                shown = sheet.isVisible();
                minimized = sheet.isMinimized();
            },
            [&]() { sheet.exitButton()->click(); },
        });
    QCOMPARE(run.stepsRun, 4);
    QVERIFY(shown);
    QVERIFY(!minimized);
    // Out of the tray as "show" brings it: the icon gone, the sheet where it stood.
    QVERIFY(!tray->shown);
    QVERIFY(!sheet.trayIcon()->m_bIconShown);
    QCOMPARE(sheet.pos(), before);
}

void TestShell::otherMouseMessagesAndIds()
{
    CAll sheet;
    auto *tray = new FakeTray;
    sheet.SetTrayBackend(std::unique_ptr<TrayBackend>(tray));
    sheet.show();
    sheet.minimizeButton()->click();
    QVERIFY(!sheet.isVisible());
    // Left clicks and moves do nothing; another id is not ours.
    QCOMPARE(sheet.OnTrayMessage(kTrayIconId, kIconLeftButtonUp), 1);
    QCOMPARE(sheet.OnTrayMessage(kTrayIconId, kIconMouseMove), 1);
    QCOMPARE(sheet.OnTrayMessage(kTrayIconId + 1, kIconLeftDoubleClick), 0);
    // The menu closed by a click elsewhere chooses nothing.
    tray->choose = -1;
    QCOMPARE(sheet.OnTrayMessage(kTrayIconId, kIconRightButtonUp), 1);
    QVERIFY(!sheet.isVisible());
    QVERIFY(tray->shown);
    // Only the high bits differ: still a double click.
    QCOMPARE(sheet.OnTrayMessage(kTrayIconId, 0x70000 | kIconLeftDoubleClick), 1);
    QVERIFY(sheet.isVisible());
}

void TestShell::tipIsCutTo63Characters()
{
    auto *tray = new FakeTray;
    CTrayIcon icon { std::unique_ptr<TrayBackend>(tray) };
    QWidget owner;
    const QString tip = QString(70, QChar(u'管'));
    QVERIFY(icon.AddIcon(&owner, kTrayCallbackMessage, tip, QIcon(), kTrayIconId, {}));
    QCOMPARE(tray->tip, tip.left(63));
    QCOMPARE(icon.tip().size(), 63);
    // No owner: no icon.
    CTrayIcon other { std::make_unique<FakeTray>() };
    QVERIFY(!other.AddIcon(nullptr, kTrayCallbackMessage, tip, QIcon(), kTrayIconId, {}));
    QVERIFY(!other.m_bIconShown);
}

void TestShell::noTrayKeepsTheSheet()
{
    CAll sheet;
    auto *tray = new FakeTray;
    tray->available = false;
    sheet.SetTrayBackend(std::unique_ptr<TrayBackend>(tray));
    sheet.show();
    sheet.minimizeButton()->click();
    QVERIFY(sheet.isVisible());
    QVERIFY(!sheet.trayIcon()->m_bIconShown);
}

void TestShell::destructionRemovesTheIcon()
{
    bool hidden = false;
    {
        auto *tray = new FakeTray;
        tray->hiddenFlag = &hidden;
        CAll sheet;
        sheet.SetTrayBackend(std::unique_ptr<TrayBackend>(tray));
        sheet.show();
        sheet.minimizeButton()->click();
        QVERIFY(tray->shown);
        QVERIFY(!hidden);
    }
    QVERIFY(hidden);
    // Deleting twice does nothing more.
    auto *tray = new FakeTray;
    CTrayIcon icon { std::unique_ptr<TrayBackend>(tray) };
    QWidget owner;
    QVERIFY(icon.AddIcon(&owner, kTrayCallbackMessage, QStringLiteral("x"), QIcon(), kTrayIconId, {}));
    icon.DeleteIcon();
    icon.DeleteIcon();
    QVERIFY(!icon.m_bIconShown);
}

void TestShell::optionsShowSwitchesInForce()
{
    OpenSettings()->setValue(QString::fromLatin1(kKeySound), QStringLiteral("1"));
    SwitchSettings &current = CurrentSwitches();
    current = SwitchSettings {};
    current.m_bFillColor = true;
    COptionsDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("选顶"));
    QVERIFY(!dialog.ui()->checkSound->isChecked());
    QVERIFY(!dialog.ui()->checkAutoCellSize->isChecked());
    QVERIFY(dialog.ui()->checkFillColor->isChecked());
    QCOMPARE(dialog.ui()->checkSound->text(), QStringLiteral("声音效果"));
    QCOMPARE(dialog.ui()->checkAutoCellSize->text(), QStringLiteral("表格尺寸自动调整"));
    QCOMPARE(dialog.ui()->checkFillColor->text(), QStringLiteral("颜色填充"));
    QCOMPARE(dialog.ui()->buttonOk->text(), QStringLiteral("OK"));
    QCOMPARE(dialog.ui()->buttonSave->text(), QStringLiteral("&Save"));
    QCOMPARE(dialog.ui()->groupOptions->title(), QStringLiteral("选  项"));
    QCOMPARE(dialog.ui()->groupTableFormat->title(), QStringLiteral("表格格式"));
    // Every text fits its box.
    for (QCheckBox *box : { dialog.ui()->checkSound, dialog.ui()->checkAutoCellSize, dialog.ui()->checkFillColor })
        QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(box->text()));
    current = SwitchSettings {};
}

void TestShell::saveThenEscapeStoresWithoutApplying()
{
    OpenSettings()->clear();
    SwitchSettings &current = CurrentSwitches();
    current = SwitchSettings {};
    COptionsDlg dialog;
    dialog.show();
    dialog.ui()->checkFillColor->click();
    dialog.ui()->buttonSave->click();
    QVERIFY(dialog.isVisible()); // Save leaves it open
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!current.m_bFillColor);
    const auto settings = OpenSettings();
    QCOMPARE(settings->value(QString::fromLatin1(kKeyFillColor)).toString(), QStringLiteral("1"));
    QCOMPARE(settings->value(QString::fromLatin1(kKeySound)).toString(), QStringLiteral("0"));
    QCOMPARE(settings->value(QString::fromLatin1(kKeyAutoCellSize)).toString(), QStringLiteral("0"));
    // The next start reads them.
    CMainApp::instance()->LoadSettings();
    QVERIFY(current.m_bFillColor);
    current = SwitchSettings {};
}

void TestShell::okWithoutSaveAppliesWithoutStoring()
{
    OpenSettings()->clear();
    OpenSettings()->setValue(QString::fromLatin1(kKeyAutoCellSize), QStringLiteral("0"));
    SwitchSettings &current = CurrentSwitches();
    current = SwitchSettings {};
    COptionsDlg dialog;
    dialog.show();
    dialog.ui()->checkAutoCellSize->click();
    dialog.ui()->checkSound->click();
    dialog.ui()->buttonOk->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(current.m_bAutoCellSize);
    QVERIFY(current.m_bSound);
    QVERIFY(!current.m_bFillColor);
    QCOMPARE(OpenSettings()->value(QString::fromLatin1(kKeyAutoCellSize)).toString(), QStringLiteral("0"));
    QVERIFY(!OpenSettings()->contains(QString::fromLatin1(kKeySound)));
    current = SwitchSettings {};
}

void TestShell::unwritableStoreShowsMessage()
{
    OpenSettings()->clear();
    OpenSettings()->setValue(QString::fromLatin1(kKeySound), QStringLiteral("0"));
    OpenSettings()->sync();
    const QString folder = QFileInfo(OpenSettings()->fileName()).absolutePath();
    // A settings folder nobody can make, not even root.
    const QString nowhere = QStringLiteral("/proc/davaro-settings");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    COptionsDlg dialog;
    dialog.ui()->checkSound->setChecked(true);
    MessageCapture capture;
    const bool saved = dialog.OnSave();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QFileInfo(folder).absolutePath());
    QVERIFY(!saved);
    QCOMPARE(capture.messages(), QStringList { QString::fromLatin1(kCannotSaveMessage) });
    QCOMPARE(OpenSettings()->value(QString::fromLatin1(kKeySound)).toString(), QStringLiteral("0"));
}

void TestShell::menuCommandOpensOptions()
{
    CAll sheet;
    bool opened = false;
    QTimer::singleShot(0, [&opened]() {
        if (auto *dialog = qobject_cast<COptionsDlg *>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    sheet.OnPageCommand(kCommandOptions);
    QVERIFY(opened);
}

void TestShell::qtSpeaksTheUsersLanguage()
{
    CMainApp *app = CMainApp::instance();
    QVERIFY(app->LoadQtTranslations(QLocale(QLocale::Chinese, QLocale::China)));
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    // Without a catalogue for the language Qt's English stays.
    QVERIFY(!app->LoadQtTranslations(QLocale::c()));
    QMessageBox english;
    english.setStandardButtons(QMessageBox::Ok);
    QCOMPARE(english.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
}

int main(int argc, char *argv[])
{
    CMainApp app(argc, argv);
    TestShell test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_shell.moc"
