// davaro2000 - engineering calculator for process plant design.
// The end-to-end suite's harness: an X server of the test's own (Xvfb on a display it picks itself)
// with a window manager (openbox) and a tray host (trayer), the built davaro2000 started on it as a
// user of its own would start it (own HOME, TMPDIR, ODBCINI, XDG folders, no session bus), and the
// X tools (xdotool, xprop, xwininfo) that drive it and look at it.
//
// Every wait is on a condition with a bound (WaitUntil); nothing sleeps for a fixed time.
//
// A new flow: a private slot in a test program of this folder (or a new program registered with
// davaro_add_x11_test in CMakeLists.txt, whose initTestCase starts one XSession). The flow makes a
// RunningSheet (sheetlayout.h) on the session, Start()s it, drives it with ChooseTab, Command,
// Click at a point the layout gives (Box, Minimize, Exit, Centre of any control of layout().sheet())
// and keys, calls Sync() before looking, checks one strong thing (the process, a window mapped or
// not, a title, the ODBC file), and ends with Exit(). cleanup() checks that no data source is left.
// DAVARO_X11_TRACE=1 prints every X tool run.
#pragma once

#include <QList>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// Bounds of the waits, generous for a loaded two-core machine.
inline constexpr int kStartBoundMs = 60000;
inline constexpr int kStepBoundMs = 20000;

// Polls the condition (about every 20 ms) until it holds or the bound has passed.
bool WaitUntil(const std::function<bool()> &condition, int boundMs = kStepBoundMs);

using WindowId = quint64;

class XSession
{
public:
    // locale: LANG of the programs started on the display (a Chinese desktop unless told); screen:
    // the display's size in pixels.
    explicit XSession(const QString &locale = QStringLiteral("zh_CN.UTF-8"), const QSize &screen = QSize(1280, 1024));
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Starts Xvfb, openbox and trayer and waits until the manager and the tray are up. False with
    // error() on failure (a program missing, a start that never got ready).
    bool Start();
    QString error() const { return m_error; }

    QString display() const { return m_display; }
    // The isolated user's folders.
    QString home() const;
    QString odbcIni() const; // unixODBC's user file: the data source "flange" lives here
    // Whether the user file holds the data source "flange".
    bool DataSourceListed() const;

    // The environment of a program of this session's user on its display.
    QProcessEnvironment environment() const;

    // Runs an X tool on the display; its standard output, trimmed. ok: it ran and exited with 0.
    QString Tool(const QString &program, const QStringList &arguments, bool *ok = nullptr) const;

    // Windows of a process: xdotool search --pid, with a name pattern (regular expression).
    QList<WindowId> Windows(
        qint64 pid, const QString &namePattern = QStringLiteral("."), bool onlyVisible = true) const;
    bool Mapped(WindowId window) const; // xwininfo: IsViewable
    bool Exists(WindowId window) const; // the window has not been destroyed
    QRect Geometry(WindowId window) const; // the client area, in root coordinates
    QString Title(WindowId window) const; // _NET_WM_NAME as the manager shows it
    QStringList NetWmState(WindowId window) const;
    // The managed windows from the bottom of the stack to its top, and the one with the focus.
    QList<WindowId> Stacking() const;
    WindowId ActiveWindow() const;
    // A window the manager does not manage: Qt's menus and pop-ups (dialogs and message boxes are
    // managed).
    bool OverrideRedirect(WindowId window) const;

    // Input as a user gives it: the pointer to a point of the window, then clicks; keys by xdotool
    // names ("Return", "alt+d").
    bool Click(WindowId window, const QPoint &at, int button = 1, int times = 1) const;
    bool Key(const QString &keys) const;

    // Folder of the built programs (flange.dat beside them).
    static QString BinFolder();

private:
    bool StartHelper(std::unique_ptr<QProcess> &process, const QString &program, const QStringList &arguments);
    void Stop(std::unique_ptr<QProcess> &process);

    QString m_locale;
    QSize m_screen;
    QTemporaryDir m_root;
    QString m_display;
    QString m_error;
    std::unique_ptr<QProcess> m_xvfb;
    std::unique_ptr<QProcess> m_manager;
    std::unique_ptr<QProcess> m_tray;
};

// One run of the built davaro2000 on a session.
class ProgramRun
{
public:
    explicit ProgramRun(const XSession &session);
    ~ProgramRun(); // a run still going is killed
    ProgramRun(const ProgramRun &) = delete;
    ProgramRun &operator=(const ProgramRun &) = delete;

    // arguments: the command line after the program's name (a job file to open).
    bool Start(const QStringList &arguments = {});
    // Before Start: the program from another folder (a copy beside data files of the test's own), and
    // a variable of its environment changed (an empty value removes it).
    void SetProgramFolder(const QString &folder) { m_folder = folder; }
    void SetEnvironmentVariable(const QString &name, const QString &value);
    QProcessEnvironment environment() const { return m_process.processEnvironment(); }
    // Before Start: the program runs as that user (the test runs as root), in a folder it may enter.
    void SetUser(uint userId, uint groupId, const QString &workingFolder);
    qint64 pid() const;
    bool Running() const;
    // Waits for the end; false when it did not come within the bound.
    bool WaitForExit(int boundMs = kStepBoundMs);
    int exitCode() const;
    bool Crashed() const;
    void Kill(); // SIGKILL, as kill -9
    void Terminate(); // SIGTERM, as a desktop logging out
    QString output() const;

    // Waits for a visible window of the run whose title matches; 0 when none came.
    WindowId WaitForWindow(const QString &namePattern, int boundMs = kStartBoundMs) const;
    // The sheet: waits for its window (title "Davaro 2000", or "Davaro 2000 - <job>" with a job open).
    WindowId WaitForSheet() const;
    // The icon in the tray host: a small square window of the run.
    WindowId TrayIcon() const;

private:
    const XSession &m_session;
    QProcess m_process;
    QString m_folder;
    mutable QByteArray m_output;
};
