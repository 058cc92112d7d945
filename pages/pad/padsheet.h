// davaro2000 - engineering calculator for process plant design.
// The reinforcing pad page's calculation sheets: the insertion depth from the page's inputs, the pad
// from the row of ring.lib the page used.
#pragma once

#include "core/calcsheet.h"

#include <functional>
#include <string>

// insertionCase 0 to 4.
CalcSheet InsertionSheet(int insertionCase, double shellDiameterMm, double nozzleDiameterMm, int eccentricityMm);
// ring.lib's texts as UTF-8, from the bytes the file stores (GBK).
using RingTextDecoder = std::function<std::string(const std::string &bytes)>;
// One row of ring.lib (bytes as the file stores them) and the thickness picked; the header's label
// of that thickness as the list shows it; which ring.lib was read, in a line of its own.
CalcSheet PadSheet(const std::string &rowBytes, int thicknessIndex, const std::string &thicknessLabel,
    const RingTextDecoder &utf8, const std::string &source);
