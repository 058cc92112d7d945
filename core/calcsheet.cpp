// davaro2000 - engineering calculator for process plant design.
#include "core/calcsheet.h"

#include "core/textformat.h"

#include <utility>

SheetField SheetInput(const char *name, const char *symbol, double value, const char *unit)
{
    return { name, symbol, FormatShortest(value), unit };
}

SheetField SheetResult(const char *name, const char *symbol, std::string value, const char *unit)
{
    return { name, symbol, std::move(value), unit };
}
