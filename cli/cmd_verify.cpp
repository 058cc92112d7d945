// davaro2000 - engineering calculator for process plant design.
// davaro-calc verify: runs the cases of the verification register through the commands (and so the
// pages' own calculations and lookups) and says, case by case, whether the program agrees with the
// source exactly, within the case's tolerance, or by a known, explained difference.
#include "cli/command.h"
#include "cli/verify.h"
#include "data/csv.h"

#include <QFile>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Case
{
    std::string id;
    std::string page;
    std::string command;
    std::vector<std::string> inputs; // NAME=VALUE
    std::string output; // the selector: which part of the command's output is compared
    std::string expected;
    std::string tolerance; // empty: the texts must be equal
    std::string agreement; // exact, tolerance or known
    std::string kind;
    std::string source;
    std::string notes; // why a tolerance is wider than the printed digits allow, or a departure's id
};

struct Outcome
{
    std::string got;
    std::string verdict; // exact, within, known or FAIL
    bool ran = true; // false: the command refused to run (a data file missing, an input refused)
    bool passed() const { return verdict != "FAIL"; }
};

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

bool LoadRegister(const QByteArray &bytes, std::vector<Case> &cases, std::string &error)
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
        Case c { cell("id"), cell("page"), cell("command"), SplitBlanks(cell("inputs")), cell("output"),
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

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> Fields(const std::string &line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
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

// The part of the command's output that a case compares, or false when the selector finds nothing.
//   NAME                 the value of the line NAME=value (result boxes)
//   line:N               line N, from 1 (report lines)
//   after:LABEL[@K]      the text after the K-th LABEL of the report, up to a blank or ';' (K from 1)
//   field:N:COLUMN       the field COLUMN (from 0) of line N (from 1)
//   rows                 the number of lines after the header line (tables)
//   row:KEY:COLUMN       the field COLUMN (from 0) of the line whose first field is KEY
//   cell:KEY:NAME        the field under the column titled NAME of the line whose first field is KEY
//   radius:ARC:CHORD     the radius of the circle on which the arc after label ARC has the chord after
//                        label CHORD (both as after:), c = 2 R sin(s / 2R)
bool Select(const std::string &output, const std::string &selector, std::string &value)
{
    const std::vector<std::string> lines = Lines(output);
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
        const std::vector<std::string> fields = Fields(lines[n - 1]);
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
        if (colon == std::string::npos || !Select(output, "after:" + selector.substr(7, colon - 7), arcText)
            || !Select(output, "after:" + selector.substr(colon + 1), chordText))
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
            const std::vector<std::string> header = Fields(lines[0]);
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
            const std::vector<std::string> fields = Fields(lines[r]);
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
// printed for the compared figure plus 2e-7 of the value (the program's π = 3.141593 lies 1.1e-7
// above π); a wider one needs its reason in the case's notes. Checked on the figure the program
// printed, since that is what carries the digits.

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
    return (0.5 * unit + 2e-7 * std::fabs(expected)) * (1 + 1e-5);
}

// Why a case breaks the rule, or empty when it keeps it (or gives its reason in the notes).
std::string ToleranceBreach(const Case &c, const std::string &printed)
{
    if (c.tolerance.empty() || !c.notes.empty())
        return {};
    double tolerance = 0, expected = 0;
    if (!LeadingNumber(c.tolerance, tolerance) || !LeadingNumber(c.expected, expected))
        return {};
    const double allowed = AllowedTolerance(printed, expected);
    if (allowed < 0 || tolerance <= allowed)
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%.3g", allowed);
    return "case '" + c.id + "': the tolerance " + c.tolerance + " is wider than the printed " + printed + " allows ("
        + text + ": half a unit of its last digit and 2e-7 of the value); give the reason in notes";
}

Outcome Run(const Case &c)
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
    Outcome outcome;
    if (!Select(out.str(), c.output, outcome.got))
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

struct Tally
{
    int exact = 0, within = 0, known = 0, failed = 0, notRun = 0;
    int passed() const { return exact + within + known; }
    int total() const { return passed() + failed; }
    void add(const Outcome &o)
    {
        (o.verdict == "exact" ? exact : o.verdict == "within" ? within : o.verdict == "known" ? known : failed)++;
        notRun += o.ran ? 0 : 1;
    }
    std::string summary() const
    {
        return std::to_string(passed()) + " of " + std::to_string(total()) + " cases pass (" + std::to_string(exact)
            + " exact, " + std::to_string(within) + " within tolerance, " + std::to_string(known)
            + " known differences), " + std::to_string(failed) + " failed"
            + (notRun > 0 ? " (" + std::to_string(notRun) + " could not run: a data file missing or an input refused)"
                          : "");
    }
};

std::string Expected(const Case &c)
{
    return c.tolerance.empty() ? c.expected : c.expected + " ±" + c.tolerance;
}

// The tab captions of the pages, for the readable register.
const std::vector<std::pair<std::string, std::string>> kPages = {
    { "parts", "零件 (parts)" },
    { "pad", "补强圈 (reinforcing pad: insertion depth)" },
    { "head", "椭圆封头 (elliptical head)" },
    { "fill", "充满系数 (fill coefficient)" },
    { "flange", "管法兰 (pipe flange)" },
    { "manhole", "人孔 (manhole)" },
    { "support", "容器支座 (vessel support)" },
    { "standards", "标准大全 (standards index)" },
    { "roof", "罐顶设计 (tank roof)" },
    { "stairway", "盘梯 (spiral stairway)" },
    { "sphere", "球罐设计 (spherical tank)" },
};

// What a page's section says before its cases, where some of its work has none.
const std::map<std::string, std::string> kPageNotes = {
    { "pad",
        "The pad lookup reads ring.lib, which does not ship (no source for its figures was found); "
        "the cases are the insertion depths." },
    { "manhole", "No cases: its tables do not ship (no source for their figures was found)." },
    { "support", "No cases: its tables do not ship (no source for their figures was found)." },
};

std::string Cell(std::string text)
{
    for (size_t at = 0; (at = text.find('|', at)) != std::string::npos; at += 2)
        text.replace(at, 1, "\\|");
    return text;
}

std::string Inputs(const Case &c)
{
    std::string text = "`" + c.command;
    for (const std::string &input : c.inputs)
        text += " " + input;
    return text + "`";
}

// A place where the program deliberately differs from the source it follows, with the reason
// (verification/departures.csv).
struct Departure
{
    std::string id, page, source, program, reason;
};

const char *const kDepartureColumns[] = { "id", "page", "source", "program", "reason" };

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

const char kDeparturesHeading[] = "与原始资料不同";

void PrintDepartures(std::ostream &out, const std::vector<Departure> &departures)
{
    out << "\n## " << kDeparturesHeading << "\n\n"
        << "Where the program deliberately differs from the source it follows, and why "
           "(`departures.csv` beside this file). A case that meets one names it in its notes.\n\n"
           "| departure | page | the source | the program | why |\n|---|---|---|---|---|\n";
    for (const Departure &d : departures)
        out << "| " << Cell(d.id) << " | " << Cell(d.page) << " | " << Cell(d.source) << " | " << Cell(d.program)
            << " | " << Cell(d.reason) << " |\n";
}

void PrintMarkdown(std::ostream &out, const std::vector<Case> &cases, const std::vector<Outcome> &outcomes,
    const Tally &tally, const std::vector<Departure> &departures)
{
    out << "# Verification register\n\n"
           "Generated from `register.csv` by `davaro-calc verify format=md`; do not edit by hand.\n\n"
           "Every case runs one davaro-calc command, which calls the same calculation or lookup as its "
           "page, and compares one output with an expected value from a source written apart from the "
           "program. Nothing here was copied from the program's own output. Re-run it with "
           "`davaro-calc verify` (one case: `davaro-calc verify id=...`). Where the program departs from "
           "its sources on purpose is listed under ["
        << kDeparturesHeading << "](#" << kDeparturesHeading
        << ") at the end.\n\n"
           "Kinds of source:\n\n"
           "- **example**: the worked examples the pages are defined by: each value the page must show for "
           "the given inputs (\"about\" values carry the tolerance of the digits given).\n"
           "- **independent**: computed apart from the program's code by `generate.py` beside this file "
           "(numerical integration of volumes, areas and masses; points built on the sphere in 3D; "
           "geometry identities; the page's load formulas evaluated on their own).\n"
           "- **published**: handbook and standard figures (section weights and areas).\n"
           "- **table**: values of the shipped tables against the sources they cite.\n"
           "- **peer**: python3-fluids, a library no one here wrote (`fluids.geometry.TANK.V_from_h` and "
           "`h_from_V`), generated into the register by `generate.py`; its version is in each case's source.\n\n"
           "Agreement: **exact** (the same text), **within** (inside the stated tolerance), **known** (the "
           "program differs from the source by a known, explained amount: the expected value is the "
           "source's with that amount taken off, and the case's source says why).\n\n"
           "Tolerances: a tolerance may be no wider than half a unit of the last digit the program prints "
           "for the compared figure plus 2e-7 of its value (the program computes with π = 3.141593, 1.1e-7 "
           "above π). `davaro-calc verify` refuses a register in which a case is wider without the reason in "
           "its notes: the worked examples' \"about\" values, the lowest levels of the gauging lists (the "
           "stored π in asin(a) / π moves the cylinder's share by up to 1e-7 of the cylinder's volume), the "
           "levels a solver finds from a volume given to a finite number of digits. Integrations are "
           "converged far below the printed digits.\n\n"
           "Regenerate the computed cases with `generate.py` (python3-fluids needed), this file with "
           "`davaro-calc verify format=md > verification/README.md`.\n\n"
           "**Result of this build: "
        << tally.summary() << ".**\n";
    for (const auto &[page, caption] : kPages) {
        bool any = false;
        const auto note = kPageNotes.find(page);
        const bool noCases = std::none_of(cases.begin(), cases.end(), [&](const Case &c) { return c.page == page; });
        if (note != kPageNotes.end())
            out << "\n## " << caption << "\n\n" << note->second << '\n';
        if (noCases)
            continue;
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case &c = cases[i];
            if (c.page != page)
                continue;
            if (!any) {
                if (note == kPageNotes.end())
                    out << "\n## " << caption << '\n';
                out << "\n| case | command | output | expected | got | verdict | kind | source | notes |\n"
                    << "|---|---|---|---|---|---|---|---|---|\n";
                any = true;
            }
            out << "| " << Cell(c.id) << " | " << Cell(Inputs(c)) << " | `" << Cell(c.output) << "` | "
                << Cell(Expected(c)) << " | " << Cell(outcomes[i].got) << " | " << outcomes[i].verdict << " | "
                << c.kind << " | " << Cell(c.source) << " | " << Cell(c.notes) << " |\n";
        }
    }
    PrintDepartures(out, departures);
}

std::string RegisterName(const std::string &file)
{
    return file.empty() ? std::string("register") : file;
}

bool LoadCases(const std::string &file, std::vector<Case> &cases, std::ostream &err)
{
    // The built-in register is verification/register.csv as it was when davaro-calc was built.
    QByteArray bytes;
    {
        QFile f(file.empty() ? QStringLiteral(":/verification/register.csv") : QString::fromStdString(file));
        if (!f.open(QIODevice::ReadOnly)) {
            err << "davaro-calc: verify: cannot read " << file << '\n';
            return false;
        }
        bytes = f.readAll();
    }
    std::string error;
    if (!LoadRegister(bytes, cases, error)) {
        err << "davaro-calc: verify: " << RegisterName(file) << ": " << error << '\n';
        return false;
    }
    return true;
}

int RunVerify(const CliValues &in, std::ostream &out, std::ostream &err)
{
    const std::string &format = in.s("format");
    if (format != "text" && format != "md") {
        err << "davaro-calc: verify: format must be text or md, got '" << format << "'\n";
        return 2;
    }
    std::vector<Case> cases;
    if (!LoadCases(in.s("register"), cases, err))
        return 2;
    if (!in.s("id").empty()) {
        std::vector<Case> chosen;
        std::string ids = in.s("id");
        for (char &ch : ids)
            ch = ch == ',' ? ' ' : ch;
        for (const std::string &id : SplitBlanks(ids)) {
            size_t i = 0;
            while (i < cases.size() && cases[i].id != id)
                ++i;
            if (i == cases.size()) {
                err << "davaro-calc: verify: no case '" << id << "' in the register\n";
                return 2;
            }
            chosen.push_back(cases[i]);
        }
        cases = chosen;
    }
    std::vector<Outcome> outcomes;
    Tally tally;
    for (const Case &c : cases) {
        outcomes.push_back(Run(c));
        tally.add(outcomes.back());
    }
    bool refused = false;
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string breach = ToleranceBreach(cases[i], outcomes[i].got);
        if (!breach.empty()) {
            err << "davaro-calc: verify: " << RegisterName(in.s("register")) << ": " << breach << '\n';
            refused = true;
        }
    }
    if (refused)
        return 2;
    if (format == "md") {
        std::vector<Departure> departures;
        if (!LoadDepartures(departures, err))
            return 2;
        PrintMarkdown(out, cases, outcomes, tally, departures);
    } else {
        for (size_t i = 0; i < cases.size(); ++i)
            out << cases[i].id << '\t' << Expected(cases[i]) << '\t' << outcomes[i].got << '\t' << outcomes[i].verdict
                << '\n';
        out << "verify: " << tally.summary() << '\n';
    }
    out.flush();
    if (!out) {
        err << "davaro-calc: verify: the results could not be written\n";
        return 1;
    }
    return tally.failed > 0 ? 1 : 0;
}

const CliRegistration registration({ "verify", "runs the verification register: each case against its source",
    { { "id", CliInput::Text, "", "case ids, separated by commas (default: every case)" },
        { "format", CliInput::Text, "text", "text: one line per case and a summary; md: the readable register" },
        { "register", CliInput::Text, "", "a register file to run instead of the built-in one" } },
    RunVerify });

} // namespace

int CliPrintVersion(std::ostream &out)
{
    std::vector<Case> cases;
    std::ostringstream err;
    Tally tally;
    if (LoadCases({}, cases, err)) {
        for (const Case &c : cases)
            tally.add(Run(c));
    }
    out << "davaro-calc " << DAVARO_VERSION << "\nverification register: " << tally.summary()
        << " (davaro-calc verify)\n";
    // A build that fails its own register does not answer as a sound one.
    return tally.failed > 0 || tally.total() == 0 ? 1 : 0;
}
