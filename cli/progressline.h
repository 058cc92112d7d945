// davaro2000 - engineering calculator for process plant design.
// Long work of a command (a file of many rows, a sheet of many pages) on a worker thread, with a
// progress line on standard error once it has run over a second, only where standard error is a
// terminal (never in a pipe or a file, so scripts see nothing extra). The line is erased at the end.
#pragma once

#include "core/workprogress.h"

#include <functional>
#include <iosfwd>

// err is the command's error stream: the line is drawn only when it is std::cerr on a terminal.
void RunWithProgressLine(
    std::ostream &err, const char *label, const char *unit, const std::function<void(WorkProgress &)> &work);
