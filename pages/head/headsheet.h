// davaro2000 - engineering calculator for process plant design.
// The elliptical head page's calculation sheet: the lookup as the page showed it.
#pragma once

#include "core/calcsheet.h"

#include <string>
#include <vector>

// The elliptical head lookup as the page showed it (UTF-8 texts).
struct HeadLookupTexts
{
    bool database = true; // JB/T4746-2002 from the standards database, else JB/T4737-95 from ft.lib
    std::string diameter;
    std::string thickness;
    std::string depthLabel; // the label beside the depth box, "总深度H:" or "直边(mm):"
    std::string depth, weight, volume, area;
    // The provenance lines of the tables read (database only).
    std::vector<std::string> provenance;
    // Which database or which ft.lib was read, in a line of its own.
    std::string source;
};
// The tables the lookup of that diameter reads: "EHB", or "EHA1" and "EHA2"; "ft.lib" for the file.
std::vector<std::string> HeadTables(bool database, const std::string &diameter);
CalcSheet HeadSheet(const HeadLookupTexts &lookup);
