// davaro2000 - engineering calculator for process plant design.
// The inputs of the parts page's four calculators, declared once (core/fields.h).
#pragma once

#include "core/fields.h"
#include "pages/parts/partscalc.h"

// What the page shows when it opens: the opening pipe's sizes in D and t (and as the wall
// thickness's pipe), nothing chosen in the section list.
PartsInput OpeningParts();

// davaro-calc pipe, reducer, section and wall, and the job's pages of the same names. Their
// defaults are the page's opening values; section's index defaults to the list's first entry.
const FieldTable<PartsInput> &PipeFields();
const FieldTable<PartsInput> &ReducerFields();
const FieldTable<PartsInput> &SectionFields();
const FieldTable<PartsInput> &WallFields();
