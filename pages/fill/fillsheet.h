// davaro2000 - engineering calculator for process plant design.
// The gauging page's calculation sheet.
#pragma once

#include "core/calcsheet.h"
#include "pages/fill/fillcalc.h"

// The sheet of the table the page or the command computed (MakeFillTable with the trace given):
// its rows are formatted as the sheet is laid out.
CalcSheet FillSheet(const FillInput &input, const FillTable &table, std::vector<CalcStep> steps);
