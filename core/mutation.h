// davaro2000 - engineering calculator for process plant design.
// DAVARO_CONSTANT(name, value) marks a calculation's main constant. In every build that ships it is
// the value itself. A build configured with -DDAVARO_MUTATION=ON (tools/mutate.sh) scales the one
// constant that DAVARO_MUTATE="name=factor" names, so that the verification register can be shown
// to notice a wrong constant in each calculator.
#pragma once

#ifdef DAVARO_MUTATION
double MutatedConstant(const char *name, double value);
#define DAVARO_CONSTANT(name, value) MutatedConstant(name, value)
#define DAVARO_CONSTEXPR const
#else
#define DAVARO_CONSTANT(name, value) (value)
#define DAVARO_CONSTEXPR constexpr
#endif
