// davaro2000 - engineering calculator for process plant design.
// davaro-calc fill-level: the liquid level (mm) that holds a volume (V=, m³) or a liquid weight
// (W=, kg) in the vessel of the fill coefficient page, from the exact closed forms.
#include "cli/cmd_fill.h"
#include "pages/fill/filllevel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>
#include <string>

namespace {

int RunFillLevel(const CliValues &in, std::ostream &out, std::ostream &err)
{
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
    double volume = in.d("V");
    double amount = volume;
    double factor = 1;
    if (byWeight) {
        if (!(input.densityKgPerM3 > 0) || !std::isfinite(input.densityKgPerM3)) {
            err << "davaro-calc: fill-level: a level from a weight needs a density above 0\n";
            return 2;
        }
        amount = in.d("W");
        factor = input.densityKgPerM3;
        volume = std::min(amount / factor, vessel.MostAccepted());
    }
    // The range the message states is the one taken.
    const double most = vessel.MostAccepted(factor);
    if (!(amount >= 0 && amount <= most) || !vessel.Holds(volume)) {
        const char *what = byWeight ? "W" : "V";
        const auto digits9 = [](double value) {
            char text[64];
            char *end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9).ptr;
            return std::string(text, static_cast<std::size_t>(end - text));
        };
        const char *unit = byWeight ? " kg" : " m3";
        err << "davaro-calc: fill-level: " << what << '=' << CliQuote(in.s(what)) << " lies outside the vessel: 0 to "
            << digits9(most) << unit << " (the full " << digits9(vessel.fullVolumeM3() * factor)
            << " and the list's rounding to six digits)\n";
        return 2;
    }
    char text[400];
    char *end = std::to_chars(text, text + sizeof text, vessel.LevelFor(volume), std::chars_format::fixed, 2).ptr;
    out << "level=" << std::string(text, static_cast<std::size_t>(end - text)) << '\n';
    out.flush();
    if (!out) {
        err << "davaro-calc: fill-level: the result could not be written\n";
        return 1;
    }
    return 0;
}

std::vector<CliInput> FillLevelInputs()
{
    std::vector<CliInput> inputs = FillCliInputs();
    inputs.push_back({ "V", CliInput::Double, "", "liquid volume, m3" });
    inputs.push_back({ "W", CliInput::Double, "", "liquid weight, kg (instead of V)" });
    return inputs;
}

} // namespace

std::vector<CliCommand> FillLevelCommands()
{
    return {
        { "fill-level", "liquid level that holds a volume or a weight of liquid", FillLevelInputs(), RunFillLevel },
    };
}
