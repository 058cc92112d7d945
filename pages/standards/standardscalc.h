// davaro2000 - engineering calculator for process plant design.
// The standards page's groups and the list table of each: standard_GB, standard_HG, standard_JB, and
// for "其他" (all others) the prefix alone, standard_.
#pragma once

#include <string>
#include <vector>

const std::vector<std::string> &StandardGroups();
std::string StandardTableName(const std::string &groupText);
