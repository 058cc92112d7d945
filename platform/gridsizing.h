// davaro2000 - engineering calculator for process plant design.
// The sizing rules of the grid, as functions of a table and the grid's font: how wide a column must
// be for its texts, how high a row, whether a cell shows less than its text, and how a width chosen
// for the design font scales to the present one.
#pragma once

#include "platform/gridtable.h"

#include <QFont>

#include <vector>

inline constexpr int kGridDefaultColumnWidth = 64;
// Text to cell edge, as the delegate draws it, on both sides together.
inline constexpr int kGridHorizontalMargin = 10;
inline constexpr int kGridVerticalMargin = 6;
// Tables with more data rows than this are measured on this many of them.
inline constexpr int kGridAutoSizeSampleRows = 1000;

// Whether a cell of this format wraps its text at the column's width.
bool GridWraps(unsigned format);
// The rows of [first, end) that are measured: all of them up to the budget; beyond, the first half
// of the budget from the top, the rest spread evenly over the remaining rows, the last row included.
std::vector<int> GridSampleRows(int first, int end);
// Each column's width for its texts (one column only where onlyColumn >= 0, the others 0), margins
// included. ignoreFixedRows: the fixed rows are not measured, but a wrapping header text gets the
// narrowest width at which it fits the height its row has in rowHeights.
std::vector<int> MeasureGridColumns(const GridTable &table, const std::vector<int> &rowHeights, const QFont &font,
    bool ignoreFixedRows, int onlyColumn);
// The height row needs: one line per line break of its multi-line cells.
int MeasureGridRow(const GridTable &table, int row, const QFont &font);
// Whether the cell shows less than its text in a cell of this size; textMargin is what the delegate
// keeps clear of the text on both sides together.
bool GridCellIsCut(const GridCell &cell, int width, int height, int textMargin, const QFont &font);
// The font's average character width in pixels, as dialog units measure it.
double GridAverageCharacterWidth(const QFont &font);
// A width given for a font whose average character is 6 px wide, in pixels of font.
int GridScaledWidth(int width, const QFont &font);
