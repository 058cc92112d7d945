// davaro2000 - engineering calculator for process plant design.
// The stairway page's calculation sheet, from the inputs the page takes.
#pragma once

#include "core/calcsheet.h"
#include "pages/stairway/stairwaycalc.h"

CalcSheet StairwaySheet(const StairwayInput &input);
