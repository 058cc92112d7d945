// davaro2000 - engineering calculator for process plant design.
// The sheet as a user drives it, on a real X server with a window manager and a tray host: the
// built program started and ended as a user starts and ends it, one run per flow.
#include "app/mainapp.h"
#include "tests/common/testenv.h"
#include "tests/x11/sheetlayout.h"
#include "tests/x11/xsession.h"

#include <QFile>
#include <QTest>
#include <memory>

namespace {

// The menu's access keys, in tab order, and the options dialog's.
const QStringList kTabKeys { "l", "r", "e", "c", "f", "m", "d", "s", "t", "p", "b", "a" };
const QString kOptionsKey = QStringLiteral("o");

// The pages whose own default button answers Enter; everywhere else it is "最小化".
bool EnterComputes(int tab)
{
    return tab == 0 || tab == 3 || tab == 8 || tab == 10;
}

} // namespace

class TestX11Shell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { FailOnAnyWarningButMissingTables(); }
    void cleanup();

    void startAndExit();
    void everyTabThroughTheTabBar();
    void everyCommandThroughTheMenu();
    void alwaysOnTopKeepsTheSheet();
    void minimizeAndShowFromTheTray();
    void enterInEveryPage();
    void secondCopyIsRefused();
    void goodStartAfterKill();

private:
    std::unique_ptr<XSession> m_session;
};

void TestX11Shell::initTestCase()
{
    InitTestEnvironment();
    m_session = std::make_unique<XSession>();
    QVERIFY2(m_session->Start(), qPrintable(m_session->error()));
}

void TestX11Shell::cleanup()
{
    // Every flow ends its runs; a data source left behind belongs to the flow that failed.
    const bool left = m_session->DataSourceListed();
    // A flow that failed half-way leaves nothing to the next.
    QFile::remove(m_session->odbcIni());
    QVERIFY2(!left, "the data source \"flange\" is left in the user's ODBC file");
}

void TestX11Shell::startAndExit()
{
    RunningSheet sheet(*m_session);
    QVERIFY2(sheet.Start(), qPrintable(sheet.run().output()));
    QVERIFY(m_session->Mapped(sheet.window()));
    // The caption is the sheet's own, with nothing appended.
    QCOMPARE(m_session->Title(sheet.window()), QStringLiteral("Davaro 2000"));
    QVERIFY(m_session->DataSourceListed());
    QVERIFY(sheet.Exit());
    QCOMPARE(sheet.run().exitCode(), 0);
    QVERIFY(!m_session->DataSourceListed());
}

void TestX11Shell::everyTabThroughTheTabBar()
{
    RunningSheet sheet(*m_session);
    QVERIFY2(sheet.Start(), qPrintable(sheet.run().output()));
    for (int tab : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0 }) {
        QVERIFY2(sheet.ChooseTab(tab), qPrintable(QStringLiteral("tab %1").arg(tab)));
        QVERIFY2(sheet.run().Running(), qPrintable(QStringLiteral("tab %1 ended the program").arg(tab)));
        QVERIFY(m_session->Mapped(sheet.window()));
    }
    QVERIFY(sheet.Exit());
}

void TestX11Shell::everyCommandThroughTheMenu()
{
    RunningSheet sheet(*m_session);
    QVERIFY2(sheet.Start(), qPrintable(sheet.run().output()));
    for (int tab = 0; tab < kTabKeys.size(); ++tab) {
        QVERIFY2(sheet.Command(kTabKeys.at(tab), tab), qPrintable(kTabKeys.at(tab)));
        QVERIFY2(sheet.run().Running(), qPrintable(kTabKeys.at(tab)));
        QVERIFY(m_session->Mapped(sheet.window()));
    }
    // "▲选 项...[&O]": the options dialog, titled as its template, with nothing appended.
    QVERIFY(sheet.Command(kOptionsKey, -1));
    const WindowId options = sheet.run().WaitForWindow(QStringLiteral("^选顶$"), kStepBoundMs);
    QVERIFY2(options, qPrintable(sheet.run().output()));
    QCOMPARE(m_session->Title(options), QStringLiteral("选顶"));
    QVERIFY(m_session->Key(QStringLiteral("Escape")));
    QVERIFY(WaitUntil([&]() { return !m_session->Mapped(options); }));
    QVERIFY(sheet.run().Running());
    QVERIFY(sheet.Exit());
}

void TestX11Shell::alwaysOnTopKeepsTheSheet()
{
    RunningSheet sheet(*m_session);
    QVERIFY2(sheet.Start(), qPrintable(sheet.run().output()));
    QVERIFY(sheet.ChooseTab(3));
    const QRect geometry = m_session->Geometry(sheet.window());
    const auto above
        = [&]() { return m_session->NetWmState(sheet.window()).contains(QStringLiteral("_NET_WM_STATE_ABOVE")); };
    for (const bool on : { true, false }) {
        QVERIFY(sheet.Click(sheet.layout().AlwaysOnTop()));
        QVERIFY2(WaitUntil([&]() { return above() == on; }), on ? "not on top" : "still on top");
        QVERIFY(sheet.run().Running());
        QVERIFY(m_session->Mapped(sheet.window()));
        QCOMPARE(m_session->Geometry(sheet.window()), geometry);
    }
    QVERIFY(sheet.Exit());
    QCOMPARE(sheet.run().exitCode(), 0);
}

