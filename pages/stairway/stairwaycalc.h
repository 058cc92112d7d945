// davaro2000 - engineering calculator for process plant design.
// The spiral stairway around a vertical dome-roof tank: platform height, treads, stringer plates,
// wrap angle and the positions of the triangle brackets on the shell. Lengths in mm, angles in degrees.
#pragma once

#include "core/calctrace.h"

#include <string>
#include <vector>

// The page's inputs; the member initialisers are the values the page shows when it opens.
struct StairwayInput
{
    double shellHeight = 7016; // H1
    double tankRadius = 2600; // Ro, inner radius of the shell
    double stairWidth = 706; // B
    double roofRadius = 6240; // R, outer spherical radius of the dome
    double roofHeight = 566; // h, rise of the dome above the shell top
    double riseAngleDeg = 45; // A, rise angle of the inner stringer
    double innerRadius = 2806; // R1, radius of the inner stringer
    double platformDistance = 800; // l, platform end to the inner face of the shell
    double bracketSpacing = 1500; // l3, vertical spacing of the brackets
    int plateWidth = 150; // b1, width of both stringer plates
    double bottomShellRadius = 2606; // R2, outer radius of the lowest shell course
};

// More brackets than this are not listed: only an l3 far too small for the platform height asks for
// them, and listing millions of positions would freeze the page.
inline constexpr int kMaxStairwayBrackets = 1000;

struct StairwayResult
{
    double platformTopHeight = 0; // t, platform surface above the curb angle
    double platformHeight = 0; // Hp, above the tank bottom
    int treads = 0; // n
    double lowerEndHeight = 0; // H3, stair's lower end above the tank bottom
    double rise = 0; // V, rise of the stringers
    double innerLength = 0; // Li, developed length of the inner stringer
    double outerLength = 0; // Lo, developed length of the outer stringer
    double wrapAngleDeg = 0; // theta
    int bracketCount = 0; // m, as computed (zero or less: no bracket)
    std::vector<double> bracketPositions; // x[1..m], horizontal positions
    // The count is above kMaxStairwayBrackets (or infinite): bracketPositions is left empty.
    bool tooManyBrackets = false;
    // The platform height is not a finite number (no real solution): treads and bracketCount are not
    // counts of anything. tooManyBrackets is then set as well.
    bool countsUndefined = false;
};

// The steps go into trace when one is given.
StairwayResult ComputeStairway(const StairwayInput &input, CalcTrace *trace = nullptr);

// The report for the result box: UTF-8, CR LF line breaks.
std::string FormatStairwayReport(const StairwayResult &result);

// What the page says when the brackets are not listed (tooManyBrackets): over the limit, or a count
// that cannot be computed at all.
std::string StairwayBracketLimitMessage(const StairwayResult &result);
