// davaro2000 - engineering calculator for process plant design.
// What the job keeps of the manhole page: the texts of its drop-downs' choices (core/fields.h).
#pragma once

#include "core/fields.h"

#include <string>

struct ManholeChoice
{
    std::string name; // the first drop-down's choice ("": none)
    std::string pressure; // the second drop-down's choice
};

// The job's page "manhole" (no davaro-calc command).
const FieldTable<ManholeChoice> &ManholeFields();
