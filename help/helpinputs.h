// davaro2000 - engineering calculator for process plant design.
// The inputs of a job page as the help shows them, read from its field table; and the worked example
// the help runs the page's calculation sheet on.
#pragma once

#include "core/calcsheet.h"
#include "help/helpmanual.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

std::vector<HelpInput> HelpInputsOf(const std::string &jobPage);
// One of them by its job file key, "pipe.D"; none for a key of no field.
std::optional<HelpInput> HelpInputOf(const std::string &key);

// The sheet of a job page's calculation on the given inputs ("NAME=VALUE" words; the command's
// defaults for the rest). No sheet for a page without calculation.
using HelpSheetMaker = std::function<CalcSheet(const std::vector<std::string> &inputs)>;
HelpSheetMaker HelpSheetOf(const std::string &jobPage);
