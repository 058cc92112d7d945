// davaro2000 - engineering calculator for process plant design.
// The elliptical head page's work without a display: the side file ft.lib (the diameter list of
// both editions and the older edition's head data), read from its bytes. Texts are returned as the
// file stores them (GBK); the page decodes them for display. Messages are UTF-8.
//
// ft.lib: a header line, then per nominal diameter a line "d<diameter>", thickness lines
// ("<2-character thickness> <weight kg>"), flange blocks ("h<2-character straight flange>", then the
// volume line and the inner area line) and an end line beginning with "<-".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char *kFtFileName = "ft.lib";
inline constexpr size_t kFtMaxDiameters = 50;
inline constexpr size_t kFtMaxSectionLines = 60; // the end line counted
inline constexpr size_t kFtMaxThicknesses = 40;
// Longest lines of the layout, line end not counted.
inline constexpr size_t kFtMaxDiameterLineLength = 10;
inline constexpr size_t kFtMaxSectionLineLength = 11;

// The page's inputs; the member initialisers are what it shows when it opens.
struct HeadInput
{
    bool fileMode = false; // the newer edition from the standards database; true: the older one from ft.lib
    int diameterRow = 0; // the diameter picked: the list's first
    int thicknessRow = -1; // no thickness picked
};

// A diameter text without any "0" belongs to the EHB series, any other to the EHA series.
bool IsEhbSeries(std::string_view diameter);

struct FtDiameters
{
    // False: the file was refused and the lists are empty.
    bool ok = false;
    // The diameter lines as they stand (line end cut), and the list entries (without the "d").
    std::vector<std::string> diameterLines;
    std::vector<std::string> diameters;
    // Why the file was refused, or what was left out of an accepted one; empty otherwise.
    std::string message;
};

// Every diameter line after the header, up to 50 (the rest is left out and said so). A diameter line
// longer than the layout refuses the file.
FtDiameters ReadFtDiameters(std::string_view bytes);

struct FtSection
{
    // False: no usable section (the message says why); the lists are empty.
    bool ok = false;
    // The body of the section, end line excluded, line ends cut.
    std::vector<std::string> lines;
    // The file's line number of lines[0].
    size_t firstLineNumber = 0;
    // The thickness entries (first two bytes of each thickness line) and the index of each one's line.
    std::vector<std::string> thicknesses;
    std::vector<size_t> thicknessLines;
    std::string message;
};

// The section below the diameter line that equals diameterLine (the first one after the header).
FtSection ReadFtSection(std::string_view bytes, std::string_view diameterLine);

struct FtHeadValues
{
    bool ok = false;
    std::string depth; // the straight flange in mm: the two bytes after "h"
    std::string weight; // "%s (%g)": the weight token and twice its value
    std::string volume;
    std::string area;
    std::string message;
};

// The data of thickness entry thicknessIndex: its weight, and the first flange block below its line.
FtHeadValues LookUpFtHead(const FtSection &section, size_t thicknessIndex);

// "47.5" -> "47.5 (95)": the weight of one head and of the pair.
std::string FtWeightText(const std::string &token);
