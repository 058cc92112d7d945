// davaro2000 - engineering calculator for process plant design.
#include "tests/x11/xsession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <grp.h>
#include <unistd.h>

bool WaitUntil(const std::function<bool()> &condition, int boundMs)
{
    const QDeadlineTimer deadline(boundMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

XSession::XSession(const QString &locale, const QSize &screen)
    : m_locale(locale)
    , m_screen(screen)
{
    const QDir root(m_root.path());
    for (const char *folder : { "home", "home/.config", "home/.local/share", "home/.cache", "tmp", "run" })
        root.mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(root.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

XSession::~XSession()
{
    Stop(m_tray);
    Stop(m_manager);
    Stop(m_xvfb);
}

QString XSession::BinFolder()
{
    return qEnvironmentVariable("DAVARO_BIN_DIR");
}

QString XSession::home() const
{
    return QDir(m_root.path()).filePath(QStringLiteral("home"));
}

QString XSession::odbcIni() const
{
    return QDir(home()).filePath(QStringLiteral(".odbc.ini"));
}

bool XSession::DataSourceListed() const
{
    QFile file(odbcIni());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return QString::fromUtf8(file.readAll())
        .contains(QRegularExpression(QStringLiteral("^\\[flange\\]"), QRegularExpression::MultilineOption));
}

QProcessEnvironment XSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Nothing of the test's own platform, locale or desktop leaks into the user's programs.
    for (const QString &name : env.keys()) {
        if (name.startsWith(QLatin1String("QT_")) || name.startsWith(QLatin1String("LC_"))
            || name.startsWith(QLatin1String("XDG_")) || name.startsWith(QLatin1String("DBUS_"))
            || name.startsWith(QLatin1String("ODBC")) || name == QLatin1String("XAUTHORITY")
            || name == QLatin1String("WAYLAND_DISPLAY") || name == QLatin1String("ASAN_OPTIONS"))
            env.remove(name);
    }
    const QDir root(m_root.path());
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), home());
    env.insert(QStringLiteral("TMPDIR"), root.filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("ODBCINI"), odbcIni());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("home/.local/share")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("home/.cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
    // No session bus: the tray is the X11 one of the tray host, and nothing reaches a real desktop.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
        QStringLiteral("unix:path=") + root.filePath(QStringLiteral("no-bus")));
    env.insert(QStringLiteral("LANG"), m_locale);
    return env;
}

bool XSession::StartHelper(std::unique_ptr<QProcess> &process, const QString &program, const QStringList &arguments)
{
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        m_error = program + QStringLiteral(" is not installed");
        return false;
    }
    process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment());
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(program, arguments);
    if (!process->waitForStarted(kStepBoundMs)) {
        m_error = program + QStringLiteral(" did not start: ") + process->errorString();
        return false;
    }
    return true;
}

void XSession::Stop(std::unique_ptr<QProcess> &process)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(kStepBoundMs)) {
        process->kill();
        process->waitForFinished(kStepBoundMs);
    }
}

