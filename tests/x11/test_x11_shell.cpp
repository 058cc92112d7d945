// davaro2000 - engineering calculator for process plant design.
// The sheet as a user drives it, on a real X server with a window manager and a tray host: the
// built program started and ended as a user starts and ends it, one run per flow.
#include "app/mainapp.h"
#include "tests/common/testenv.h"
#include "tests/x11/sheetlayout.h"
#include "tests/x11/xsession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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
    void secondStartBringsTheSheetBack();
    void jobHandedToTheRunningCopy();
    void secondUserRunsACopyOfTheirOwn();
    void smallScreen_data();
    void smallScreen();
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

    // Enter, the default button: said again, as after every hide by the key; then a double click
    // on the icon.
    QVERIFY(sheet.Click(sheet.layout().Box(0)));
    QVERIFY(sheet.Command(kTabKeys.at(9), 9)); // a page where Enter is the sheet's
    QVERIFY(sheet.Click(sheet.layout().Box(9)));
    QVERIFY(m_session->Key(QStringLiteral("Return")));
    QVERIFY(sheet.WaitShown(false));
    icon = sheet.WaitTrayIcon();
    QVERIFY(icon);
    QVERIFY2(WaitUntil([&]() { return balloons().size() == 1; }), "no balloon after Enter");
    QVERIFY2(sheet.ShowFromTray(icon), qPrintable(sheet.run().output()));
    QVERIFY(sheet.Sync());
    QCOMPARE(m_session->Geometry(sheet.window()), before);

    // A click again: once per run for the button, the icon is back without a word.
    QVERIFY(sheet.Click(sheet.layout().Minimize()));
    QVERIFY(sheet.WaitShown(false));
    icon = sheet.WaitTrayIcon();
    QVERIFY(icon);
    QCOMPARE(balloons(), QList<WindowId>());
    QVERIFY2(sheet.ShowFromTray(icon), qPrintable(sheet.run().output()));
    QVERIFY(sheet.Sync());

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

// Hidden by Enter and forgotten in the tray, under another program's window: starting the program
// again says it runs, then the sheet is back and on top.
void TestX11Shell::secondStartBringsTheSheetBack()
{
    RunningSheet first(*m_session);
    QVERIFY2(first.Start(), qPrintable(first.run().output()));
    QVERIFY(first.Command(kTabKeys.at(9), 9));
    QVERIFY(first.Click(first.layout().Box(9)));
    QVERIFY(m_session->Key(QStringLiteral("Return")));
    QVERIFY(first.WaitShown(false));
    QVERIFY(first.WaitTrayIcon());
    QProcess other;
    other.setProcessEnvironment(m_session->environment());
    other.start(QStringLiteral("xmessage"),
        { QStringLiteral("-geometry"), QStringLiteral("900x700+0+0"), QStringLiteral("another program") });
    QVERIFY(other.waitForStarted());
    const auto end = qScopeGuard([&]() {
        other.kill();
        other.waitForFinished();
    });
    WindowId cover = 0;
    QVERIFY(WaitUntil([&]() {
        cover = m_session
                    ->Tool(QStringLiteral("xdotool"),
                        { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                            QStringLiteral("^Xmessage$") })
                    .section(QLatin1Char('\n'), 0, 0)
                    .toULongLong();
        return cover != 0 && m_session->Stacking().contains(cover);
    }));

    ProgramRun second(*m_session);
    QVERIFY(second.Start());
    const WindowId message = second.WaitForWindow(QStringLiteral("^davaro2000$"), kStartBoundMs);
    QVERIFY2(message, qPrintable(second.output()));
    QVERIFY(WaitUntil([&]() { return m_session->ActiveWindow() == message; }));
    QVERIFY(m_session->Key(QStringLiteral("Return")));
    QVERIFY(second.WaitForExit());
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(first.WaitShown(true), qPrintable(first.run().output()));
    QVERIFY(WaitUntil([&]() { return first.run().TrayIcon() == 0; }));
    // On top of the other program's window, and in front.
    QVERIFY(WaitUntil([&]() {
        const QList<WindowId> stack = m_session->Stacking();
        return stack.indexOf(first.window()) > stack.indexOf(cover) && m_session->ActiveWindow() == first.window();
    }));
    QVERIFY(first.Sync());
    QVERIFY(first.Exit());
    QCOMPARE(first.run().exitCode(), 0);
}

// davaro2000 FILE while a copy runs: the file opens in that copy, and nothing else is shown.
void TestX11Shell::jobHandedToTheRunningCopy()
{
    const QString job = QDir(m_session->home()).filePath(QStringLiteral("T-101.davaro"));
    QFile file(job);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": 1, "pages": {"stairway": {"H1": 9000}}})");
    file.close();
    RunningSheet first(*m_session);
    QVERIFY2(first.Start(), qPrintable(first.run().output()));
    ProgramRun second(*m_session);
    QVERIFY(second.Start({ QStringLiteral("T-101.davaro") })); // relative to its own folder
    QVERIFY(second.WaitForExit());
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(WaitUntil([&]() { return m_session->Title(first.window()) == QStringLiteral("Davaro 2000 - T-101"); }),
        qPrintable(m_session->Title(first.window())));
    QVERIFY(first.Sync());
    QCOMPARE(first.messagesAnswered(), 0);
    QVERIFY(first.Exit());
    QCOMPARE(first.run().exitCode(), 0);
}

