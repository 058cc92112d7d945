// davaro2000 - engineering calculator for process plant design.
// What each input of a calculator is for, in the program's words (one or two sentences), by job page
// and input name: the help and the manual show it.
#pragma once

#include <string>

// "" for an input without description.
std::string InputDescription(const std::string &jobPage, const std::string &name);
