// davaro2000 - engineering calculator for process plant design.
#include "pages/flange/flangecalc.h"

#include <algorithm>

namespace {

std::string Underscored(std::string text)
{
    std::replace(text.begin(), text.end(), '.', '_');
    std::replace(text.begin(), text.end(), '/', '_');
    return text;
}

} // namespace

const std::vector<std::string> &FlangeTypes()
{
    static const std::vector<std::string> types = {
        "板式平焊钢制管法兰 PL",
        "带颈平焊钢制管法兰 SO",
        "带颈对焊钢制管法兰 WN",
        "钢制管法兰盖 BL",
    };
    return types;
}

const std::vector<std::string> &FlangePressures()
{
    static const std::vector<std::string> pressures
        = { "0.25", "0.6", "1.0", "1.6", "2.5", "4.0", "6.3", "10.0", "16.0", "25.0" };
    return pressures;
}

std::string FlangeCode(const std::string &typeText)
{
    const size_t blank = typeText.find(' ');
    return blank == std::string::npos ? typeText : typeText.substr(blank + 1);
}

FlangePressureRange FlangeRangeOf(const std::string &code)
{
    if (code == "PL")
        return { 0, 4 };
    if (code == "SO")
        return { 1, 5 };
    if (code == "WN")
        return { 2, 9 };
    return { 0, 9 };
}

int CarriedPressureEntry(const std::string &previousPressure, FlangePressureRange range)
{
    const std::vector<std::string> &pressures = FlangePressures();
    const auto found = std::find(pressures.begin(), pressures.end(), previousPressure);
    int k = found == pressures.end() ? 0 : static_cast<int>(found - pressures.begin());
    k -= range.first;
    return std::clamp(k, 0, range.last - range.first);
}

std::string FlangeTableName(const std::string &code, const std::string &pressure)
{
    return Underscored(code) + "PN" + Underscored(pressure);
}
