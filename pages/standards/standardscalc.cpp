// davaro2000 - engineering calculator for process plant design.
#include "pages/standards/standardscalc.h"

const std::vector<std::string> &StandardGroups()
{
    static const std::vector<std::string> groups = { "GB", "HG", "JB", "其他" };
    return groups;
}

std::string StandardTableName(const std::string &groupText)
{
    return "standard_" + (groupText == "其他" ? std::string() : groupText);
}
