// davaro2000 - engineering calculator for process plant design.
// The gauging page's calculation sheet.
#pragma once

#include "core/calcsheet.h"
#include "pages/fill/fillcalc.h"

#include <vector>

// The table the page or the command computed from input, with the steps it traced; its rows are
// formatted as the sheet is laid out.
CalcSheet FillSheet(const FillInput &input, const FillTable &table, std::vector<CalcStep> steps);
