// davaro2000 - engineering calculator for process plant design.
// Every page a job holds, each with its field table's inputs, in the order davaro-calc job prints
// them: the job file's schema and job init's defaults come from here.
#pragma once

#include "core/fields.h"

#include <vector>

const std::vector<InputPage> &InputPages();
const InputPage *FindInputPage(const std::string &name);
// The field a job file's "page.name" key stands for; none when the page or the field is unknown.
const FieldInfo *FindInputField(const std::string &key);
