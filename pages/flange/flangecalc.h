// davaro2000 - engineering calculator for process plant design.
// The pipe flange page's lists and the table each choice names: a table per flange type (its code
// after the first blank of the type text) and nominal pressure class, e.g. PLPN0_25.
#pragma once

#include <string>
#include <vector>

// The four type texts and the ten pressure class texts (MPa), in list order.
const std::vector<std::string> &FlangeTypes();
const std::vector<std::string> &FlangePressures();

// The pressure classes a type comes in, as indices into FlangePressures().
struct FlangePressureRange
{
    int first = 0;
    int last = 0;
};

// The code of a type text: the part after its first blank ("PL"); the whole text without a blank.
std::string FlangeCode(const std::string &typeText);
// PL 0..4, SO 1..5, WN 2..9, BL 0..9; any other code 0..9.
FlangePressureRange FlangeRangeOf(const std::string &code);
// The entry of the refilled pressure list that keeps the previous class as far as the range allows.
int CarriedPressureEntry(const std::string &previousPressure, FlangePressureRange range);
// code + "PN" + pressure, with "." and "/" made "_".
std::string FlangeTableName(const std::string &code, const std::string &pressure);
