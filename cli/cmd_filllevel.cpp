// davaro2000 - engineering calculator for process plant design.
// davaro-calc fill-level: the liquid level (mm) that holds a volume (V=, m³) or a liquid weight
// (W=, kg) in the vessel of the fill coefficient page, from the exact closed forms. Several values
// give one level= line each, in order: a list (V=20,30,40) or, with V=- (W=-), one value a line on
// standard input. The first value that is refused ends the command: the lines before it stay
// printed, nothing is printed for the rest.
#include "cli/cmd_fill.h"
#include "core/textformat.h"
#include "pages/fill/filllevel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <ostream>
#include <string>
#include <string_view>

namespace {

// Where a value came from, as a refusal names it: empty for the one value of the command line.
struct ValuePlace
{
    int listItem = 0; // 1 and up within a V= list
    long inputLine = 0; // 1 and up on standard input
};

std::string PlaceText(const ValuePlace &place)
{
    if (place.inputLine > 0)
        return " (line " + std::to_string(place.inputLine) + " of standard input)";
    if (place.listItem > 0)
        return " (value " + std::to_string(place.listItem) + " of the list)";
    return {};
}

std::string Digits9(double value)
{
    char text[64];
    char *end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9).ptr;
    return std::string(text, static_cast<std::size_t>(end - text));
}

class LevelWriter
{
public:
    LevelWriter(const FillVessel &vessel, const FillInput &input, bool byWeight, std::ostream &out, std::ostream &err)
        : m_vessel(vessel)
        , m_input(input)
        , m_byWeight(byWeight)
        , m_out(out)
        , m_err(err)
    {
    }

    // Prints the level for one value's text; false when it is refused (the refusal on err) or the
    // output fails.
    bool Write(std::string_view text, const ValuePlace &place)
    {
        const char *what = m_byWeight ? "W" : "V";
        double value = 0;
        if (!ParseDouble(text, value)) {
            m_err << "davaro-calc: fill-level: " << what << '=' << CliQuote(text) << PlaceText(place) << ": "
                  << kNotANumberMessage << '\n';
            return false;
        }
        const double factor = m_byWeight ? m_input.densityKgPerM3 : 1;
        const double volume = m_byWeight ? std::min(value / factor, m_vessel.MostAccepted()) : value;
        // The range the message states is the one taken.
        const double most = m_vessel.MostAccepted(factor);
        if (!(value >= 0 && value <= most) || !m_vessel.Holds(volume)) {
            m_err << "davaro-calc: fill-level: " << what << '=' << CliQuote(text) << PlaceText(place)
                  << " lies outside the vessel: 0 to " << Digits9(most) << (m_byWeight ? " kg" : " m3") << " (the full "
                  << Digits9(m_vessel.fullVolumeM3() * factor) << " and the list's rounding to six digits)\n";
            return false;
        }
        char line[400] = "level=";
        char *end
            = std::to_chars(line + 6, line + sizeof line - 1, m_vessel.LevelFor(volume), std::chars_format::fixed, 2)
                  .ptr;
        *end++ = '\n';
        m_out.write(line, end - line);
        // Output that cannot be written ends the list (standard input may never end); the caller
        // says so.
        return static_cast<bool>(m_out);
    }

private:
    const FillVessel &m_vessel;
    const FillInput &m_input;
    bool m_byWeight;
    std::ostream &m_out;
    std::ostream &m_err;
};

constexpr std::size_t kMaxInputLine = 255;

std::string_view TrimLine(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    return line;
}

// The values of the command line (one, or a comma-separated list) or of standard input; false when
// one is refused or none is given.
bool WriteLevels(const std::string &given, LevelWriter &writer, const char *what, std::ostream &err)
{
    if (given == "-") {
        std::streambuf *input = std::cin.rdbuf();
        std::string line;
        long number = 0;
        long written = 0;
        for (int c = 0; c != std::char_traits<char>::eof();) {
            line.clear();
            while ((c = input->sbumpc()) != std::char_traits<char>::eof() && c != '\n') {
                // A line far longer than any number (a file that is no list, an endless stream)
                // is refused at once instead of being read whole.
                if (line.size() == kMaxInputLine) {
                    err << "davaro-calc: fill-level: line " << number + 1 << " of standard input is longer than "
                        << kMaxInputLine << " characters\n";
                    return false;
                }
                line.push_back(static_cast<char>(c));
            }
            if (c == std::char_traits<char>::eof() && line.empty())
                break;
            ++number;
            const std::string_view value = TrimLine(line);
            if (value.empty())
                continue;
            if (!writer.Write(value, { 0, number }))
                return false;
            ++written;
        }
        if (written == 0) {
            err << "davaro-calc: fill-level: " << what << "=- found no value on standard input\n";
            return false;
        }
        return true;
    }
    if (given.find(',') == std::string::npos)
        return writer.Write(given, {});
    std::string_view rest(given);
    for (int item = 1;; ++item) {
        const std::size_t comma = rest.find(',');
        if (!writer.Write(rest.substr(0, comma), { item, 0 }))
            return false;
        if (comma == std::string_view::npos)
            return true;
        rest.remove_prefix(comma + 1);
    }
}

int RunFillLevel(const CliValues &in, std::ostream &out, std::ostream &err)
{
    // One value that is not a number is refused before anything else, as any number input is.
    for (const char *name : { "V", "W" }) {
        const std::string &given = in.s(name);
        double value = 0;
        if (!given.empty() && given != "-" && given.find(',') == std::string::npos && !ParseDouble(given, value)) {
            err << "davaro-calc: " << name << ": " << kNotANumberMessage << '\n';
            return 2;
        }
    }
    const FillInput input = ReadFillInput(in);
    const bool byVolume = !in.s("V").empty();
    const bool byWeight = !in.s("W").empty();
    if (byVolume == byWeight) {
        err << "davaro-calc: fill-level: give either V= (m3) or W= (kg)\n";
        return 2;
    }
    const FillVessel vessel(input);
    if (!vessel.valid()) {
        err << "davaro-calc: fill-level: D must be above 0 and L not below 0\n";
        return 2;
    }
    if (byWeight && (!(input.densityKgPerM3 > 0) || !std::isfinite(input.densityKgPerM3))) {
        err << "davaro-calc: fill-level: a level from a weight needs a density above 0\n";
        return 2;
    }
    const char *what = byWeight ? "W" : "V";
    LevelWriter writer(vessel, input, byWeight, out, err);
    const bool written = WriteLevels(in.s(what), writer, what, err);
    out.flush();
    if (!out) {
        err << "davaro-calc: fill-level: the result could not be written\n";
        return 1;
    }
    return written ? 0 : 2;
}

std::vector<CliInput> FillLevelInputs()
{
    std::vector<CliInput> inputs = FillCliInputs();
    inputs.push_back({ "V", CliInput::Text, "",
        "liquid volume, m3; several as V=20,30,40, or V=- for one a line on standard input" });
    inputs.push_back({ "W", CliInput::Text, "", "liquid weight, kg (instead of V); a list or - as for V" });
    return inputs;
}

} // namespace

std::vector<CliCommand> FillLevelCommands()
{
    return {
        { "fill-level", "liquid level that holds a volume or a weight of liquid", FillLevelInputs(), RunFillLevel },
    };
}
