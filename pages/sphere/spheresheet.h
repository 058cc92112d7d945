// davaro2000 - engineering calculator for process plant design.
// The sphere page's calculation sheets, from the inputs the page takes.
#pragma once

#include "core/calcsheet.h"
#include "pages/sphere/spherecalc.h"

// A refused angle list gives a sheet that says why, with no steps.
CalcSheet OrangePeelSheet(const OrangePeelInput &input);
CalcSheet SoccerBallSheet(const SoccerBallInput &input);
