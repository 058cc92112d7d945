// davaro2000 - engineering calculator for process plant design.
#include "core/mutation.h"

#ifdef DAVARO_MUTATION
#include <cstdlib>
#include <cstring>

double MutatedConstant(const char *name, double value)
{
    // DAVARO_MUTATE="name=factor": only that constant is scaled.
    const char *mutate = std::getenv("DAVARO_MUTATE");
    if (!mutate)
        return value;
    const char *equals = std::strchr(mutate, '=');
    if (!equals || static_cast<size_t>(equals - mutate) != std::strlen(name)
        || std::strncmp(mutate, name, std::strlen(name)) != 0)
        return value;
    return value * std::strtod(equals + 1, nullptr);
}
#endif
