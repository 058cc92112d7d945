// davaro2000 - engineering calculator for process plant design.
// The gauging page's calculation sheet.
#pragma once

#include "core/calcsheet.h"

// vessel 0 horizontal, 1 sphere; the table's rows are computed as the sheet is laid out.
CalcSheet FillSheet(int vessel, int diameterMm, int lengthMm, double densityKgPerM3, int stepMm, bool elliptical);
