// davaro2000 - engineering calculator for process plant design.
// What the job keeps of the support page: the texts of its drop-downs' choices (core/fields.h).
#pragma once

#include "core/fields.h"

#include <string>

struct SupportChoice
{
    std::string kind; // the first drop-down's choice ("": none)
    std::string model; // the second drop-down's choice
};

// The job's page "support" (no davaro-calc command).
const FieldTable<SupportChoice> &SupportFields();
