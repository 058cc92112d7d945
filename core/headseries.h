// davaro2000 - engineering calculator for process plant design.
// Which table series an elliptical head diameter belongs to: the page's calculation, its lookups in
// the standards database and davaro-calc all follow this one rule.
#pragma once

#include <string_view>

// A diameter text without any "0" belongs to the EHB series, any other to the EHA series.
inline bool IsEhbSeries(std::string_view diameter)
{
    return diameter.find('0') == std::string_view::npos;
}
