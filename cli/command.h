// davaro2000 - engineering calculator for process plant design.
// The commands of davaro-calc. Each command file returns its commands from one function that
// cli/commands.cpp lists; a calculator's inputs come from its field table (core/fields.h):
//
//     std::vector<CliCommand> RoofCommands()
//     {
//         return { {"roof", "dome roof plates", CliInputs(RoofFields()),
//             [](const CliValues &in, std::ostream &out, std::ostream &err) {
//                 const RoofInputs roof = CliRead(RoofFields(), in); ...; return 0; }} };
//     }
//
// Inputs are checked before the command runs: an unknown name, a name given twice, a value that is
// not valid UTF-8, a value that is not a number (not an integer, outside its range, not one of its
// choices) is refused with the page's message and exit status 2. Output that cannot be written (a
// full disk, a closed pipe) makes any command fail with one line on stderr and exit status 1.
#pragma once

#include "core/fields.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct CliInput
{
    enum Kind { Double, Int, Text, Choice };
    std::string name;
    Kind kind;
    std::string defaultText; // the value the page shows when it opens
    std::string help = {};
    std::vector<std::string> choices = {}; // Choice: the accepted texts; Text: those the command knows
    bool ranged = false; // Int: minimum to maximum
    int minimum = 0;
    int maximum = 0;
    std::string unit = {}; // from the field table, for format=json
};

// The command's inputs from a field table: every field but the page's own.
CliInput CliInputOf(const FieldInfo &field);
template <class Input> std::vector<CliInput> CliInputs(const FieldTable<Input> &table)
{
    std::vector<CliInput> inputs;
    for (const Field<Input> &field : table.fields()) {
        if (!field.info.pageOnly)
            inputs.push_back(CliInputOf(field.info));
    }
    return inputs;
}

struct CliJsonOutput;

class CliValues
{
public:
    explicit CliValues(std::map<std::string, std::string> texts)
        : m_texts(std::move(texts))
    {
    }
    // The value given on the command line, else the input's default. Names are declared inputs.
    double d(const std::string &name) const;
    int i(const std::string &name) const;
    const std::string &s(const std::string &name) const;
    bool has(const std::string &name) const { return m_texts.count(name) != 0; }
    // With format=json: where the command's sheet goes for the JSON object (cli/jsonout.h); else null.
    CliJsonOutput *json() const { return m_json; }
    void setJson(CliJsonOutput *json) { m_json = json; }

private:
    std::map<std::string, std::string> m_texts;
    CliJsonOutput *m_json = nullptr;
};

// The table's input struct as the command was given it (the values are checked already).
template <class Input> Input CliRead(const FieldTable<Input> &table, const CliValues &values)
{
    FieldValues texts;
    for (const Field<Input> &field : table.fields()) {
        if (!field.info.pageOnly && values.has(field.info.name))
            texts[field.info.name] = values.s(field.info.name);
    }
    return table.Make(texts);
}

struct CliCommand
{
    std::string name;
    std::string summary;
    std::vector<CliInput> inputs;
    // Returns the exit status. Reports print with CliPrintReport.
    std::function<int(const CliValues &in, std::ostream &out, std::ostream &err)> run;
    // Set instead of run by a command that takes arguments of its own form (davaro-calc job FILE ...):
    // it gets them as given, after the command's name.
    std::function<int(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)> runArguments = {};
    // Prints a table (a line of column titles, then a line per row, fields apart by TAB): format=json
    // gives it as columns and rows.
    bool tabular = false;
};

// A command of a program's own beside the built-in ones (a test's probe), added at static
// initialisation.
struct CliRegistration
{
    explicit CliRegistration(CliCommand command);
};

const std::vector<CliCommand> &CliCommands();

// Prints a report as the page shows it, each CR LF written as LF, ending with a line break.
void CliPrintReport(std::ostream &out, const std::string &report);

// Whether any of a command's arguments asks for its help ("--help" or "-h"): it is printed whatever
// else is given, and nothing is run or written.
bool CliAsksForHelp(const std::vector<std::string> &args);

// For a command whose change is committed before it prints: text goes to out, and an output that
// cannot be written is a warning on err ("davaro-calc: command: done; the output could not be
// written (reason)") while the status stays 0. False when the output was not written.
bool CliPrintCommitted(
    std::ostream &out, std::ostream &err, const std::string &command, const std::string &done, const std::string &text);
// Whether the last command has said already that its output could not be written.
bool CliOutputFailureReported();

// Runs davaro-calc on its arguments (argv[0] excluded). Returns the exit status.
int CliMain(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

// A value as a message quotes it: at most 60 characters (then "…"), control characters as escapes,
// so every message stays one line of reasonable length. A file's path is kept to 255 characters: a
// deep folder is still named whole, a pasted page of text is not.
inline constexpr int kQuotedValueCharacters = 60;
inline constexpr int kQuotedPathCharacters = 255;
std::string CliQuote(std::string_view value, int maxCharacters = kQuotedValueCharacters);
// A writer's "PATH: reason" with the path quoted as a path (the message as it is without ": ").
std::string CliQuotePath(const std::string &message);

// A command's text output read back (the register, format=json): its lines as printed, and a table
// line's TAB-separated fields.
std::vector<std::string> CliOutputLines(const std::string &text);
std::vector<std::string> CliTabFields(const std::string &line);
