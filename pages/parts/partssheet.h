// davaro2000 - engineering calculator for process plant design.
// The parts page's calculation sheets, from the same inputs the page takes: each runs the page's
// Compute... with a trace and takes the results in the page's own formatting, so the program and
// davaro-calc print the same sheet.
#pragma once

#include "core/calcsheet.h"
#include "pages/parts/partscalc.h"

CalcSheet PipeSheet(double outerDiameterMm, double wallThicknessMm, double lengthMm);
CalcSheet ReducerSheet(double bigEndMm, double smallEndMm, double lengthMm, double thicknessMm);
// index must lie in the family's list.
CalcSheet SectionSheet(SectionKind kind, int index, int lengthMm);
CalcSheet WallThicknessSheet(
    double pressureMpa, double jointFactor, double allowableStressMpa, double outerDiameterMm, double wallThicknessMm);
