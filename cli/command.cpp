// davaro2000 - engineering calculator for process plant design.
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/jsonout.h"

#include "core/textformat.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>

namespace {

// The commands of cli/commands.cpp, then those a program adds with CliRegistration (a test's own).
struct CommandRegistry
{
    std::vector<CliCommand> commands;
    bool builtins = false;
    // The built-in command files made so far to find one command, before the whole list is made:
    // a call runs its command without making every other's inputs.
    std::vector<std::unique_ptr<const std::vector<CliCommand>>> found;
};

CommandRegistry &TheRegistry()
{
    static CommandRegistry registry;
    return registry;
}

// format=json on every command; one with a format= of its own takes json there too.
void AddFormatInput(std::vector<CliCommand> &commands)
{
    for (CliCommand &command : commands) {
        if (command.runArguments)
            continue;
        const auto own = std::find_if(command.inputs.begin(), command.inputs.end(),
            [](const CliInput &input) { return input.name == kFormatInput; });
        if (own == command.inputs.end())
            command.inputs.push_back(
                { kFormatInput, CliInput::Choice, "text", CliFormatHelp(), { "text", kJsonFormat } });
    }
}

// The built-in commands are made on first use, never during static initialisation.
std::vector<CliCommand> &Registry()
{
    CommandRegistry &registry = TheRegistry();
    if (!registry.builtins) {
        registry.builtins = true;
        std::vector<CliCommand> commands = CliBuiltinCommands();
        for (CliCommand &command : registry.commands)
            commands.push_back(std::move(command));
        AddFormatInput(commands);
        registry.commands = std::move(commands);
    }
    return registry.commands;
}

const CliCommand *FindIn(const std::vector<CliCommand> &commands, const std::string &name)
{
    for (const CliCommand &command : commands) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

const CliCommand *FindCommand(const std::string &name)
{
    CommandRegistry &registry = TheRegistry();
    if (!registry.builtins) {
        // The command files in their order, each made once, until one has the name.
        for (std::size_t index = 0; index < CliBuiltinGroupCount(); ++index) {
            if (index == registry.found.size()) {
                std::vector<CliCommand> group = CliBuiltinGroup(index);
                AddFormatInput(group);
                registry.found.push_back(std::make_unique<const std::vector<CliCommand>>(std::move(group)));
            }
            if (const CliCommand *command = FindIn(*registry.found[index], name))
                return command;
        }
    }
    return FindIn(Registry(), name);
}

const CliInput *FindInput(const CliCommand &command, const std::string &name)
{
    for (const CliInput &input : command.inputs) {
        if (input.name == name)
            return &input;
    }
    return nullptr;
}

// Names and paths reach the database and the file system as UTF-8: two different byte strings must
// never end up as the same text.
bool IsValidUtf8(const std::string &text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        unsigned minimum = 0;
        unsigned code = 0;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if ((byte & 0xE0) == 0xC0) {
            length = 2;
            minimum = 0x80;
            code = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3;
            minimum = 0x800;
            code = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4;
            minimum = 0x10000;
            code = byte & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// "a or b", "a, b or c".
std::string Alternatives(const std::vector<std::string> &choices)
{
    std::string text;
    for (size_t i = 0; i < choices.size(); ++i) {
        if (i > 0)
            text += i + 1 == choices.size() ? " or " : ", ";
        text += choices[i];
    }
    return text;
}

void PrintUsage(std::ostream &out)
{
    out << "usage: davaro-calc COMMAND [NAME=VALUE ...]\n"
           "       davaro-calc --help | --version | COMMAND --help\n\n"
           "commands:\n";
    std::vector<const CliCommand *> sorted;
    for (const CliCommand &command : Registry())
        sorted.push_back(&command);
    std::sort(sorted.begin(), sorted.end(), [](auto *a, auto *b) { return a->name < b->name; });
    for (const CliCommand *command : sorted) {
        std::string name = command->name;
        name.resize(std::max<size_t>(name.size(), 12), ' ');
        out << "  " << name << command->summary << '\n';
    }
    out << "\nAn input given twice or a value that is not valid UTF-8 is refused (exit 2); output that cannot\n"
           "be written (a full disk, a closed pipe) fails the command (exit 1). The standards database is\n"
           "reached by the ODBC driver setting and the data folder's flange.dat (or DAVARO_DATABASE, else the\n"
           "Database/Connection setting), never through the program's data source.\n\n"
           "format=json on any command prints one JSON object in place of the text: the inputs as used, every\n"
           "named result with its symbol, number and unit, a table's columns and rows, the messages (schema:\n"
        << kJsonSchemaPath << ").\n";
}

void PrintCommandHelp(std::ostream &out, const CliCommand &command)
{
    out << "usage: davaro-calc " << command.name;
    for (const CliInput &input : command.inputs)
        out << " [" << input.name << "=...]";
    out << "\n\n" << command.summary << "\n\ninputs (the page's defaults):\n";
    for (const CliInput &input : command.inputs) {
        std::string kind = input.kind == CliInput::Double ? "number" : input.kind == CliInput::Int ? "integer" : "text";
        if (input.ranged)
            kind += ' ' + std::to_string(input.minimum) + " to " + std::to_string(input.maximum);
        if (input.kind == CliInput::Choice)
            kind = Alternatives(input.choices);
        else if (!input.choices.empty())
            kind += ": " + Alternatives(input.choices); // a text the command itself checks
        out << "  " << input.name << '=' << input.defaultText << "  (" << kind;
        if (!input.help.empty())
            out << "; " << input.help;
        out << ")\n";
    }
}

} // namespace

CliInput CliInputOf(const FieldInfo &field)
{
    CliInput input { field.name, CliInput::Text, field.defaultText, field.help };
    input.unit = field.unit;
    // The symbol the page, the sheet and the manual give the input, where the name is another.
    if (!field.symbol.empty() && field.symbol != field.name && field.help.find(field.symbol) == std::string::npos)
        input.help = field.symbol + ": " + field.help;
    switch (field.kind) {
    case FieldKind::Integer:
        input.kind = CliInput::Int;
        input.ranged = field.ranged;
        input.minimum = field.minimum;
        input.maximum = field.maximum;
        break;
    case FieldKind::Number:
        input.kind = CliInput::Double;
        break;
    case FieldKind::Choice:
        input.kind = CliInput::Choice;
        input.choices = field.choices;
        break;
    case FieldKind::Text:
        break;
    }
    return input;
}

double CliValues::d(const std::string &name) const
{
    double value = 0;
    ParseDouble(s(name), value);
    return value;
}

int CliValues::i(const std::string &name) const
{
    int value = 0;
    ParseInt(s(name), value);
    return value;
}

const std::string &CliValues::s(const std::string &name) const
{
    static const std::string empty;
    const auto found = m_texts.find(name);
    return found == m_texts.end() ? empty : found->second;
}

CliRegistration::CliRegistration(CliCommand command)
{
    TheRegistry().commands.push_back(std::move(command));
}

const std::vector<CliCommand> &CliCommands()
{
    return Registry();
}

void CliPrintReport(std::ostream &out, const std::string &report)
{
    std::string text;
    text.reserve(report.size() + 1);
    for (size_t i = 0; i < report.size(); ++i) {
        if (report[i] == '\r' && i + 1 < report.size() && report[i + 1] == '\n')
            continue;
        text += report[i];
    }
    if (text.empty() || text.back() != '\n')
        text += '\n';
    out << text;
}

namespace {

int Dispatch(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    if (args.empty()) {
        err << "davaro-calc: no command given; see davaro-calc --help\n";
        return 2;
    }
    if (CliAsksForHelp({ args[0] })) {
        PrintUsage(out);
        return 0;
    }
    const CliCommand *command = FindCommand(args[0]);
    if (!command) {
        err << "davaro-calc: unknown command '" << CliQuote(args[0]) << "'; see davaro-calc --help\n";
        return 2;
    }
    if (command->runArguments) {
        std::vector<std::string> own(args.begin() + 1, args.end());
        const auto json = std::find(own.begin(), own.end(), std::string(kFormatInput) + '=' + kJsonFormat);
        if (json == own.end() || CliAsksForHelp(own))
            return command->runArguments(own, out, err);
        own.erase(json);
        std::vector<std::vector<std::string>> used;
        for (const std::string &arg : own) {
            const size_t equals = arg.find('=');
            used.push_back(equals == std::string::npos
                    ? std::vector<std::string> { "", arg, "" }
                    : std::vector<std::string> { arg.substr(0, equals), arg.substr(equals + 1), "" });
        }
        return CliRunJson(
            command->name, command->tabular, used,
            [&](std::ostream &o, std::ostream &e, CliJsonOutput &) { return command->runArguments(own, o, e); }, out,
            err);
    }
    std::map<std::string, std::string> texts;
    for (const CliInput &input : command->inputs)
        texts[input.name] = input.defaultText;
    if (CliAsksForHelp(std::vector<std::string>(args.begin() + 1, args.end()))) {
        PrintCommandHelp(out, *command);
        return 0;
    }
    std::set<std::string> given;
    bool json = false;
    for (size_t a = 1; a < args.size(); ++a) {
        const std::string &arg = args[a];
        const size_t equals = arg.find('=');
        if (equals == std::string::npos || equals == 0) {
            err << "davaro-calc: " << command->name << ": expected NAME=VALUE, got '" << CliQuote(arg) << "'\n";
            return 2;
        }
        const std::string name = arg.substr(0, equals);
        const CliInput *input = FindInput(*command, name);
        if (!input) {
            err << "davaro-calc: " << command->name << ": unknown input '" << CliQuote(name) << "'; see davaro-calc "
                << command->name << " --help\n";
            return 2;
        }
        if (!given.insert(name).second) {
            err << "davaro-calc: " << command->name << ": input '" << CliQuote(name)
                << "' given twice; see davaro-calc " << command->name << " --help\n";
            return 2;
        }
        const std::string value = arg.substr(equals + 1);
        if (!IsValidUtf8(value)) {
            err << "davaro-calc: " << name << ": the value is not valid UTF-8\n";
            return 2;
        }
        double d = 0;
        int i = 0;
        if (input->kind == CliInput::Double && !ParseDouble(value, d)) {
            err << "davaro-calc: " << name << ": " << kNotANumberMessage << '\n';
            return 2;
        }
        if (input->kind == CliInput::Int && !ParseInt(value, i)) {
            err << "davaro-calc: " << name << ": " << kNotAnIntegerMessage << '\n';
            return 2;
        }
        if (input->ranged && (i < input->minimum || i > input->maximum)) {
            std::string message = kIntRangeMessage;
            message.replace(message.find("%1"), 2, std::to_string(input->minimum));
            message.replace(message.find("%2"), 2, std::to_string(input->maximum));
            err << "davaro-calc: " << name << ": " << message << '\n';
            return 2;
        }
        if (input->kind == CliInput::Choice
            && std::find(input->choices.begin(), input->choices.end(), value) == input->choices.end()) {
            err << "davaro-calc: " << command->name << ": " << name << " must be " << Alternatives(input->choices)
                << ", got '" << CliQuote(value) << "'\n";
            return 2;
        }
        // json asks for the JSON object, also of a command whose format= is its own.
        if (name == kFormatInput && value == kJsonFormat) {
            json = true;
            continue;
        }
        texts[name] = value;
    }
    if (!json)
        return command->run(CliValues(std::move(texts)), out, err);
    std::vector<std::vector<std::string>> used;
    for (const CliInput &input : command->inputs) {
        if (input.name != kFormatInput)
            used.push_back({ input.name, texts[input.name], input.unit });
    }
    return CliRunJson(
        command->name, command->tabular, used,
        [&](std::ostream &o, std::ostream &e, CliJsonOutput &collected) {
            CliValues values(std::move(texts));
            values.setJson(&collected);
            return command->run(values, o, e);
        },
        out, err);
}

} // namespace

bool CliAsksForHelp(const std::vector<std::string> &args)
{
    return std::any_of(args.begin(), args.end(), [](const std::string &arg) { return arg == "--help" || arg == "-h"; });
}

namespace {

thread_local bool g_outputFailureReported = false;

} // namespace

bool CliPrintCommitted(
    std::ostream &out, std::ostream &err, const std::string &command, const std::string &done, const std::string &text)
{
    errno = 0;
    out << text;
    out.flush();
    if (out)
        return true;
    const int reason = errno;
    err << "davaro-calc: " << command << ": " << done << "; the output could not be written";
    if (reason != 0)
        err << " (" << std::strerror(reason) << ")";
    err << '\n';
    g_outputFailureReported = true;
    return false;
}

bool CliOutputFailureReported()
{
    return g_outputFailureReported;
}

int CliMain(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    g_outputFailureReported = false;
    const int status = Dispatch(args, out, err);
    // A full disk or a closed pipe is no success, whatever the command printed.
    errno = 0;
    out.flush();
    // A command that failed has said why already.
    if (!out && status == 0 && !g_outputFailureReported) {
        const int reason = errno;
        err << "davaro-calc: ";
        if (!args.empty() && FindCommand(args[0]))
            err << args[0] << ": ";
        err << "the output could not be written";
        if (reason != 0)
            err << " (" << std::strerror(reason) << ")";
        err << '\n';
        return 1;
    }
    return status;
}

std::string CliQuote(std::string_view value, int maxCharacters)
{
    std::string quoted;
    int characters = 0;
    for (std::size_t i = 0; i < value.size();) {
        if (characters == maxCharacters)
            return quoted + "…";
        const auto byte = static_cast<unsigned char>(value[i]);
        std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        length = std::min(length, value.size() - i);
        if (byte == '\n') {
            quoted += "\\n";
        } else if (byte == '\r') {
            quoted += "\\r";
        } else if (byte == '\t') {
            quoted += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            static const char digits[] = "0123456789abcdef";
            quoted += "\\x";
            quoted += digits[byte >> 4];
            quoted += digits[byte & 15];
        } else {
            quoted.append(value.substr(i, length));
        }
        i += length;
        ++characters;
    }
    return quoted;
}

std::vector<std::string> CliOutputLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> CliTabFields(const std::string &line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

std::string CliQuotePath(const std::string &message)
{
    // The reason is the system's text after the last ": ".
    const std::size_t colon = message.rfind(": ");
    if (colon == std::string::npos)
        return message;
    return CliQuote(std::string_view(message).substr(0, colon), kQuotedPathCharacters) + message.substr(colon);
}
