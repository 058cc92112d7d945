// davaro2000 - engineering calculator for process plant design.
#include "cli/jsonout.h"

#include "cli/command.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <streambuf>

namespace {

// A stream buffer without a buffer of its own: every character goes to xsputn, one at a time or
// in runs.
class CharsBuffer : public std::streambuf
{
protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
};

// Writes to the command's error stream and keeps a copy for the messages.
class TeeBuffer : public CharsBuffer
{
public:
    TeeBuffer(std::ostream &target, std::string &copy)
        : m_target(target)
        , m_copy(copy)
    {
    }

protected:
    std::streamsize xsputn(const char *data, std::streamsize size) override
    {
        m_copy.append(data, static_cast<std::size_t>(size));
        m_target.write(data, size);
        return m_target ? size : 0;
    }
    int sync() override { return m_target.flush() ? 0 : -1; }

private:
    std::ostream &m_target;
    std::string &m_copy;
};

// A result box: "NAME=value" with NAME a word of ASCII letters, digits and '_'.
bool IsBox(const std::string &line, std::size_t &equals)
{
    equals = line.find('=');
    if (equals == std::string::npos || equals == 0)
        return false;
    const auto first = static_cast<unsigned char>(line[0]);
    if (!std::isalpha(first))
        return false;
    for (std::size_t i = 0; i < equals; ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (!(c < 0x80 && (std::isalnum(c) || c == '_')))
            return false;
    }
    return true;
}

// The symbol a formula names: "L1 = (θ1 − θ2)·Rn" gives "L1".
std::string SymbolOf(const std::string &formula)
{
    const std::size_t equals = formula.find(" = ");
    return equals == std::string::npos ? std::string() : formula.substr(0, equals);
}

// A JSON string: UTF-8 as it is (a byte sequence that is not UTF-8 as U+FFFD), quotes, backslashes
// and control characters escaped.
void WriteString(std::ostream &out, const std::string &text)
{
    const bool ascii
        = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const std::string utf8
        = ascii ? std::string() : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdString();
    const std::string &valid = ascii ? text : utf8;
    out << '"';
    for (const char c : valid) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out << '\\' << c;
        } else if (c == '\n') {
            out << "\\n";
        } else if (c == '\t') {
            out << "\\t";
        } else if (c == '\r') {
            out << "\\r";
        } else if (byte < 0x20) {
            static const char digits[] = "0123456789abcdef";
            out << "\\u00" << digits[byte >> 4] << digits[byte & 15];
        } else {
            out << c;
        }
    }
    out << '"';
}

void WriteStrings(std::ostream &out, const std::vector<std::string> &texts)
{
    out << '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out << ',';
        WriteString(out, texts[i]);
    }
    out << ']';
}

// The shortest text that reads back as the same double.
void WriteNumber(std::ostream &out, double number)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, number).ptr;
    out.write(text, end - text);
}

// A table command's output as it is printed: the first line's cells are the columns, each further
// line's a row, written on as the lines come, so a table of any length never waits in memory.
class TableBuffer : public CharsBuffer
{
public:
    TableBuffer(std::ostream &out, std::function<void()> begin)
        : m_out(out)
        , m_begin(std::move(begin))
    {
    }
    // Ends the last line and the rows; whether anything was printed.
    bool finish()
    {
        if (!m_line.empty())
            Line();
        if (m_lines > 0)
            m_out << ']';
        return m_lines > 0;
    }

protected:
    std::streamsize xsputn(const char *data, std::streamsize size) override
    {
        for (std::streamsize i = 0; i < size; ++i) {
            if (data[i] == '\n')
                Line();
            else
                m_line += data[i];
        }
        return m_out ? size : 0;
    }
    int sync() override { return m_out.flush() ? 0 : -1; }

private:
    void Line()
    {
        if (m_lines == 0) {
            m_begin();
            m_out << ",\"columns\":";
            WriteStrings(m_out, CliTabFields(m_line));
            m_out << ",\"rows\":[";
        } else {
            if (m_lines > 1)
                m_out << ',';
            WriteStrings(m_out, CliTabFields(m_line));
        }
        ++m_lines;
        m_line.clear();
    }

    std::ostream &m_out;
    std::function<void()> m_begin;
    std::string m_line;
    std::int64_t m_lines = 0;
};

} // namespace

namespace {
CliJsonOutput *g_inProgress = nullptr;
} // namespace

CliJsonOutput *CliJsonInProgress()
{
    return g_inProgress;
}

std::string CliFormatHelp()
{
    return "json: one JSON object on standard output in place of the text, its schema in "
        + std::string(kJsonSchemaPath);
}

bool CliJsonNumber(const std::string &value, double &number)
{
    const char *begin = value.c_str();
    if (value.empty()
        || !(std::isdigit(static_cast<unsigned char>(*begin)) || *begin == '-' || *begin == '+' || *begin == '.'))
        return false;
    char *end = nullptr;
    number = std::strtod(begin, &end);
    return end != begin && (*end == '\0' || *end == ' ' || *end == '(') && std::isfinite(number);
}

