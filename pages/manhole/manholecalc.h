// davaro2000 - engineering calculator for process plant design.
// The manhole page's lists: the ten manhole kinds with their standard numbers, the pressure classes
// each kind exists in (shown for information), and the table a kind names.
#pragma once

#include <string>
#include <vector>

const std::vector<std::string> &ManholeKinds();
// "常压", "0.25", "0.6", "1.0", "1.6", "2.5", "4.0", "6.3"; "0.25" is offered by no kind.
const std::vector<std::string> &ManholePressures();

// The pressure entries of a kind, as indices into ManholePressures() (first..last).
struct ManholePressureRange
{
    int first = 0;
    int last = 0;
};
ManholePressureRange ManholeRangeOf(int kindIndex);

// The part of the kind text after its first blank, "." and then "-" made "_": HG21517_95.
std::string ManholeTableName(const std::string &kindText);
