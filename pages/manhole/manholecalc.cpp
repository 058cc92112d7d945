// davaro2000 - engineering calculator for process plant design.
#include "pages/manhole/manholecalc.h"

#include <algorithm>

const std::vector<std::string> &ManholeKinds()
{
    static const std::vector<std::string> kinds = {
        "常压人孔 HG21515-95",
        "回转盖板式平焊法兰人孔 HG21516-95",
        "回转盖带颈平焊法兰人孔 HG21517-95",
        "回转盖带颈对焊法兰人孔 HG21518-95",
        "垂直吊盖板式平焊法兰人孔 HG21519-95",
        "垂直吊盖带颈平焊法兰人孔 HG21520-95",
        "垂直吊盖带颈对焊法兰人孔 HG21521-95",
        "水平吊盖板式平焊法兰人孔 HG21522-95",
        "水平吊盖带颈平焊法兰人孔 HG21523-95",
        "水平吊盖带颈对焊法兰人孔 HG21524-95",
    };
    return kinds;
}

const std::vector<std::string> &ManholePressures()
{
    static const std::vector<std::string> pressures = { "常压", "0.25", "0.6", "1.0", "1.6", "2.5", "4.0", "6.3" };
    return pressures;
}

ManholePressureRange ManholeRangeOf(int kindIndex)
{
    if (kindIndex <= 0)
        return { 0, 0 };
    // Kinds 1, 4, 7 have plate flanges, 2, 5, 8 flat-welded flanges with neck, 3, 6, 9 welding necks.
    switch ((kindIndex - 1) % 3) {
    case 0:
        return { 2, 2 };
    case 1:
        return { 3, 4 };
    default:
        return { 5, 7 };
    }
}

std::string ManholeTableName(const std::string &kindText)
{
    const size_t blank = kindText.find(' ');
    std::string name = blank == std::string::npos ? kindText : kindText.substr(blank + 1);
    std::replace(name.begin(), name.end(), '.', '_');
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}
