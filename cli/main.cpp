// davaro2000 - engineering calculator for process plant design.
// davaro-calc: the program's calculations and lookups for scripts and batch work.
#include "cli/command.h"
#include "cli/sheetmodule.h"
#include "cli/sheetout.h"
#include "core/filewrite.h"
#include "data/connection.h"
#include "data/connectionsettings.h"
#include "data/officesource.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>

namespace {

QtMessageHandler g_qtHandler = nullptr;

bool g_libraryMessages = false;

// A failing command says why in its one line. The offscreen platform's remark on a missing runtime
// folder and the SQL drivers' own warnings are not for a script; QT_LOGGING_RULES brings them back.
void QuietLibraries(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && !g_libraryMessages) {
        const bool sqlCategory = context.category && qstrncmp(context.category, "qt.sql", 6) == 0;
        if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")) || sqlCategory
            || message.startsWith(QLatin1String("QODBC")) || message.startsWith(QLatin1String("QSql")))
            return;
    }
    if (g_qtHandler)
        g_qtHandler(type, context, message);
    else
        std::cerr << qPrintable(qFormatLogMessage(type, context, message)) << '\n';
}

// The window abandons a server that lets its deadline pass; davaro-calc says so and ends.
void ServerDidNotAnswerInTime(const QString &message)
{
    const std::string line = "davaro-calc: " + message.toStdString() + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    EndRemovingFiles(1);
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt Core for the data layer (table, head, import); no display is ever needed. A calculation
    // sheet (pdf=) is laid out with Qt Gui on the offscreen platform.
    // The arguments are davaro-calc's alone: Qt is given the program's name only, so -platform,
    // -plugin and the like are words the command refuses as any other.
    std::unique_ptr<QCoreApplication> app;
    g_libraryMessages = !qEnvironmentVariableIsEmpty("QT_LOGGING_RULES");
    g_qtHandler = qInstallMessageHandler(QuietLibraries);
    int qtArgc = 1;
    char programName[] = "davaro-calc";
    char *qtArgv[] = { argc > 0 ? argv[0] : programName, nullptr };
    if (CliWantsSheet(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app.reset(CliMakeSheetApplication(qtArgc, qtArgv, std::cerr));
        if (!app)
            return 1;
    } else {
        app = std::make_unique<QCoreApplication>(qtArgc, qtArgv);
    }
    // A settings file that cannot be read is left alone; the command goes on with the defaults.
    if (const QString problem = SettingsFileProblem(); !problem.isEmpty())
        std::cerr << "davaro-calc: " << problem.toStdString() << '\n';
    // Qt took the user's locale for the C library; the reports always use a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    // Lookups name the driver and the file themselves: no data source, no lock of the program.
    UseCommandConnection();
    EnsureUtf8CharacterType();
    // A failing command says why in its one line; the driver's own reasons are there for the asking
    // (QT_LOGGING_RULES="davaro.database.warning=true").
    QLoggingCategory::setFilterRules(QStringLiteral("davaro.database.warning=false"));
    // A closed pipe is a write error the command reports, not a silent end.
    std::signal(SIGPIPE, SIG_IGN);
    // A file-size limit is a write error of the file, reported as any other.
    IgnoreFileSizeSignal();
    // Ended by the user or the session: what is being written beside its target goes with it.
    EndCleanlyOnSignals();
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    // The version alone: the register's count is verify's to say.
    const bool version = args.size() == 1 && args[0] == "--version";
    // The watch on the office server's answers runs only where a server is set: a command on the
    // file starts no thread for it.
    if (!version && !DatabaseConnectionSetting().isEmpty())
        WatchServerWaits(ServerDidNotAnswerInTime);
    if (version)
        std::cout << "davaro-calc " << DAVARO_VERSION << '\n';
    const int status = version ? 0 : CliMain(args, std::cout, std::cerr);
    std::cout.flush();
    // CliMain has checked its own output; this is the last word for what is printed outside it.
    if (!std::cout && status == 0 && !CliOutputFailureReported()) {
        std::cerr << "davaro-calc: the output could not be written\n";
        return 1;
    }
    return status;
}
