// davaro2000 - engineering calculator for process plant design.
// The commands of davaro-calc. Each command file registers itself with a static Registration:
//
//     static const CliRegistration reg({"pipe", "pipe weight and volume",
//         {{"D", CliInput::Double, "45"}, {"t", CliInput::Double, "4"}, {"L", CliInput::Double, "1000"}},
//         [](const CliValues &in, std::ostream &out, std::ostream &err) { ...; return 0; }});
//
// Inputs are checked before the command runs: an unknown name, a name given twice, a value that is
// not valid UTF-8, or a value that is not a number (not an integer) is refused with the page's
// message and exit status 2. Output that cannot be written (a full disk, a closed pipe) makes any
// command fail with one line on stderr and exit status 1.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct CliInput
{
    enum Kind { Double, Int, Text };
    std::string name;
    Kind kind;
    std::string defaultText; // the value the page shows when it opens
    std::string help = {};
};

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

private:
    std::map<std::string, std::string> m_texts;
};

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
};

struct CliRegistration
{
    explicit CliRegistration(CliCommand command);
};

const std::vector<CliCommand> &CliCommands();

// Prints a report as the page shows it, each CR LF written as LF, ending with a line break.
void CliPrintReport(std::ostream &out, const std::string &report);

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