void TestX11Shell::minimizeAndShowFromTheTray()
{
    RunningSheet sheet(*m_session);
    QVERIFY2(sheet.Start(), qPrintable(sheet.run().output()));

    // The balloon at the icon: a window of the program the manager does not manage.
    const auto balloons = [&]() {
        QList<WindowId> found;
        for (const WindowId window : sheet.OtherWindows()) {
            if (m_session->OverrideRedirect(window))
                found << window;
        }
        return found;
    };
    // Moved off where the manager put it, so that a return to the manager's place shows.
    bool moved = false;
    m_session->Tool(QStringLiteral("xdotool"),
        { QStringLiteral("windowmove"), QString::number(sheet.window()), QStringLiteral("137"), QStringLiteral("91") },
        &moved);
    QVERIFY(moved);
    QVERIFY(sheet.Sync());
    const QRect before = m_session->Geometry(sheet.window());

    // "最小化", then "show" from the icon's menu.
    QVERIFY(sheet.Click(sheet.layout().Minimize()));
    QVERIFY(sheet.WaitShown(false));
    WindowId icon = sheet.WaitTrayIcon();
    QVERIFY(icon);
    QVERIFY(sheet.run().Running());
    QVERIFY2(WaitUntil([&]() { return balloons().size() == 1; }), "no balloon at the icon");
    QVERIFY(sheet.OpenTrayMenu(icon));
    QVERIFY(m_session->Key(QStringLiteral("Down Return")));
    QVERIFY2(sheet.WaitShown(true), qPrintable(sheet.run().output()));
    QVERIFY(WaitUntil([&]() { return sheet.run().TrayIcon() == 0; }));
    QVERIFY(sheet.Sync());
    QCOMPARE(m_session->Geometry(sheet.window()), before);

    // Enter, the default button, then a double click on the icon.
    QVERIFY(sheet.Click(sheet.layout().Box(0)));
    QVERIFY(sheet.Command(kTabKeys.at(9), 9)); // a page where Enter is the sheet's
    QVERIFY(sheet.Click(sheet.layout().Box(9)));
    QVERIFY(m_session->Key(QStringLiteral("Return")));
    QVERIFY(sheet.WaitShown(false));
    icon = sheet.WaitTrayIcon();
    QVERIFY(icon);
    // Once per run: the icon is back without a word.
    QCOMPARE(balloons(), QList<WindowId>());
    QVERIFY2(sheet.ShowFromTray(icon), qPrintable(sheet.run().output()));
    QVERIFY(sheet.Sync());
    QCOMPARE(m_session->Geometry(sheet.window()), before);

    QVERIFY(sheet.Exit());
    QCOMPARE(sheet.run().exitCode(), 0);
    QVERIFY(!sheet.run().Crashed());
}

void TestX11Shell::enterInEveryPage()
{
    RunningSheet sheet(*m_session);
    QVERIFY2(sheet.Start(), qPrintable(sheet.run().output()));
    for (int tab = 0; tab < kTabKeys.size(); ++tab) {
        const QString name = QStringLiteral("tab %1").arg(tab);
        QVERIFY2(sheet.Command(kTabKeys.at(tab), tab), qPrintable(name));
        const QPoint box = sheet.layout().Box(tab);
        if (!box.isNull())
            QVERIFY(sheet.Click(box));
        QVERIFY(m_session->Key(QStringLiteral("Return")));
        if (EnterComputes(tab)) {
            // A computation (the sphere's empty angle list is answered with a message): once the
            // key has been handled, the sheet is still there.
            QVERIFY2(sheet.Sync(), qPrintable(name));
            QVERIFY2(m_session->Mapped(sheet.window()), qPrintable(name));
        } else {
            QVERIFY2(sheet.WaitShown(false), qPrintable(name));
            const WindowId icon = sheet.WaitTrayIcon();
            QVERIFY2(icon, qPrintable(name));
            QVERIFY2(sheet.ShowFromTray(icon), qPrintable(name));
        }
        QVERIFY2(sheet.run().Running(), qPrintable(name));
    }
    QVERIFY(sheet.Exit());
}

void TestX11Shell::secondCopyIsRefused()
{
    RunningSheet first(*m_session);
    QVERIFY2(first.Start(), qPrintable(first.run().output()));
    ProgramRun second(*m_session);
    QVERIFY(second.Start());
    // The message box's caption is the program file's name.
    const WindowId message = second.WaitForWindow(QStringLiteral("^davaro2000$"), kStartBoundMs);
    QVERIFY2(message, qPrintable(second.output()));
    QCOMPARE(m_session->Title(message), QStringLiteral("davaro2000"));
    QVERIFY(m_session->Key(QStringLiteral("Return")));
    QVERIFY(second.WaitForExit());
    QVERIFY(!second.Crashed());
    // The running copy is untouched, its data source too.
    QVERIFY(first.run().Running());
    QVERIFY(m_session->Mapped(first.window()));
    QVERIFY(m_session->DataSourceListed());
    QVERIFY(first.Exit());
    QCOMPARE(first.run().exitCode(), 0);
}

void TestX11Shell::goodStartAfterKill()
{
    {
        RunningSheet killed(*m_session);
        QVERIFY2(killed.Start(), qPrintable(killed.run().output()));
        killed.run().Kill();
        QVERIFY(killed.run().WaitForExit());
    }
    // What a killed copy leaves (its mark, its data source) does not stop the next start.
    RunningSheet next(*m_session);
    QVERIFY2(next.Start(), qPrintable(next.run().output()));
    QVERIFY(m_session->Mapped(next.window()));
    QVERIFY(next.Exit());
    QCOMPARE(next.run().exitCode(), 0);
}

int main(int argc, char *argv[])
{
    CMainApp app(argc, argv);
    TestX11Shell test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_x11_shell.moc"
