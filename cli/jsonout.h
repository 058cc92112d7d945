// davaro2000 - engineering calculator for process plant design.
// format=json on every command: instead of its text, one JSON object on stdout (the schema is
// res/package/davaro-calc.schema.json, installed beside the package's documents):
//
//     {"command": "pipe",
//      "inputs":   [{"name": "D", "value": "45", "unit": "mm"}, ...],
//      "results":  [{"name": "weight", "label": "重量", "symbol": "W", "value": "4.04", "number": 4.04,
//                    "unit": "kg"}, ...],
//      "columns":  [...], "rows": [[...], ...],       (commands that print a table)
//      "report":   "...",                             (the text a page shows as its report)
//      "pages":    [{...}, ...],                      (a job: each page's object)
//      "messages": ["...", ...]}
//
// The command runs as for its text; the object is made from what it printed and from the calculation
// sheet it made: its result boxes (NAME=value lines) with the symbol and unit of the sheet's result
// they show, then every other named result of the sheet and of its calculation's steps. Refusals stay
// on stderr with the exit status of the text; what a command says on stderr besides is also among
// the messages.
#pragma once

#include "core/calcsheet.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

struct CliJsonOutput
{
    std::vector<CalcSheet> sheets; // the sheets of the calculation, as CliWriteSheet is handed them
    std::vector<std::string> pages; // a job's: the JSON object of each page's command, as printed
};

// The collector of the command running with format=json, or null (davaro-calc job asks it).
CliJsonOutput *CliJsonInProgress();

// The input every command without one of its own takes, and its value for JSON.
inline constexpr const char *kFormatInput = "format";
inline constexpr const char *kJsonFormat = "json";
// Where the package installs the schema of the JSON object.
inline constexpr const char *kJsonSchemaPath = "/usr/share/doc/davaro2000/davaro-calc.schema.json";
// The help line of format=.
std::string CliFormatHelp();

// One result as format=json gives it.
struct CliJsonResult
{
    std::string name, label, symbol, value, unit;
};

// The results of a command's output and its sheets, as described above.
std::vector<CliJsonResult> CliJsonResults(
    const std::vector<std::pair<std::string, std::string>> &boxes, const std::vector<CalcSheet> &sheets);
// The number a value shows ("3422.0", "80.2 (160.4)"), or false ("26度14分44秒", "", "nan").
bool CliJsonNumber(const std::string &value, double &number);

// Runs a command (run gets the streams to print to and the collector its values hand on) and prints
// its JSON object on out. inputs: name, value and unit of every input as used.
int CliRunJson(const std::string &command, bool tabular, const std::vector<std::vector<std::string>> &inputs,
    const std::function<int(std::ostream &out, std::ostream &err, CliJsonOutput &collected)> &run, std::ostream &out,
    std::ostream &err);
