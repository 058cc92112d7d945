// davaro2000 - engineering calculator for process plant design.
// What the job keeps of the flange page: the texts of its drop-downs' choices (core/fields.h).
#pragma once

#include "core/fields.h"

#include <string>

struct FlangeChoice
{
    std::string type; // the first drop-down's choice ("": none)
    std::string pressure; // the second drop-down's choice
};

// The job's page "flange" (no davaro-calc command).
const FieldTable<FlangeChoice> &FlangeFields();
