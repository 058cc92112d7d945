// davaro2000 - engineering calculator for process plant design.
// pdf=FILE of the calculator commands: the page's calculation sheet, besides the usual output.
#pragma once

#include "cli/command.h"
#include "core/calcsheet.h"

#include <functional>
#include <iosfwd>
#include <vector>

// The input every calculator command takes.
CliInput PdfInput();
// The inputs with pdf= added at their end.
std::vector<CliInput> WithPdf(std::vector<CliInput> inputs);

// Writes the sheet when pdf= was given, before the command prints anything: a file that cannot be
// written is one line on err and exit status 1, with nothing printed and no file left. Returns 0
// when there was nothing to do or the file is written.
int CliWriteSheet(const CliValues &in, const std::function<CalcSheet()> &sheet, std::ostream &err);

// While one lives, the commands' sheets are kept here instead of being written (davaro-calc job puts
// the sheets of all its pages into one document).
class CliSheetCollector
{
public:
    CliSheetCollector();
    ~CliSheetCollector();
    CliSheetCollector(const CliSheetCollector &) = delete;
    CliSheetCollector &operator=(const CliSheetCollector &) = delete;
    std::vector<CalcSheet> sheets;
};

// Whether the arguments ask for a sheet: davaro-calc then starts Qt Gui on the offscreen platform.
bool CliWantsSheet(int argc, char *argv[]);
