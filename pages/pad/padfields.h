// davaro2000 - engineering calculator for process plant design.
// The inputs of the pad page's two calculators, declared once (core/fields.h).
#pragma once

#include "core/fields.h"
#include "pages/pad/padcalc.h"

// davaro-calc insertion and pad, and the job's pages of the same names. A list with nothing chosen
// (-1) is unset.
const FieldTable<PadInput> &InsertionFields();
const FieldTable<PadInput> &PadFields();
