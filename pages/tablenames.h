// davaro2000 - engineering calculator for process plant design.
// The tables the four table pages can ask for, formed by the pages' own naming rules: the checklist
// of davaro-calc tables, the names offered when a table is imported, and the spelling an imported
// table is stored under.
#pragma once

#include <string>
#include <vector>

// In the order the pages list them: flange types and their classes, manhole kinds, support models
// (several saddle models share a table: it is named once), standards groups.
std::vector<std::string> PageTableNames();

// The pages' spelling of a name that differs from one of theirs only in the case of ASCII letters
// (SQL compares names so: "plpn0_25" is the table PLPN0_25); any other name as it is.
std::string PageTableSpelling(const std::string &name);
