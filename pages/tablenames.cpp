// davaro2000 - engineering calculator for process plant design.
#include "pages/tablenames.h"

#include "pages/flange/flangecalc.h"
#include "pages/manhole/manholecalc.h"
#include "pages/standards/standardscalc.h"
#include "pages/support/supportcalc.h"

#include <algorithm>

namespace {

bool SameIgnoringAsciiCase(const std::string &a, const std::string &b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

std::vector<std::string> PageTableNames()
{
    std::vector<std::string> names;
    const auto add = [&names](const std::string &name) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    for (const std::string &type : FlangeTypes()) {
        const std::string code = FlangeCode(type);
        const FlangePressureRange range = FlangeRangeOf(code);
        for (int k = range.first; k <= range.last; ++k)
            add(FlangeTableName(code, FlangePressures().at(k)));
    }
    for (const std::string &kind : ManholeKinds())
        add(ManholeTableName(kind));
    for (const std::string &kind : SupportKinds()) {
        for (const std::string &model : SupportModelsOf(kind))
            add(SupportTableName(kind, model));
    }
    for (const std::string &group : StandardGroups())
        add(StandardTableName(group));
    return names;
}

std::string PageTableSpelling(const std::string &name)
{
    static const std::vector<std::string> names = PageTableNames();
    for (const std::string &page : names) {
        if (SameIgnoringAsciiCase(page, name))
            return page;
    }
    return name;
}
