// davaro2000 - engineering calculator for process plant design.
// The calculation sheet of every calculator, from the same inputs the page takes: each runs the
// page's Compute... with a trace and takes the results in the page's own formatting, so the program
// and davaro-calc print the same sheet.
#pragma once

#include "core/calcsheet.h"
#include "pages/parts/partscalc.h"
#include "pages/roof/roofcalc.h"
#include "pages/sphere/spherecalc.h"
#include "pages/stairway/stairwaycalc.h"

#include <string>
#include <vector>

CalcSheet PipeSheet(double outerDiameterMm, double wallThicknessMm, double lengthMm);
CalcSheet ReducerSheet(double bigEndMm, double smallEndMm, double lengthMm, double thicknessMm);
// index must lie in the family's list.
CalcSheet SectionSheet(SectionKind kind, int index, int lengthMm);
CalcSheet WallThicknessSheet(
    double pressureMpa, double jointFactor, double allowableStressMpa, double outerDiameterMm, double wallThicknessMm);

// insertionCase 0 to 4.
CalcSheet InsertionSheet(int insertionCase, double shellDiameterMm, double nozzleDiameterMm, int eccentricityMm);
// One row of ring.lib (bytes as the file stores them) and the thickness picked; the header's label
// of that thickness as the list shows it.
CalcSheet PadSheet(const std::string &rowBytes, int thicknessIndex, const std::string &thicknessLabel);

// The elliptical head lookup as the page showed it (UTF-8 texts).
struct HeadLookupTexts
{
    bool database = true; // JB/T4746-2002 from the standards database, else JB/T4737-95 from ft.lib
    std::string diameter;
    std::string thickness;
    std::string depthLabel; // the label beside the depth box, "总深度H:" or "直边(mm):"
    std::string depth, weight, volume, area;
    // The provenance lines of the tables read (database only; the sheet names ft.lib's own source).
    std::vector<std::string> provenance;
};
// The tables the lookup of that diameter reads: "EHB", or "EHA1" and "EHA2"; "ft.lib" for the file.
std::vector<std::string> HeadTables(bool database, const std::string &diameter);
CalcSheet HeadSheet(const HeadLookupTexts &lookup);

// vessel 0 horizontal, 1 sphere; the table's rows are computed as the sheet is laid out.
CalcSheet FillSheet(int vessel, int diameterMm, int lengthMm, double densityKgPerM3, int stepMm, bool elliptical);

CalcSheet TankRoofSheet(const TankRoofInput &roof, const RoofStiffenerInput &ribs, bool stiffenerCheck);
CalcSheet RibCentroidSheet(const RoofStiffenerInput &ribs);
CalcSheet StairwaySheet(const StairwayInput &input);
// A refused angle list gives a sheet that says why, with no steps.
CalcSheet OrangePeelSheet(const OrangePeelInput &input);
CalcSheet SoccerBallSheet(const SoccerBallInput &input);
