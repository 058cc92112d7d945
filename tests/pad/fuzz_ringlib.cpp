// davaro2000 - engineering calculator for process plant design.
// libFuzzer target: ReadRingTable and the field reads of every row on any bytes.
#include "pages/pad/padcalc.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const RingReadResult read = ReadRingTable(std::string_view(reinterpret_cast<const char *>(data), size));
    if (read.table.rows.size() > kRingMaxRows || read.table.rows.size() != read.table.sizeTokens.size())
        __builtin_trap();
    for (const std::string &row : read.table.rows) {
        if (row.size() > kRingMaxLineLength)
            __builtin_trap();
        RingDesignation(RingNozzleSize(row), RingPadThicknessMm(13));
        RingPadDiameter(row);
        for (int i = 0; i < kRingThicknessCount; ++i)
            RingPadWeight(row, i);
    }
    return 0;
}
