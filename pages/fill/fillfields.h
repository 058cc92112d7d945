// davaro2000 - engineering calculator for process plant design.
// The inputs of the fill coefficient page, declared once (core/fields.h).
#pragma once

#include "core/fields.h"
#include "pages/fill/fillcalc.h"

// davaro-calc fill and fill-level, and the job's page "fill".
const FieldTable<FillInput> &FillFields();
