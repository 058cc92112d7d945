// davaro2000 - engineering calculator for process plant design.
#include "app/mainapp.h"
#include "platform/messagebox.h"
#include "platform/settings.h"

#include <QStringList>
#include <cstdio>

namespace {

// Answered before any window system is reached, so they work without a display; the manual page is
// made from this text at build time.
constexpr const char kUsage[]
    = "usage: davaro2000 [FILE...]\n"
      "       davaro2000 --help | --version\n"
      "\n"
      "Opens the calculator's window of twelve tabs: lookups of standard dimension tables (pipe\n"
      "flanges, manholes, vessel supports, elliptical heads, reinforcing pads, an index of standards)\n"
      "and calculators (pipe and section steel weights, wall thickness, gauging tables, dome roof\n"
      "plates, spiral stairways, sphere petals, nozzle insertion depth). FILE is a saved job (.davaro)\n"
      "to open at start; of several, the first is opened and the others are named in a message. One\n"
      "copy runs per user: a second start brings that copy's window to the front and hands it FILE\n"
      "(it asks first about a job with unsaved changes).\n"
      "\n"
      "The standards database flange.dat and the side files ring.lib and ft.lib are read from the\n"
      "program's folder, else from ../share/davaro2000 beside it; a user's own tables (davaro-calc\n"
      "import) from $XDG_DATA_HOME/davaro2000 (default ~/.local/share/davaro2000) before them. The\n"
      "settings are kept in ~/.config/devove2Z/davaro2000.conf. While it runs, the program adds the\n"
      "ODBC data source \"flange\" to the user's ODBC file ($ODBCINI, else ~/.odbc.ini) and removes it\n"
      "when it ends; the driver named by the settings (default \"SQLite3\") must be installed.\n"
      "\n"
      "The same calculations and lookups for scripts, without a window: davaro-calc --help.\n";

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine line = ParseCommandLine(arguments);
    switch (line.action) {
    case CommandLine::Action::Help:
        std::fputs(kUsage, stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    case CommandLine::Action::Version:
        std::printf("davaro2000 %s\n", DAVARO_VERSION);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    case CommandLine::Action::Refuse:
        std::fprintf(stderr, "%s\n", line.error.toLocal8Bit().constData());
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    CMainApp app(argc, argv);
    // A settings file that cannot be read is left alone; the program goes on with the defaults.
    if (const QString problem = SettingsFileProblem(); !problem.isEmpty())
        std::fprintf(stderr, "davaro2000: %s\n", problem.toLocal8Bit().constData());
    InstallMessageBoxHandler();
    app.InitInstance(line.jobFiles);
    return 0;
}
