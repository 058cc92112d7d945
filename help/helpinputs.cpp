// davaro2000 - engineering calculator for process plant design.
#include "help/helpinputs.h"

#include "core/textformat.h"
#include "pages/fill/fillcalc.h"
#include "pages/fill/fillsheet.h"
#include "pages/pad/padsheet.h"
#include "pages/parts/partssheet.h"
#include "pages/roof/roofsheet.h"
#include "pages/sphere/spheresheet.h"
#include "pages/stairway/stairwaysheet.h"

#include <map>

namespace {

using Values = std::map<std::string, std::string>;

Values ToValues(const std::vector<std::string> &words)
{
    Values values;
    for (const std::string &word : words) {
        const size_t equals = word.find('=');
        if (equals != std::string::npos)
            values[word.substr(0, equals)] = word.substr(equals + 1);
    }
    return values;
}

double Number(const Values &values, const char *name, double fallback)
{
    const auto found = values.find(name);
    double value = fallback;
    if (found != values.end() && !ParseDouble(found->second, value))
        return fallback;
    return value;
}

int Integer(const Values &values, const char *name, int fallback)
{
    const auto found = values.find(name);
    int value = fallback;
    if (found != values.end() && !ParseInt(found->second, value))
        return fallback;
    return value;
}

} // namespace

std::vector<HelpInput> HelpInputsOf(const std::string &)
{
    return {};
}

HelpSheetMaker HelpSheetOf(const std::string &jobPage)
{
    if (jobPage == "pipe") {
        return [](const std::vector<std::string> &words) {
            const Values v = ToValues(words);
            return PipeSheet(Number(v, "D", 45), Number(v, "t", 4), Number(v, "L", 1000));
        };
    }
    if (jobPage == "reducer") {
        return [](const std::vector<std::string> &words) {
            const Values v = ToValues(words);
            return ReducerSheet(Number(v, "D1", 300), Number(v, "D2", 200), Number(v, "Lr", 300), Number(v, "tr", 4));
        };
    }
    if (jobPage == "section") {
        return [](const std::vector<std::string> &words) {
            const Values v = ToValues(words);
            return SectionSheet(
                static_cast<SectionKind>(Integer(v, "kind", 0)), Integer(v, "index", 0), Integer(v, "Ls", 1000));
        };
    }
    if (jobPage == "wall") {
        return [](const std::vector<std::string> &words) {
            const Values v = ToValues(words);
            return WallThicknessSheet(
                Number(v, "p", 0), Number(v, "phi", 1), Number(v, "sigma", 113), Number(v, "D", 45), Number(v, "t", 4));
        };
    }
    if (jobPage == "insertion") {
        return [](const std::vector<std::string> &words) {
            const Values v = ToValues(words);
            return InsertionSheet(Integer(v, "case", 0), Number(v, "Di", 0), Number(v, "d", 0), Integer(v, "e", 0));
        };
    }
    if (jobPage == "fill") {
        return [](const std::vector<std::string> &words) {
            const Values v = ToValues(words);
            const FillInput in;
            return FillSheet(Integer(v, "vessel", in.vessel), Integer(v, "D", in.diameterMm),
                Integer(v, "L", in.lengthMm), Number(v, "density", in.densityKgPerM3), Integer(v, "step", in.stepMm),
                in.elliptical);
        };
    }
    if (jobPage == "roof") {
        return [](const std::vector<std::string> &words) {
            const Values v = ToValues(words);
            CalcSheet sheet = TankRoofSheet(TankRoofInput(), RoofStiffenerInput(), Integer(v, "check", 0) != 0);
            const CalcSheet ribs = RibCentroidSheet(RoofStiffenerInput());
            sheet.steps.insert(sheet.steps.end(), ribs.steps.begin(), ribs.steps.end());
            return sheet;
        };
    }
    if (jobPage == "stairway")
        return [](const std::vector<std::string> &) { return StairwaySheet(StairwayInput()); };
    if (jobPage == "sphere") {
        return [](const std::vector<std::string> &words) {
            const Values v = ToValues(words);
            OrangePeelInput in;
            in.diameter = Number(v, "D", 0);
            in.belts = Number(v, "belts", 0);
            in.petalsPerBelt = Integer(v, "N", 0);
            in.layout = Integer(v, "layout", 0);
            in.angles = v.count("angles") ? v.at("angles") : std::string();
            return OrangePeelSheet(in);
        };
    }
    return {};
}
