// davaro2000 - engineering calculator for process plant design.
#include "cli/jsonout.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <streambuf>

namespace {

// Writes to the command's error stream and keeps a copy for the messages.
class TeeBuffer : public std::streambuf
{
public:
    TeeBuffer(std::ostream &target, std::string &copy)
        : m_target(target)
        , m_copy(copy)
    {
    }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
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

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> Cells(const std::string &line)
{
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return cells;
        start = tab + 1;
    }
}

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

QString Text(const std::string &text)
{
    return QString::fromStdString(text);
}

QJsonArray Strings(const std::vector<std::string> &texts)
{
    QJsonArray array;
    for (const std::string &text : texts)
        array.append(Text(text));
    return array;
}

} // namespace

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
            result.label = match->result.name;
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
    CliJsonOutput collected;
    std::ostringstream printed;
    std::string said;
    TeeBuffer tee(err, said);
    std::ostream teeErr(&tee);
    const int status = run(printed, teeErr, collected);
    teeErr.flush();
    const std::string text = printed.str();
    // A refusal prints nothing: nor does its JSON.
    if (status != 0 && text.empty())
        return status;

    QJsonObject object;
    object.insert(QStringLiteral("command"), Text(command));
    QJsonArray inputArray;
    for (const std::vector<std::string> &input : inputs) {
        QJsonObject entry;
        entry.insert(QStringLiteral("name"), Text(input.at(0)));
        entry.insert(QStringLiteral("value"), Text(input.at(1)));
        entry.insert(QStringLiteral("unit"), Text(input.at(2)));
        inputArray.append(entry);
    }
    object.insert(QStringLiteral("inputs"), inputArray);

    const std::vector<std::string> lines = Lines(text);
    std::vector<std::pair<std::string, std::string>> boxes;
    std::string report;
    if (tabular) {
        if (!lines.empty()) {
            object.insert(QStringLiteral("columns"), Strings(Cells(lines[0])));
            QJsonArray rows;
            for (std::size_t r = 1; r < lines.size(); ++r)
                rows.append(Strings(Cells(lines[r])));
            object.insert(QStringLiteral("rows"), rows);
        }
    } else if (std::any_of(collected.sheets.begin(), collected.sheets.end(),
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
    QJsonArray resultArray;
    for (const CliJsonResult &r : CliJsonResults(boxes, collected.sheets)) {
        QJsonObject entry;
        entry.insert(QStringLiteral("name"), Text(r.name));
        if (!r.label.empty() && r.label != r.name)
            entry.insert(QStringLiteral("label"), Text(r.label));
        entry.insert(QStringLiteral("symbol"), Text(r.symbol));
        entry.insert(QStringLiteral("value"), Text(r.value));
        double number = 0;
        entry.insert(QStringLiteral("number"), CliJsonNumber(r.value, number) ? QJsonValue(number) : QJsonValue());
        entry.insert(QStringLiteral("unit"), Text(r.unit));
        resultArray.append(entry);
    }
    object.insert(QStringLiteral("results"), resultArray);
    // The report as the text prints it: the lines that are no result box.
    if (report.find_first_not_of('\n') != std::string::npos)
        object.insert(QStringLiteral("report"), Text(report));

    std::vector<std::string> messages;
    for (const CalcSheet &sheet : collected.sheets)
        messages.insert(messages.end(), sheet.notes.begin(), sheet.notes.end());
    for (const std::string &line : Lines(said)) {
        if (!line.empty())
            messages.push_back(line);
    }
    object.insert(QStringLiteral("messages"), Strings(messages));

    out << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() << '\n';
    return status;
}