// Another user of the machine (own home and runtime folder, the same temporary folder) starts a
// copy of their own while the first user's runs.
void TestX11Shell::secondUserRunsACopyOfTheirOwn()
{
    if (::geteuid() != 0)
        QSKIP("needs root, to run a copy as the user nobody");
    const passwd *nobody = ::getpwnam("nobody");
    QVERIFY(nobody);
    // Under the machine's own temporary folder: the test's is its own user's alone.
    QTemporaryDir root(QStringLiteral("/tmp/davaro2000-users-XXXXXX"));
    QVERIFY(root.isValid());
    QVERIFY(QFile::setPermissions(root.path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::ExeOther));
    const QDir dir(root.path());
    for (const char *folder : { "tmp", "nobody/.config", "nobody/.local/share", "nobody/.cache", "run" })
        QVERIFY(dir.mkpath(QString::fromLatin1(folder)));
    const QString shared = dir.filePath(QStringLiteral("tmp"));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString home = dir.filePath(QStringLiteral("nobody"));
    const QString runtime = dir.filePath(QStringLiteral("run"));
    QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    for (const QString &path :
        { home, home + "/.config", home + "/.local", home + "/.local/share", home + "/.cache", runtime })
        QCOMPARE(::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid), 0);

    RunningSheet first(*m_session);
    first.run().SetEnvironmentVariable(QStringLiteral("TMPDIR"), shared);
    QVERIFY2(first.Start(), qPrintable(first.run().output()));

    // The build tree may be root's alone (a clone in a mktemp -d folder): the other user runs a copy
    // of the program, beside its data files and modules, in a folder that user can reach.
    const QString programs = dir.filePath(QStringLiteral("bin"));
    QVERIFY(dir.mkpath(QStringLiteral("bin")));
    const QDir built(XSession::BinFolder());
    for (const QString &name : built.entryList(
             { QStringLiteral("davaro2000"), QStringLiteral("*.dat"), QStringLiteral("*.lib"), QStringLiteral("*.so") },
             QDir::Files)) {
        const QString copy = QDir(programs).filePath(name);
        QVERIFY2(QFile::copy(built.filePath(name), copy), qPrintable(name));
        QCOMPARE(::chmod(QFile::encodeName(copy).constData(), 0755), 0);
    }

    ProgramRun other(*m_session);
    other.SetProgramFolder(programs);
    other.SetUser(nobody->pw_uid, nobody->pw_gid, home);
    const QList<QPair<const char *, QString>> environment { { "HOME", home }, { "TMPDIR", shared },
        { "ODBCINI", home + "/.odbc.ini" }, { "XDG_CONFIG_HOME", home + "/.config" },
        { "XDG_DATA_HOME", home + "/.local/share" }, { "XDG_CACHE_HOME", home + "/.cache" },
        { "XDG_RUNTIME_DIR", runtime }, { "DAVARO_MODULE_DIR", programs } };
    for (const auto &[name, value] : environment)
        other.SetEnvironmentVariable(QString::fromLatin1(name), value);
    QVERIFY(other.Start());
    QVERIFY2(other.WaitForSheet(), qPrintable(other.output()));
    QVERIFY(other.Running());
    QVERIFY(first.run().Running());
    QVERIFY(m_session->Mapped(first.window()));
    other.Terminate();
    QVERIFY(other.WaitForExit());
    QCOMPARE(other.exitCode(), 0);
    QVERIFY(first.Exit());
    QCOMPARE(first.run().exitCode(), 0);
}

// A screen smaller than the sheet: the sheet with its frame fits it, and "退  出" is where the layout
// puts it, in reach of the mouse.
void TestX11Shell::smallScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("scale");
    QTest::newRow("1024x768 at scale 2") << QSize(1024, 768) << 2;
    QTest::newRow("640x480") << QSize(640, 480) << 1;
}

void TestX11Shell::smallScreen()
{
    QFETCH(QSize, screen);
    QFETCH(int, scale);
    XSession small(QStringLiteral("zh_CN.UTF-8"), screen);
    QVERIFY2(small.Start(), qPrintable(small.error()));
    ProgramRun run(small);
    run.SetEnvironmentVariable(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    QVERIFY(run.Start());
    const WindowId window = run.WaitForSheet();
    QVERIFY2(window, qPrintable(run.output()));
    QRect client;
    QList<int> extents; // left, right, top, bottom
    QRect frame;
    // The frame once the manager has put it and the sheet has moved it inside the screen.
    const bool inside = QTest::qWaitFor(
        [&]() {
            client = small.Geometry(window);
            extents.clear();
            for (const QString &value :
                small
                    .Tool(QStringLiteral("xprop"),
                        { QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_FRAME_EXTENTS") })
                    .section(QLatin1Char('='), 1)
                    .split(QLatin1Char(','), Qt::SkipEmptyParts))
                extents.append(value.trimmed().toInt());
            if (extents.size() != 4)
                return false;
            frame = client.adjusted(-extents[0], -extents[2], extents[1], extents[3]);
            return QRect(QPoint(), screen).contains(frame);
        },
        kStepBoundMs);
    QCOMPARE(extents.size(), 4);
    QVERIFY2(inside,
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    // The layout of a sheet fitted alike, in the program's own pixels (the screen's over the scale).
    SheetLayout layout;
    layout.sheet().FitToScreen(QRect(QPoint(), screen / scale),
        QMargins(extents[0] / scale, extents[2] / scale, extents[1] / scale, extents[3] / scale));
    layout.Follow(client.size() / scale, 0);
    QCOMPARE(layout.sheet().size(), client.size() / scale);
    QVERIFY(small.Click(window, layout.Exit() * scale));
    QVERIFY2(run.WaitForExit(), "\"退  出\" not where the layout has it");
    QCOMPARE(run.exitCode(), 0);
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
