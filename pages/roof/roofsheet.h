// davaro2000 - engineering calculator for process plant design.
// The tank roof page's calculation sheets, from the inputs the page takes.
#pragma once

#include "core/calcsheet.h"
#include "pages/roof/roofcalc.h"

CalcSheet TankRoofSheet(const TankRoofInput &roof, const RoofStiffenerInput &ribs, bool stiffenerCheck);
CalcSheet RibCentroidSheet(const RoofStiffenerInput &ribs);
