// davaro2000 - engineering calculator for process plant design.
// What a calculation sheet (计算书) holds, before it is laid out on paper: the inputs, the steps of
// the calculation, the results as the page shows them, the table rows a lookup used with where the
// data came from, the page's drawing and, for a gauging table, its rows computed on demand.
#pragma once

#include "core/calctrace.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct SheetField
{
    std::string name; // as the page labels it
    std::string symbol;
    std::string value; // exactly as the page shows it
    std::string unit;
};

struct SheetLookup
{
    std::string table; // the table or file read
    std::string row; // the row used, as the table holds it
    std::vector<std::string> provenance; // where the data came from, one line each
};

// A long table laid out over as many pages as it needs, its column titles repeated on every page.
// The rows are asked for one at a time, so no more than a page of them is ever held.
struct SheetTable
{
    std::string title;
    std::vector<std::string> columns;
    std::int64_t rowCount = 0;
    std::function<std::vector<std::string>(std::int64_t row)> row;
};

struct CalcSheet
{
    std::string page; // the page's tab caption, trimmed: "零件"
    std::string title; // the calculation: "无缝钢管重量及容积"
    std::vector<SheetField> inputs;
    std::vector<CalcStep> steps;
    std::vector<SheetField> results;
    // The page's report text as its result box shows it (CR LF or LF breaks); empty for none.
    std::string report;
    std::vector<SheetLookup> lookups;
    // The page's drawings: resources of the sheet library (":/sheet/…svg").
    std::vector<std::string> drawings;
    std::optional<SheetTable> table;
    std::vector<std::string> notes;
};

// A number input as the page shows what was typed: its shortest form.
SheetField SheetInput(const char *name, const char *symbol, double value, const char *unit);
// A result as the page shows it.
SheetField SheetResult(const char *name, const char *symbol, std::string value, const char *unit);
