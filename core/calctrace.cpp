// davaro2000 - engineering calculator for process plant design.
#include "core/calctrace.h"

#include "core/textformat.h"

std::string TraceInput(double value)
{
    return FormatShortest(value);
}

std::string TraceValue(double value)
{
    return Printf("%.6g", value);
}

std::string TraceOperand(double value)
{
    return Printf("%.10g", value);
}
