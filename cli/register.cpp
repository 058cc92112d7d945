// davaro2000 - engineering calculator for process plant design.
#include "cli/register.h"

#include "cli/command.h"
#include "core/filewrite.h"
#include "data/csv.h"

#include <QFile>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <sstream>
#include <sys/stat.h>

namespace {

// The built-in register is a few hundred kilobytes; one of the user's own may be far larger, not
// without end.
constexpr std::size_t kRegisterMaxBytes = std::size_t { 64 } << 20;

const char *const kColumns[]
    = { "id", "page", "command", "inputs", "output", "expected", "tolerance", "agreement", "kind", "source", "notes" };

std::vector<std::string> SplitBlanks(const std::string &text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

bool StartsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A label in a report starts a token: "A=" is not found inside "RA=" or "DA=".
bool StartsToken(const std::string &text, size_t at)
{
    if (at == 0)
        return true;
    const unsigned char before = static_cast<unsigned char>(text[at - 1]);
    return !(before < 0x80 && (std::isalnum(before) || before == '_'));
}

const char *const kDepartureColumns[] = { "id", "page", "source", "program", "reason" };

} // namespace

bool LoadRegister(const QByteArray &bytes, std::vector<RegisterCase> &cases, std::string &error)
{
    CsvTable table;
    QString reason;
    if (!ParseCsv(bytes, table, reason)) {
        error = reason.toStdString();
        return false;
    }
    std::map<std::string, int> column;
    for (const char *name : kColumns) {
        const int index = table.header.indexOf(QString::fromLatin1(name));
        if (index < 0) {
            error = std::string("the register has no column '") + name + "'";
            return false;
        }
        column[name] = index;
    }
    std::map<std::string, int> seen;
    for (const QStringList &row : table.rows) {
        const auto cell = [&](const char *name) { return row.at(column[name]).toStdString(); };
        RegisterCase c { cell("id"), cell("page"), cell("command"), SplitBlanks(cell("inputs")), cell("output"),
            cell("expected"), cell("tolerance"), cell("agreement"), cell("kind"), cell("source"), cell("notes") };
        if (c.id.empty() || seen[c.id]++) {
            error = "case '" + c.id + "': an id must be given once";
            return false;
        }
        if (c.agreement != "exact" && c.agreement != "tolerance" && c.agreement != "known") {
            error = "case '" + c.id + "': agreement must be exact, tolerance or known";
            return false;
        }
        if ((c.agreement == "exact") != c.tolerance.empty()) {
            error = "case '" + c.id + "': a tolerance goes with agreement tolerance or known, and only there";
            return false;
        }
        cases.push_back(std::move(c));
    }
    return true;
}

bool SelectOutput(const std::string &output, const std::string &selector, std::string &value)
{
    const std::vector<std::string> lines = CliOutputLines(output);
    if (selector == "rows") {
        value = std::to_string(lines.empty() ? 0 : lines.size() - 1);
        return true;
    }
    if (StartsWith(selector, "line:")) {
        const size_t n = std::strtoul(selector.c_str() + 5, nullptr, 10);
        if (n == 0 || n > lines.size())
            return false;
        value = lines[n - 1];
        return true;
    }
    if (StartsWith(selector, "field:")) {
        char *end = nullptr;
        const size_t n = std::strtoul(selector.c_str() + 6, &end, 10);
        if (n == 0 || n > lines.size() || *end != ':')
            return false;
        const std::vector<std::string> fields = CliTabFields(lines[n - 1]);
        const size_t column = std::strtoul(end + 1, nullptr, 10);
        if (column >= fields.size())
            return false;
        value = fields[column];
        return true;
    }
    if (StartsWith(selector, "after:")) {
        std::string label = selector.substr(6);
        int occurrence = 1;
        const size_t at = label.rfind('@');
        if (at != std::string::npos && at + 1 < label.size()) {
            occurrence = std::atoi(label.c_str() + at + 1);
            label.resize(at);
        }
        for (size_t from = 0;;) {
            const size_t found = output.find(label, from);
            if (found == std::string::npos)
                return false;
            from = found + 1;
            if (!StartsToken(output, found) || --occurrence > 0)
                continue;
            const size_t begin = found + label.size();
            const size_t end = output.find_first_of(" ;\n", begin);
            value = output.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
            return true;
        }
    }
    if (StartsWith(selector, "radius:")) {
        const size_t colon = selector.find(':', 7);
        std::string arcText, chordText;
        if (colon == std::string::npos || !SelectOutput(output, "after:" + selector.substr(7, colon - 7), arcText)
            || !SelectOutput(output, "after:" + selector.substr(colon + 1), chordText))
            return false;
        const double arc = std::strtod(arcText.c_str(), nullptr);
        const double chord = std::strtod(chordText.c_str(), nullptr);
        if (!(arc > chord && chord > 0))
            return false;
        // 2 R sin(s / 2R) grows with R towards s: halve the bracket until it is tight.
        double low = arc / M_PI, high = 1e15;
        for (int i = 0; i < 200; ++i) {
            const double mid = (low + high) / 2;
            (2 * mid * std::sin(arc / (2 * mid)) < chord ? low : high) = mid;
        }
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", (low + high) / 2);
        value = text;
        return true;
    }
    if (StartsWith(selector, "row:") || StartsWith(selector, "cell:")) {
        const bool byName = StartsWith(selector, "cell:");
        const std::string rest = selector.substr(byName ? 5 : 4);
        const size_t colon = rest.find(':');
        if (colon == std::string::npos || lines.empty())
            return false;
        const std::string key = rest.substr(0, colon);
        const std::string name = rest.substr(colon + 1);
        size_t column = 0;
        if (byName) {
            const std::vector<std::string> header = CliTabFields(lines[0]);
            size_t c = 0;
            while (c < header.size() && header[c] != name)
                ++c;
            if (c == header.size())
                return false;
            column = c;
        } else {
            column = std::strtoul(name.c_str(), nullptr, 10);
        }
        for (size_t r = 1; r < lines.size(); ++r) {
            const std::vector<std::string> fields = CliTabFields(lines[r]);
            if (fields[0] == key && column < fields.size()) {
                value = fields[column];
                return true;
            }
        }
        return false;
    }
    const std::string prefix = selector + "=";
    for (const std::string &line : lines) {
        if (StartsWith(line, prefix)) {
            value = line.substr(prefix.size());
            return true;
        }
    }
    return false;
}

// The leading decimal number of a text ("80.2 (160.4)" gives 80.2), or false.
bool LeadingNumber(const std::string &text, double &value)
{
    const char *begin = text.c_str();
    char *end = nullptr;
    value = std::strtod(begin, &end);
    return end != begin && std::isfinite(value);
}

// The tolerance rule. A tolerance may not be wider than half a unit of the last digit the program
// printed for the compared figure; a wider one needs its reason in the case's notes (the program's
// π = 3.141593, 1.1e-7 above π, among them: its share is allowed only where π enters, and named).
// Checked on the figure the program printed, since that is what carries the digits. A tolerance as
// wide as the expected value itself is refused whatever the notes: a result of zero would pass.

// The unit of the last digit of the leading number of a text ("3422.0mm" gives 0.1, "1.5e-005"
// gives 1e-6, "50." gives 1), or false when the text does not begin with a number.
bool LastDigitUnit(const std::string &text, double &unit)
{
    const char *begin = text.c_str();
    char *end = nullptr;
    std::strtod(begin, &end);
    if (end == begin)
        return false;
    const std::string number(begin, static_cast<size_t>(end - begin));
    const size_t e = number.find_first_of("eE");
    const std::string mantissa = number.substr(0, e);
    const size_t point = mantissa.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    const int exponent = e == std::string::npos ? 0 : std::atoi(number.c_str() + e + 1);
    unit = std::pow(10.0, exponent - decimals);
    return true;
}

// The widest tolerance the rule allows a case whose program printed that figure, or a negative
// number when the figure is no number (the case fails on its own then).
double AllowedTolerance(const std::string &printed, double expected)
{
    double unit = 0;
    if (!LastDigitUnit(printed, unit))
        return -1;
    // Tolerances are written with six significant digits: that much above the exact bound passes.
    (void)expected;
    return 0.5 * unit * (1 + 1e-5);
}

// Why a case breaks the rule, or empty when it keeps it (or gives its reason in the notes).
std::string ToleranceBreach(const RegisterCase &c, const std::string &printed)
{
    if (c.tolerance.empty())
        return {};
    double tolerance = 0, expected = 0;
    if (!LeadingNumber(c.tolerance, tolerance) || !LeadingNumber(c.expected, expected))
        return {};
    if (tolerance >= std::fabs(expected))
        return "case '" + c.id + "': the tolerance " + c.tolerance + " is as wide as the expected " + c.expected
            + " itself: a result of zero would pass";
    if (!c.notes.empty())
        return {};
    const double allowed = AllowedTolerance(printed, expected);
    if (allowed < 0 || tolerance <= allowed)
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%.3g", allowed);
    return "case '" + c.id + "': the tolerance " + c.tolerance + " is wider than the printed " + printed + " allows ("
        + text + ": half a unit of its last digit); give the reason in notes";
}

CaseOutcome RunCase(const RegisterCase &c)
{
    std::vector<std::string> args { c.command };
    args.insert(args.end(), c.inputs.begin(), c.inputs.end());
    std::ostringstream out;
    std::ostringstream err;
    const int status = CliMain(args, out, err);
    if (status != 0) {
        std::string reason = err.str();
        reason = reason.substr(0, reason.find('\n'));
        return { "(exit " + std::to_string(status) + (reason.empty() ? "" : ": " + reason) + ")", "FAIL", false };
    }
    CaseOutcome outcome;
    if (!SelectOutput(out.str(), c.output, outcome.got))
        return { "(no " + c.output + " in the output)", "FAIL" };
    if (c.agreement == "exact") {
        outcome.verdict = outcome.got == c.expected ? "exact" : "FAIL";
        return outcome;
    }
    double got = 0, expected = 0, tolerance = 0;
    const bool numbers = LeadingNumber(outcome.got, got) && LeadingNumber(c.expected, expected)
        && LeadingNumber(c.tolerance, tolerance);
    const bool within = numbers && std::fabs(got - expected) <= tolerance;
    outcome.verdict = !within ? "FAIL" : c.agreement == "known" ? "known" : "within";
    return outcome;
}

bool LoadDepartures(std::vector<Departure> &departures, std::ostream &err)
{
    QFile f(QStringLiteral(":/verification/departures.csv"));
    CsvTable table;
    QString reason;
    if (!f.open(QIODevice::ReadOnly) || !ParseCsv(f.readAll(), table, reason)) {
        err << "davaro-calc: verify: departures: " << (reason.isEmpty() ? "cannot be read" : reason.toStdString())
            << '\n';
        return false;
    }
    std::vector<qsizetype> column;
    for (const char *name : kDepartureColumns) {
        column.push_back(table.header.indexOf(QString::fromLatin1(name)));
        if (column.back() < 0) {
            err << "davaro-calc: verify: departures: no column '" << name << "'\n";
            return false;
        }
    }
    for (const QStringList &row : table.rows) {
        const auto cell = [&](size_t i) { return row.at(column[i]).toStdString(); };
        departures.push_back({ cell(0), cell(1), cell(2), cell(3), cell(4) });
    }
    return true;
}

std::string RegisterName(const std::string &file)
{
    return file.empty() ? std::string("register") : file;
}

bool LoadCases(const std::string &file, std::vector<RegisterCase> &cases, std::ostream &err)
{
    // The built-in register is verification/register.csv as it was when davaro-calc was built.
    QByteArray bytes;
    if (file.empty()) {
        QFile f(QStringLiteral(":/verification/register.csv"));
        if (!f.open(QIODevice::ReadOnly)) {
            err << "davaro-calc: verify: cannot read the built-in register\n";
            return false;
        }
        bytes = f.readAll();
    } else {
        // A register of one's own is a regular file of reasonable size: a device or a FIFO is refused
        // before it is read.
        std::string text;
        std::string reason;
        if (!ReadRegularFile(file, kRegisterMaxBytes, text, &reason)) {
            // A file that cannot be opened is named as it always was; one that is no register says why.
            struct stat st;
            err << "davaro-calc: verify: cannot read " << file;
            if (::stat(file.c_str(), &st) == 0)
                err << ": " << reason;
            err << '\n';
            return false;
        }
        bytes = QByteArray::fromStdString(text);
    }
    std::string error;
    if (!LoadRegister(bytes, cases, error)) {
        err << "davaro-calc: verify: " << RegisterName(file) << ": " << error << '\n';
        return false;
    }
    return true;
}
