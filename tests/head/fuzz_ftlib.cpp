// davaro2000 - engineering calculator for process plant design.
// libFuzzer target: the ft.lib reader on any bytes, every section and every thickness of it.
#include "pages/head/headcalc.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const FtDiameters diameters = ReadFtDiameters(bytes);
    if (diameters.diameters.size() > kFtMaxDiameters)
        __builtin_trap();
    for (const std::string &line : diameters.diameterLines) {
        const FtSection section = ReadFtSection(bytes, line);
        if (section.lines.size() >= kFtMaxSectionLines || section.thicknesses.size() > kFtMaxThicknesses)
            __builtin_trap();
        for (size_t k = 0; k <= section.thicknesses.size(); ++k)
            LookUpFtHead(section, k);
    }
    return 0;
}
