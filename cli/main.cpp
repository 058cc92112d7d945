// davaro2000 - engineering calculator for process plant design.
// davaro-calc: the program's calculations and lookups for scripts and batch work.
#include "cli/command.h"
#include "cli/verify.h"
#include "data/connection.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <clocale>
#include <csignal>
#include <iostream>

int main(int argc, char *argv[])
{
    // Qt Core for the data layer (table, head, import); no display is ever needed.
    QCoreApplication app(argc, argv);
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
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    const int status
        = args.size() == 1 && args[0] == "--version" ? CliPrintVersion(std::cout) : CliMain(args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