std::vector<CliJsonResult> CliJsonResults(
    const std::vector<std::pair<std::string, std::string>> &boxes, const std::vector<CalcSheet> &sheets)
{
    // The named results of the sheets: the page's result boxes first, then the steps' results.
    struct Named
    {
        CliJsonResult result;
        bool box; // one of the sheet's results (the page shows it in a box)
        bool used = false;
    };
    std::vector<Named> named;
    for (const CalcSheet &sheet : sheets) {
        for (const SheetField &field : sheet.results)
            named.push_back({ { {}, field.name, field.symbol, field.value, field.unit }, true });
    }
    for (const CalcSheet &sheet : sheets) {
        for (const CalcStep &step : sheet.steps) {
            if (!step.value.empty())
                named.push_back({ { {}, step.description, SymbolOf(step.formula), step.value, step.unit }, false });
            for (const CalcResult &more : step.more) {
                if (!more.value.empty())
                    named.push_back({ { {}, step.description, SymbolOf(more.formula), more.value, more.unit }, false });
            }
        }
    }
    std::vector<CliJsonResult> results;
    // A printed box is the sheet's result of its symbol, else the first result box not taken yet
    // that shows the same text.
    for (const auto &[name, value] : boxes) {
        CliJsonResult result { name, {}, {}, value, {} };
        Named *match = nullptr;
        for (Named &n : named) {
            if (!n.used && n.result.symbol == name) {
                match = &n;
                break;
            }
        }
        for (Named &n : named) {
            if (match)
                break;
            if (!n.used && n.box && n.result.value == value)
                match = &n;
        }
        if (match) {
            match->used = true;
            result.label = match->result.label;
            result.symbol = match->result.symbol;
            result.unit = match->result.unit;
        }
        results.push_back(std::move(result));
    }
    // The rest, each symbol's value once.
    const std::size_t printed = results.size();
    const auto listed = [&](const CliJsonResult &r) {
        for (std::size_t i = 0; i < results.size(); ++i) {
            const CliJsonResult &l = results[i];
            // A printed box is its symbol's value; the sheet's may be rounded further.
            if (!r.symbol.empty() && l.symbol == r.symbol && (i < printed || l.value == r.value))
                return true;
        }
        return false;
    };
    for (Named &n : named) {
        if (n.used || listed(n.result))
            continue;
        CliJsonResult result = n.result;
        result.name = result.symbol.empty() ? result.label : result.symbol;
        results.push_back(std::move(result));
    }
    return results;
}

int CliRunJson(const std::string &command, bool tabular, const std::vector<std::vector<std::string>> &inputs,
    const std::function<int(std::ostream &out, std::ostream &err, CliJsonOutput &collected)> &run, std::ostream &out,
    std::ostream &err)
{
    // The object's keys in the order a reader looks for them: what was run, on what, then what came of it.
    const auto begin = [&] {
        out << "{\"command\":";
        WriteString(out, command);
        out << ",\"inputs\":[";
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            out << (i > 0 ? ",{\"name\":" : "{\"name\":");
            WriteString(out, inputs[i].at(0));
            out << ",\"value\":";
            WriteString(out, inputs[i].at(1));
            out << ",\"unit\":";
            WriteString(out, inputs[i].at(2));
            out << '}';
        }
        out << ']';
    };
    CliJsonOutput collected;
    std::string said;
    TeeBuffer tee(err, said);
    std::ostream teeErr(&tee);
    std::ostringstream printed;
    TableBuffer table(out, begin);
    std::ostream tableOut(&table);
    CliJsonOutput *const outer = g_inProgress;
    g_inProgress = &collected;
    const int status = run(tabular ? tableOut : static_cast<std::ostream &>(printed), teeErr, collected);
    g_inProgress = outer;
    teeErr.flush();
    const std::string text = printed.str();
    const bool begun = tabular && table.finish();
    // A refusal prints nothing: nor does its JSON.
    if (status != 0 && !begun && text.empty() && collected.pages.empty())
        return status;
    if (!begun)
        begin();

    const std::vector<std::string> lines = CliOutputLines(text);
    std::vector<std::pair<std::string, std::string>> boxes;
    std::string report;
    if (std::any_of(collected.sheets.begin(), collected.sheets.end(),
            [](const CalcSheet &sheet) { return !sheet.report.empty(); })) {
        // A page's report is prose through and through, whatever its lines look like.
        report = text;
    } else {
        for (const std::string &line : lines) {
            std::size_t equals = 0;
            if (IsBox(line, equals))
                boxes.emplace_back(line.substr(0, equals), line.substr(equals + 1));
            else
                report += line + '\n';
        }
    }
    out << ",\"results\":[";
    bool first = true;
    for (const CliJsonResult &r : CliJsonResults(boxes, collected.sheets)) {
        out << (first ? "{\"name\":" : ",{\"name\":");
        first = false;
        WriteString(out, r.name);
        if (!r.label.empty() && r.label != r.name) {
            out << ",\"label\":";
            WriteString(out, r.label);
        }
        out << ",\"symbol\":";
        WriteString(out, r.symbol);
        out << ",\"value\":";
        WriteString(out, r.value);
        out << ",\"number\":";
        double number = 0;
        if (CliJsonNumber(r.value, number))
            WriteNumber(out, number);
        else
            out << "null";
        out << ",\"unit\":";
        WriteString(out, r.unit);
        out << '}';
    }
    out << ']';
    // The report as the text prints it: the lines that are no result box.
    if (report.find_first_not_of('\n') != std::string::npos) {
        out << ",\"report\":";
        WriteString(out, report);
    }
    if (!collected.pages.empty()) {
        out << ",\"pages\":[";
        for (std::size_t i = 0; i < collected.pages.size(); ++i)
            out << (i > 0 ? "," : "") << collected.pages[i];
        out << ']';
    }
    std::vector<std::string> messages;
    for (const CalcSheet &sheet : collected.sheets)
        messages.insert(messages.end(), sheet.notes.begin(), sheet.notes.end());
    for (const std::string &line : CliOutputLines(said)) {
        if (!line.empty())
            messages.push_back(line);
    }
    out << ",\"messages\":";
    WriteStrings(out, messages);
    out << "}\n";
    return status;
}
