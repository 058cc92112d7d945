// davaro2000 - engineering calculator for process plant design.
// The reinforcing pad page's work without a display: reading the pad table ring.lib (fixed columns,
// bytes as the file stores them) and the minimum insertion depth of a nozzle or skirt into a curved
// wall.
#pragma once

#include "core/calctrace.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The items of the case list, in list order.
enum InsertionCase {
    kNozzleShell = 0, // "1.接管与筒体"
    kEccentricNozzleShell = 1, // "2.偏心接管与筒体"
    kNozzleHead = 2, // "3.接管与封头"
    kEccentricNozzleHead = 3, // "4.偏心接管与封头"
    kSkirtHead = 4, // "5.裙座与封头切线"
    kNoCase = 5, // "who am I ?"
};

// The page's inputs; the member initialisers are the values it shows when it opens.
struct PadInput
{
    int nozzleRow = 5; // the nozzle size picked, an index in ring.lib's rows
    int thicknessIndex = 5; // the pad thickness picked: 4 + 2 * 5 = 14 mm
    int insertionCase = kNozzleShell;
    double shellDiameter = 0; // Di
    double nozzleDiameter = 0; // d; the head thickness in case 4
    int eccentricity = 0; // e, cases 1 and 3
};

// The depth in mm for cases 0 to 4 (Di the shell's inner diameter, d the nozzle's outer diameter or,
// in case 4, the head thickness, e the eccentricity); nothing for any other case. Geometry without a
// real solution gives not-a-number, as the formulas do.
// The steps go into trace when one is given.
// The case list's texts, in InsertionCase order: the page's numbered pictures and the sixth item.
const std::vector<std::string> &InsertionCaseTexts();

std::optional<double> ComputeInsertionDepth(
    int insertionCase, double shellDiameterMm, double nozzleDiameterMm, int eccentricityMm, CalcTrace *trace = nullptr);
// "%f" of the depth; empty when no formula applies.
std::string FormatInsertionDepth(const std::optional<double> &depthMm);

inline constexpr int kRingThicknessCount = 14;
inline constexpr size_t kRingMaxRows = 20;
// Longest line of the layout, line end not counted.
inline constexpr size_t kRingMaxLineLength = 88;
inline constexpr const char *kRingFileName = "ring.lib";
inline constexpr const char *kRingMissingMessage = "库文件呢 ? ring.lib ?";

struct RingTable
{
    // The 14 labels of the header (2 bytes at 9 + 5·i), cut short or empty on a short header.
    std::vector<std::string> thicknessLabels;
    // One line per nozzle size, without its line end.
    std::vector<std::string> rows;
    // The first blank-delimited word of each row: the entry of the nozzle list.
    std::vector<std::string> sizeTokens;
};

struct RingReadResult
{
    // False: the file was refused and the table is empty.
    bool ok = false;
    RingTable table;
    // Why the file was refused, or what was left out of an accepted one (UTF-8); empty otherwise.
    std::string message;
};

// Reads ring.lib from its bytes. CR LF and LF line ends; blank lines are skipped. A line longer than
// the layout refuses the file (naming the line); rows past the 20th are left out and said so.
RingReadResult ReadRingTable(std::string_view bytes);

// The fields of one row, exactly as they stand, blanks included; cut short or empty on a short row.
std::string RingNozzleSize(const std::string &row); // columns 0-2
std::string RingPadDiameter(const std::string &row); // columns 4-6
std::string RingPadWeight(const std::string &row, int thicknessIndex); // 5 columns at 8 + 5·i
// 4 + 2·i mm, whatever the header's labels say.
int RingPadThicknessMm(int thicknessIndex);
// "dN%sx%d-D-20R".
std::string RingDesignation(const std::string &nozzleSize, int padThicknessMm);
