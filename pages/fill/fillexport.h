// davaro2000 - engineering calculator for process plant design.
// Gauging tables leaving the program: rows formatted in chunks on all cores and handed on in order
// (davaro-calc's standard output, CSV), and the CSV and XLSX files of the page's export and of
// davaro-calc fill out=FILE. A file is written beside its final name and renamed into place once
// complete, so a failure (a full disk, a folder that cannot be written) never leaves half a file.
// Every writer streams: memory stays the same whatever the row count.
#pragma once

#include "core/workprogress.h"
#include "pages/fill/fillcalc.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class FillVolumeTable;

// The rows of a level table or a volume table, for the writers below.
struct FillRowSource
{
    std::int64_t rows = 0;
    // Writes row index's four texts, separated by separator, at out (FillTable::kMaxRowText bytes).
    std::function<char *(std::int64_t index, char *out, char separator)> write;
};
FillRowSource RowsOf(const FillTable &table);
FillRowSource RowsOf(const FillVolumeTable &table);

// Formats every row (each line ending in lineEnd) on threads cores (0: DefaultFillThreads()) and
// hands the text to sink in row order, in blocks. Stops at the first block the sink refuses (false),
// or once progress, told the rows written after each block, is cancelled.
using FillSink = std::function<bool(const char *data, std::size_t size)>;
bool WriteFillRows(const FillRowSource &rows, char separator, std::string_view lineEnd, const FillSink &sink,
    int threads = 0, WorkProgress *progress = nullptr);
// As many threads as help: the cores, up to as many as keep one writer busy (eight).
int DefaultFillThreads();

// The column titles of a file, with units.
const std::vector<std::string> &FillFileTitles();

// One line of the inputs sheet: a label and a value (a number where number is true).
struct FillInputCell
{
    std::string label;
    std::string value;
    bool number = true;
};
// The inputs of a table, as the inputs sheet lists them; byVolume adds the volume step.
std::vector<FillInputCell> FillInputCells(const FillInput &input, bool byVolume);

enum class FillFileFormat { Csv, Xlsx };

// A worksheet holds 1 048 576 rows, one of them the header.
inline constexpr std::int64_t kMaxXlsxDataRows = 1048575;
// The message for a table too long for a worksheet.
std::string XlsxRowLimitMessage(std::int64_t rows);

class FileWrite;
// The XLSX writer: the workbook into the file being written; an empty text, else the reason.
using FillXlsxWriter = std::string (*)(
    FileWrite &file, const FillRowSource &rows, const std::vector<FillInputCell> &inputs, WorkProgress *progress);
// libxlsxwriter's, in davaro_fillxlsx; davaro-calc hands it over from the module it loads on first
// use and passes none for CSV.
std::string WriteFillXlsx(
    FileWrite &file, const FillRowSource &rows, const std::vector<FillInputCell> &inputs, WorkProgress *progress);
inline constexpr const char *kNoXlsxWriterMessage = "no XLSX writer";

// Writes the table to path: CSV as UTF-8 with a byte order mark, CRLF line ends and a header row;
// XLSX with real numbers in the list's digits, the header frozen and the inputs on a second sheet.
// Returns an empty text on success, else the reason (nothing is then left at path or beside it; a
// file already at path stays as it was). progress hears the rows written and may cancel, which
// leaves no file either and returns kFillWriteCancelled. XLSX needs xlsx (without one: the path
// and kNoXlsxWriterMessage).
std::string WriteFillFile(const std::string &path, FillFileFormat format, const FillRowSource &rows,
    const std::vector<FillInputCell> &inputs, WorkProgress *progress = nullptr, FillXlsxWriter xlsx = WriteFillXlsx);
inline constexpr const char *kFillWriteCancelled = "cancelled";
