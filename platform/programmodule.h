// davaro2000 - engineering calculator for process plant design.
// The program's modules: parts loaded on first use so that a start does not pay for libraries it
// may never need (davaro-calc's sheet and XLSX writers, the window's start-up sound). A module is
// looked for in DAVARO_MODULE_DIR when that is set, else beside the program (the build tree), else in
// the install layout's library folder (lib/<multiarch>/davaro2000 beside the program's bin).
#pragma once

#include <string>

// The module's handle (dlopen), loaded once per process; null with the reason (the path tried, or
// the loader's text) in reason.
void *OpenProgramModule(const std::string &file, std::string &reason);

// The entry point named in an open module, or null.
void *ProgramModuleEntry(void *module, const char *name);
