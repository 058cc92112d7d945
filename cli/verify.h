// davaro2000 - engineering calculator for process plant design.
// The verification register (verification/register.csv, built into davaro-calc): every case runs a
// davaro-calc command, which calls the page's own calculation or lookup, and compares one output
// with a value from a source written apart from the program.
#pragma once

#include <iosfwd>

// Prints the program's version and how many cases of the built-in register pass.
int CliPrintVersion(std::ostream &out);
