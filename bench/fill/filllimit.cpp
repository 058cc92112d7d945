// davaro2000 - engineering calculator for process plant design.
// The limit of davaro-calc fill D=10000000 step=1 as a program of its own: the same table built by
// the same formulas, written by the limit writer to standard output, with no libraries but the
// calculations. An argument gives another diameter (rows).
#include "bench/fill/filllimit.h"

#include <cstdlib>

int main(int argc, char **argv)
{
    FillInput input;
    input.diameterMm = argc > 1 ? std::atoi(argv[1]) : 10000000;
    input.stepMm = 1;
    WriteLimitRows(MakeFillTable(input), STDOUT_FILENO);
    return 0;
}