bool XSession::Start()
{
    for (const char *tool : { "Xvfb", "openbox", "trayer", "xdotool", "xprop", "xwininfo" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            m_error = QStringLiteral("%1 is not installed (packages xvfb, openbox, trayer, xdotool, x11-utils)")
                          .arg(QString::fromLatin1(tool));
            return false;
        }
    }
    // The server picks a free display and writes its number on the descriptor given: its stdout.
    m_xvfb = std::make_unique<QProcess>();
    m_xvfb->setProcessChannelMode(QProcess::SeparateChannels);
    m_xvfb->start(QStringLiteral("Xvfb"),
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("%1x%2x24").arg(m_screen.width()).arg(m_screen.height()), QStringLiteral("-dpi"),
            QStringLiteral("96"), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
    QByteArray number;
    const bool got = WaitUntil(
        [&]() {
            number += m_xvfb->readAllStandardOutput();
            return number.contains('\n') || m_xvfb->state() == QProcess::NotRunning;
        },
        kStartBoundMs);
    bool isNumber = false;
    number.trimmed().toInt(&isNumber);
    if (!got || !isNumber) {
        m_error = QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(m_xvfb->readAllStandardError());
        return false;
    }
    m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());

    // The tray host first, with no manager yet, so its panel is mapped at once; then the manager,
    // which adopts the windows already there as the last step of its start. Once it has adopted the
    // panel (no longer a child of the root) it manages every window that comes.
    if (!StartHelper(m_tray, QStringLiteral("trayer"),
            { QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
                QStringLiteral("--widthtype"), QStringLiteral("pixel"), QStringLiteral("--width"),
                QStringLiteral("120"), QStringLiteral("--height"), QStringLiteral("24"),
                QStringLiteral("--SetDockType"), QStringLiteral("true") }))
        return false;
    WindowId panel = 0;
    if (!WaitUntil(
            [&]() {
                panel = Tool(QStringLiteral("xdotool"),
                    { QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--classname"),
                        QStringLiteral("^panel$") })
                            .section(QLatin1Char('\n'), 0, 0)
                            .toULongLong();
                return panel != 0;
            },
            kStartBoundMs)) {
        m_error = QStringLiteral("trayer did not show its panel: ") + QString::fromLocal8Bit(m_tray->readAll());
        return false;
    }
    if (!StartHelper(m_manager, QStringLiteral("openbox"), { QStringLiteral("--sm-disable") }))
        return false;
    const auto adopted = [&]() {
        const QString tree = Tool(
            QStringLiteral("xwininfo"), { QStringLiteral("-id"), QString::number(panel), QStringLiteral("-tree") });
        const auto id = [&tree](const char *label) {
            return QRegularExpression(QString::fromLatin1(label) + QStringLiteral(": (0x[0-9a-f]+)"))
                .match(tree)
                .captured(1);
        };
        return !id("Parent window id").isEmpty() && id("Parent window id") != id("Root window id") && Mapped(panel);
    };
    if (!WaitUntil(adopted, kStartBoundMs)) {
        m_error = QStringLiteral("openbox did not take the screen: ") + QString::fromLocal8Bit(m_manager->readAll());
        return false;
    }
    return true;
}

QString XSession::Tool(const QString &program, const QStringList &arguments, bool *ok) const
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    tool.setProcessEnvironment(env);
    tool.start(program, arguments);
    const bool finished = tool.waitForStarted(kStepBoundMs) && tool.waitForFinished(kStepBoundMs);
    if (!finished)
        tool.kill();
    const QString output = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    // DAVARO_X11_TRACE=1 prints every tool run, to see where a flow went astray.
    static const bool trace = qEnvironmentVariableIntValue("DAVARO_X11_TRACE") != 0;
    if (trace)
        fprintf(stderr, "x11: %s %s -> %s%s\n", qPrintable(program), qPrintable(arguments.join(QLatin1Char(' '))),
            finished ? "" : "(timed out) ", qPrintable(output.left(80)));
    if (ok)
        *ok = finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    return output;
}

QList<WindowId> XSession::Windows(qint64 pid, const QString &namePattern, bool onlyVisible) const
{
    // xdotool's own --name misses windows that carry only _NET_WM_NAME (Qt's menus): names are
    // matched here instead.
    QStringList arguments { QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--pid"),
        QString::number(pid) };
    if (onlyVisible)
        arguments.insert(1, QStringLiteral("--onlyvisible"));
    const QRegularExpression pattern(namePattern);
    QList<WindowId> windows;
    for (const QString &line :
        Tool(QStringLiteral("xdotool"), arguments).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const WindowId window = line.trimmed().toULongLong();
        const QString name
            = Tool(QStringLiteral("xdotool"), { QStringLiteral("getwindowname"), QString::number(window) });
        if (pattern.match(name).hasMatch())
            windows.append(window);
    }
    return windows;
}

bool XSession::Mapped(WindowId window) const
{
    return Tool(QStringLiteral("xwininfo"), { QStringLiteral("-id"), QString::number(window) })
        .contains(QLatin1String("Map State: IsViewable"));
}

bool XSession::Exists(WindowId window) const
{
    bool ok = false;
    Tool(QStringLiteral("xwininfo"), { QStringLiteral("-id"), QString::number(window) }, &ok);
    return ok;
}

QRect XSession::Geometry(WindowId window) const
{
    const QString info = Tool(QStringLiteral("xwininfo"), { QStringLiteral("-id"), QString::number(window) });
    const auto value = [&info](const char *label) {
        const QRegularExpression pattern(QString::fromLatin1(label) + QStringLiteral(":\\s*(-?\\d+)"));
        return pattern.match(info).captured(1).toInt();
    };
    return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
}

