// davaro2000 - engineering calculator for process plant design.
// A table as the grid shows it, as a value: text cells with their draw formats and colours, the
// count of fixed (header) rows and columns, and how the grid sizes the table when it shows it. The
// table loader produces one, GridCtrl shows and keeps it, davaro-calc prints it, tests compare it.
// Qt Core only: nothing here needs a display.
#pragma once

#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>

// Text-drawing flags of a cell's draw format.
inline constexpr unsigned DT_LEFT = 0x0000;
inline constexpr unsigned DT_CENTER = 0x0001;
inline constexpr unsigned DT_RIGHT = 0x0002;
inline constexpr unsigned DT_VCENTER = 0x0004;
inline constexpr unsigned DT_BOTTOM = 0x0008;
inline constexpr unsigned DT_WORDBREAK = 0x0010;
inline constexpr unsigned DT_SINGLELINE = 0x0020;
inline constexpr unsigned DT_NOPREFIX = 0x0800;
inline constexpr unsigned DT_END_ELLIPSIS = 0x8000;

// Cell colours as 0xAARRGGBB (the layout of QRgb), opaque; 0 means no colour of the cell's own.
using GridColour = std::uint32_t;
constexpr GridColour Rgb(int red, int green, int blue)
{
    return 0xff000000u | (static_cast<GridColour>(red) << 16) | (static_cast<GridColour>(green) << 8)
        | static_cast<GridColour>(blue);
}
inline constexpr GridColour kNoColour = 0;

struct GridCell
{
    QString text;
    unsigned format = 0;
    GridColour background = kNoColour;

    bool operator==(const GridCell &) const = default;
};

// How the grid sizes a table's columns and rows when it is given the table.
enum class GridSizing {
    Default, // default widths and heights
    FitContents, // columns and data rows fit their texts; the fixed rows keep headerRowHeight
    FixedWidths, // fixedWidths, measured for a font whose average character is 6 px wide
};

// What the line of a table without cells reports. The grid offers to import a table only where one
// is missing; a server that did not answer or a read error is no case for an import.
enum class GridNotice {
    None,
    Loading, // the table is on its way
    MissingTable,
    ServerUnreachable,
    ReadError,
};

struct GridTable
{
    int rows = 0;
    int columns = 0;
    int fixedRows = 0;
    int fixedColumns = 0;
    std::vector<GridCell> cells; // rows x columns, row by row

    GridSizing sizing = GridSizing::Default;
    int headerRowHeight = 0; // pixels of each fixed row; 0: one line
    std::vector<int> fixedWidths; // GridSizing::FixedWidths, one per column
    // Tooltip of the fixed rows, lines separated by '\n' (empty: none).
    QString fixedRowToolTip;
    // Shown centred in place of the cells while the table has none, and what it reports.
    QString emptyText;
    GridNotice emptyNotice = GridNotice::None;

    GridTable() = default;
    GridTable(int rowCount, int columnCount) { Resize(rowCount, columnCount); }

    bool Contains(int row, int column) const { return row >= 0 && row < rows && column >= 0 && column < columns; }
    GridCell &At(int row, int column) { return cells[static_cast<size_t>(row) * columns + column]; }
    const GridCell &At(int row, int column) const { return cells[static_cast<size_t>(row) * columns + column]; }
    // Empty outside the table.
    QString Text(int row, int column) const { return Contains(row, column) ? At(row, column).text : QString(); }

    // Rows and columns kept keep their cells; new ones are empty. The fixed counts shrink with them.
    void Resize(int rowCount, int columnCount)
    {
        rowCount = std::max(rowCount, 0);
        columnCount = std::max(columnCount, 0);
        if (columnCount == columns) {
            cells.resize(static_cast<size_t>(rowCount) * columnCount);
        } else {
            std::vector<GridCell> resized(static_cast<size_t>(rowCount) * columnCount);
            const int keptRows = std::min(rowCount, rows);
            const int keptColumns = std::min(columnCount, columns);
            for (int r = 0; r < keptRows; ++r) {
                for (int c = 0; c < keptColumns; ++c)
                    resized[static_cast<size_t>(r) * columnCount + c] = std::move(At(r, c));
            }
            cells = std::move(resized);
        }
        rows = rowCount;
        columns = columnCount;
        fixedRows = std::min(fixedRows, rows);
        fixedColumns = std::min(fixedColumns, columns);
        fixedWidths.resize(std::min(fixedWidths.size(), static_cast<size_t>(columns)));
    }

    bool operator==(const GridTable &) const = default;
};

// Whether a cell text holds what is looked for: letters in either case, and blanks and "/T" left out
// on both sides, so a standard number matches however it is written ("GB150" finds "GB 150-1998" and
// "GB/T 150"). A pattern that is nothing but blanks and "/T" is looked for as it is.
bool GridTextMatches(QStringView text, QStringView pattern);
// The cells of the table's data rows (all columns) that match, row by row, as row * columns + column.
std::vector<int> FindInGridTable(const GridTable &table, const QString &pattern);
// A cell text that is a web address (http or https): the address; otherwise empty.
QString GridLinkOf(const QString &text);
