// davaro2000 - engineering calculator for process plant design.
// davaro-calc help [PAGE]: the program's manual as plain text, one chapter per page, with the
// verification cases of the register built into davaro-calc.
#include "cli/command.h"
#include "cli/commands.h"
#include "help/helpmanual.h"

#include <QFile>
#include <ostream>
#include <string>

namespace {

std::string Resource(const char *path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

int RunHelp(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    if (CliAsksForHelp(args)) {
        std::string pages;
        for (const std::string &id : HelpChapterIds())
            pages += (pages.empty() ? "" : ", ") + id;
        out << "usage: davaro-calc help [PAGE]\n\n"
               "The program's manual as plain text: without PAGE the list of chapters, with PAGE that page's\n"
               "chapter: its inputs with unit, default and range, the formulas of its calculation sheet, its\n"
               "sources, the departures from them and the verification cases that check it.\nPages: "
            << pages << ".\n";
        return 0;
    }
    if (args.size() > 1) {
        err << "davaro-calc: help: one page at most; see davaro-calc help --help\n";
        return 2;
    }
    const HelpManual manual
        = BuildHelpManual(Resource(":/verification/register.csv"), Resource(":/verification/departures.csv"));
    if (args.empty()) {
        out << IndexText(manual);
        return 0;
    }
    const HelpChapter *chapter = manual.Find(args[0]);
    if (!chapter) {
        err << "davaro-calc: help: no page '" << args[0] << "'; see davaro-calc help\n";
        return 2;
    }
    out << ChapterText(*chapter);
    return 0;
}

} // namespace

std::vector<CliCommand> HelpCommands()
{
    return {
        { "help", "the manual of a page as plain text", {}, {}, RunHelp },
    };
}
