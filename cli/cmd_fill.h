// davaro2000 - engineering calculator for process plant design.
// The inputs that davaro-calc fill and fill-level share: the page's boxes, with its defaults.
#pragma once

#include "cli/command.h"
#include "pages/fill/fillcalc.h"

#include <iosfwd>
#include <vector>

std::vector<CliInput> FillCliInputs();

// The inputs given (or their defaults) into input; false, with the reason on err, for a vessel kind
// that the page does not offer.
bool ReadFillInput(const CliValues &values, const char *command, FillInput &input, std::ostream &err);
