// davaro2000 - engineering calculator for process plant design.
// The inputs of the stairway page, declared once (core/fields.h).
#pragma once

#include "core/fields.h"
#include "pages/stairway/stairwaycalc.h"

// davaro-calc stairway and the job's page "stairway".
const FieldTable<StairwayInput> &StairwayFields();
