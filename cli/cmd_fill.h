// davaro2000 - engineering calculator for process plant design.
// The inputs that davaro-calc fill and fill-level share: the page's boxes, with its defaults.
#pragma once

#include "cli/command.h"
#include "pages/fill/fillcalc.h"

#include <iosfwd>
#include <vector>

std::vector<CliInput> FillCliInputs();

// The inputs given (or their defaults), checked already against the page's fields.
FillInput ReadFillInput(const CliValues &values);
