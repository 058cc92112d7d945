// davaro2000 - engineering calculator for process plant design.
// The four small calculators of the page "零件": seamless pipe, concentric reducer, section steel and
// the wall thickness of a shell and its elliptical head under internal pressure, with the fixed size
// tables the page lists. Lengths in mm, weights in kg, volumes in m3, pressure and stress in MPa.
#pragma once

#include "core/calctrace.h"

#include <string>
#include <string_view>
#include <vector>

// The page's inputs; the member initialisers are the values it shows when it opens. The pipe block
// opens on the pipe list's entry openingPipe (Φ45x4), whose sizes then fill D and t.
struct PartsInput
{
    double outerDiameter = 0; // D, until the opening pipe is picked
    double length = 1000; // L
    double wallThickness = 0; // t, until the opening pipe is picked
    int openingPipe = 5; // index in PipeNames()
    double bigEnd = 300; // D1
    double smallEnd = 200; // D2
    double reducerLength = 300; // Lr
    double reducerThickness = 4; // tr
    int sectionLength = 1000; // Ls
    int sectionKind = 0; // SectionKind: equal-leg angles
    int material = 0; // index in Materials(): Q235-A
    double pressureMpa = 0; // p
    double jointFactor = 1; // phi
    double allowableStressMpa = 113; // sigma
    int pipeRow = -1; // the pipe list's chosen entry (-1: none chosen)
    int sectionIndex = -1; // the section list's chosen entry (-1: none chosen)
    // The pipe size the wall thickness was worked out for (the pipe block's D and t at the time).
    double wallOuterDiameter = 0;
    double wallPipeThickness = 0;
};

struct PipeResult
{
    double weightKg = 0;
    double volumeM3 = 0; // of the bore
};

struct ReducerResult
{
    double weightKg = 0;
    double volumeM3 = 0;
};

struct WallThicknessResult
{
    double shellMm = 0;
    double headMm = 0;
};

// The entries of the section family drop-down, in its order.
enum class SectionKind {
    EqualAngle = 0,
    Channel = 1,
    Elbow = 2,
    FlatBar = 3,
    RoundBar = 4,
};
inline constexpr int kSectionKindCount = 5;

// D outer diameter, t wall thickness, L length.
// Each Compute... writes its steps into trace when one is given.
PipeResult ComputePipe(double outerDiameterMm, double wallThicknessMm, double lengthMm, CalcTrace *trace = nullptr);

// A truncated cone of wall thickness tr between the end diameters D1 and D2, Lr long.
ReducerResult ComputeReducer(
    double bigEndMm, double smallEndMm, double lengthMm, double thicknessMm, CalcTrace *trace = nullptr);

// The weight of Ls mm of the entry at index of the family's table (one piece for an elbow). Flat and
// round bars take their sizes from entryText, the others their weight from the table. An index
// outside the table gives NaN.
double ComputeSectionWeight(
    SectionKind kind, int index, std::string_view entryText, int lengthMm, CalcTrace *trace = nullptr);

// p design pressure, phi weld joint factor, sigma allowable stress; the shell's inner diameter is
// the pipe's D less twice its t.
WallThicknessResult ComputeWallThickness(double pressureMpa, double jointFactor, double allowableStressMpa,
    double outerDiameterMm, double wallThicknessMm, CalcTrace *trace = nullptr);

// The texts of the result boxes.
struct WeightVolumeTexts
{
    std::string weight;
    std::string volume;
};
WeightVolumeTexts FormatPipeResult(const PipeResult &result); // "%.2f", "%.3f"
WeightVolumeTexts FormatReducerResult(const ReducerResult &result); // "%.2f", "%.2f"
std::string FormatSectionWeight(double weightKg); // "%.2f"
struct WallThicknessTexts
{
    std::string shell;
    std::string head;
};
WallThicknessTexts FormatWallThicknessResult(const WallThicknessResult &result); // "%.3f" each
std::string FormatStress(double stressMpa); // "%g"

// The pipe list, outer diameter x wall thickness: "Φ14x3" ... "Φ480x11".
const std::vector<std::string> &PipeNames();

// The list texts of a family, in list order.
const std::vector<std::string> &SectionNames(SectionKind kind);
// Weights per metre (angles, channels) or per piece (elbows), parallel to the names; flat and round
// bars have none.
const std::vector<double> &SectionWeights(SectionKind kind);

struct Material
{
    std::string name;
    double allowableStressMpa;
};
const std::vector<Material> &Materials();

// The leading decimal number of a text, blanks before it skipped; 0 where the text does not start
// with one. How the unbound boxes and the numbers inside list texts are read.
double LeadingNumber(std::string_view text);

// "Φ32x3.5" gives 32 and 3.5: the numbers after the leading symbol and after the first "x"
// (0 where one is missing).
struct SizePair
{
    double first = 0;
    double second = 0;
};
SizePair ParseSizeText(std::string_view entryText);