QString XSession::Title(WindowId window) const
{
    const QString line = Tool(
        QStringLiteral("xprop"), { QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_NAME") });
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("= \"(.*)\"$")).match(line);
    return match.hasMatch() ? match.captured(1) : QString();
}

QStringList XSession::NetWmState(WindowId window) const
{
    const QString line = Tool(
        QStringLiteral("xprop"), { QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_STATE") });
    const int equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {};
    QStringList states = line.mid(equals + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString &state : states)
        state = state.trimmed();
    return states;
}

QList<WindowId> XSession::Stacking() const
{
    const QString line
        = Tool(QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING") });
    QList<WindowId> windows;
    const int hash = line.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return windows;
    for (const QString &id : line.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        windows.append(id.trimmed().toULongLong(nullptr, 16));
    return windows;
}

WindowId XSession::ActiveWindow() const
{
    const QString line
        = Tool(QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW") });
    const int hash = line.indexOf(QLatin1Char('#'));
    return hash < 0 ? 0 : line.mid(hash + 1).section(QLatin1Char(','), 0, 0).trimmed().toULongLong(nullptr, 16);
}

bool XSession::OverrideRedirect(WindowId window) const
{
    return Tool(QStringLiteral("xwininfo"), { QStringLiteral("-id"), QString::number(window) })
        .contains(QLatin1String("Override Redirect State: yes"));
}

bool XSession::Click(WindowId window, const QPoint &at, int button, int times) const
{
    bool ok = false;
    Tool(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window), QString::number(at.x()),
            QString::number(at.y()), QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(times),
            QStringLiteral("--delay"), QStringLiteral("80"), QString::number(button) },
        &ok);
    return ok;
}

bool XSession::Key(const QString &keys) const
{
    bool ok = false;
    QStringList arguments { QStringLiteral("key"), QStringLiteral("--clearmodifiers") };
    arguments += keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Tool(QStringLiteral("xdotool"), arguments, &ok);
    return ok;
}

ProgramRun::ProgramRun(const XSession &session)
    : m_session(session)
{
    m_process.setProcessEnvironment(session.environment());
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setWorkingDirectory(session.home());
}

ProgramRun::~ProgramRun()
{
    if (Running()) {
        m_process.kill();
        m_process.waitForFinished(kStepBoundMs);
    }
}

void ProgramRun::SetEnvironmentVariable(const QString &name, const QString &value)
{
    QProcessEnvironment environment = m_process.processEnvironment();
    if (value.isEmpty())
        environment.remove(name);
    else
        environment.insert(name, value);
    m_process.setProcessEnvironment(environment);
}

bool ProgramRun::Start(const QStringList &arguments)
{
    const QString folder = m_folder.isEmpty() ? XSession::BinFolder() : m_folder;
    m_process.start(QDir(folder).filePath(QStringLiteral("davaro2000")), arguments);
    return m_process.waitForStarted(kStepBoundMs);
}

qint64 ProgramRun::pid() const
{
    return m_process.processId();
}

bool ProgramRun::Running() const
{
    return m_process.state() != QProcess::NotRunning;
}

bool ProgramRun::WaitForExit(int boundMs)
{
    return WaitUntil([this]() { return !Running(); }, boundMs);
}

int ProgramRun::exitCode() const
{
    return m_process.exitCode();
}

bool ProgramRun::Crashed() const
{
    return m_process.exitStatus() == QProcess::CrashExit;
}

void ProgramRun::Kill()
{
    m_process.kill();
}

void ProgramRun::Terminate()
{
    m_process.terminate();
}

void ProgramRun::SetUser(uint userId, uint groupId, const QString &workingFolder)
{
    m_process.setWorkingDirectory(workingFolder);
    m_process.setChildProcessModifier([userId, groupId]() {
        if (::setgroups(0, nullptr) != 0 || ::setgid(groupId) != 0 || ::setuid(userId) != 0)
            ::_exit(127);
    });
}

QString ProgramRun::output() const
{
    m_output += const_cast<QProcess &>(m_process).readAll();
    return QString::fromLocal8Bit(m_output);
}

WindowId ProgramRun::WaitForWindow(const QString &namePattern, int boundMs) const
{
    WindowId found = 0;
    WaitUntil(
        [&]() {
            const QList<WindowId> windows = m_session.Windows(pid(), namePattern);
            found = windows.isEmpty() ? 0 : windows.first();
            return found != 0 || !Running();
        },
        boundMs);
    return found;
}

WindowId ProgramRun::WaitForSheet() const
{
    return WaitForWindow(QStringLiteral("^Davaro 2000( - .+)?$"));
}

WindowId ProgramRun::TrayIcon() const
{
    for (const WindowId window : m_session.Windows(pid())) {
        const QRect geometry = m_session.Geometry(window);
        if (geometry.width() == geometry.height() && geometry.width() <= 64)
            return window;
    }
    return 0;
}
