// davaro2000 - engineering calculator for process plant design.
// What the job keeps of the standards page: the text of its drop-down's choice (core/fields.h).
#pragma once

#include "core/fields.h"

#include <string>

struct StandardsChoice
{
    std::string group; // the drop-down's choice ("": none)
};

// The job's page "standards" (no davaro-calc command).
const FieldTable<StandardsChoice> &StandardsFields();
