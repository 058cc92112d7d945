// davaro2000 - engineering calculator for process plant design.
// A gauging table as an XLSX workbook, through libxlsxwriter: the table on its first sheet with
// real numbers in the list's digits and the header frozen, the inputs on the second.
#include "pages/fill/fillexport.h"

#include "core/filewrite.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <map>
#include <string_view>
#include <unistd.h>
#include <vector>
#include <xlsxwriter.h>

namespace {

// The number format that shows a value with the digits of its list text: "0", "0.", "0.000",
// "0.0E+000" (the list's exponent forms have three exponent digits).
std::string NumberFormatOf(std::string_view text)
{
    const std::size_t point = text.find('.');
    const std::size_t e = text.find('e');
    if (point == std::string_view::npos)
        return "0";
    const std::size_t decimals = (e == std::string_view::npos ? text.size() : e) - point - 1;
    std::string format = "0." + std::string(decimals, '0');
    if (e != std::string_view::npos)
        format += "E+000";
    return format;
}

// libxlsxwriter prints its numbers with the C library's "%.16G", which follows LC_NUMERIC: under a
// comma-decimal locale (as a desktop session sets it for the program) the sheet would hold "2,5".
// The calling thread takes the C numeric rules while it writes; other threads are not touched.
class CNumericRules
{
public:
    CNumericRules()
    {
        m_own = duplocale(LC_GLOBAL_LOCALE);
        if (m_own) {
            m_own = newlocale(LC_NUMERIC_MASK, "C", m_own);
            if (m_own)
                m_previous = uselocale(m_own);
        }
    }
    ~CNumericRules()
    {
        if (m_own) {
            uselocale(m_previous);
            freelocale(m_own);
        }
    }
    CNumericRules(const CNumericRules &) = delete;
    CNumericRules &operator=(const CNumericRules &) = delete;

private:
    locale_t m_own = nullptr;
    locale_t m_previous = nullptr;
};

// libxlsxwriter prints its own errors to stderr; the caller gives the one message. They stay on
// when QT_LOGGING_RULES asks for messages, as the program's own do.
class QuietLibrary
{
public:
    QuietLibrary()
    {
        const char *rules = std::getenv("QT_LOGGING_RULES");
        if (rules && *rules)
            return;
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && null >= 0)
            ::dup2(null, STDERR_FILENO);
        if (null >= 0)
            ::close(null);
    }
    ~QuietLibrary()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    QuietLibrary(const QuietLibrary &) = delete;
    QuietLibrary &operator=(const QuietLibrary &) = delete;

private:
    int m_saved = -1;
};

// The library's text for its error, with the system's when a file operation failed (a full disk).
std::string XlsxReason(lxw_error error, int systemError)
{
    if (systemError != 0 && error != LXW_ERROR_MEMORY_MALLOC_FAILED)
        return std::strerror(systemError);
    return lxw_strerror(error);
}

} // namespace

std::string WriteFillXlsx(
    FileWrite &file, const FillRowSource &rows, const std::vector<FillInputCell> &inputs, WorkProgress *progress)
{
    // libxlsxwriter opens the file by its name; its own scratch files go to TMPDIR, not to /tmp.
    const std::string name = file.NameToWrite();
    if (name.empty())
        return file.reason();
    const CNumericRules numbers;
    const QuietLibrary quiet;
    const char *tmpdir = std::getenv("TMPDIR");
    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmpdir && *tmpdir ? const_cast<char *>(tmpdir) : nullptr;
    // The sheet's scratch file gets a buffer of a megabyte instead of stdio's few kilobytes; it must
    // outlive the workbook, which closes that file.
    std::vector<char> scratchBuffer(1 << 20);
    lxw_workbook *book = workbook_new_opt(name.c_str(), &options);
    if (!book)
        return "cannot start the workbook";
    lxw_worksheet *table = workbook_add_worksheet(book, "容积表");
    if (table && table->optimize_tmpfile)
        std::setvbuf(table->optimize_tmpfile, scratchBuffer.data(), _IOFBF, scratchBuffer.size());
    lxw_worksheet *inputSheet = workbook_add_worksheet(book, "输入数据");
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    std::map<std::string, lxw_format *, std::less<>> formats;
    auto formatOf = [&](std::string_view text) {
        std::string key = NumberFormatOf(text);
        auto found = formats.find(key);
        if (found != formats.end())
            return found->second;
        lxw_format *format = workbook_add_format(book);
        format_set_num_format(format, key.c_str());
        return formats.emplace(std::move(key), format).first->second;
    };

    lxw_error error = LXW_NO_ERROR;
    const std::vector<std::string> &titles = FillFileTitles();
    for (std::size_t c = 0; c < titles.size() && !error; ++c)
        error = worksheet_write_string(table, 0, static_cast<lxw_col_t>(c), titles[c].c_str(), bold);
    worksheet_set_column(table, 0, 3, 14, nullptr);
    worksheet_freeze_panes(table, 1, 0);
    char line[FillTable::kMaxRowText + 1];
    bool cancelled = false;
    for (std::int64_t r = 0; r < rows.rows && !error; ++r) {
        // A thousand rows take about five milliseconds.
        if (progress && r % 1024 == 0 && !progress->Advance(r)) {
            cancelled = true;
            break;
        }
        char *const end = rows.write(r, line, '\t');
        *end = '\0';
        char *first = line;
        const auto row = static_cast<lxw_row_t>(r + 1);
        for (lxw_col_t column = 0; column < 4 && !error; ++column) {
            char *last = column < 3 ? std::find(first, end, '\t') : end;
            double value = 0;
            const auto parsed = std::from_chars(first, last, value);
            if (parsed.ptr == last && parsed.ec == std::errc() && std::isfinite(value)) {
                error = worksheet_write_number(
                    table, row, column, value, formatOf(std::string_view(first, last - first)));
            } else {
                *last = '\0'; // the list's text of a value that is not a number ("nan", "inf")
                error = worksheet_write_string(table, row, column, first, nullptr);
            }
            first = last + 1;
        }
    }
    if (cancelled) {
        // The workbook is thrown away: its rows are dropped first, so that closing it (which
        // compresses them) is quick.
        if (table->optimize_tmpfile && std::fflush(table->optimize_tmpfile) == 0
            && ::ftruncate(fileno(table->optimize_tmpfile), 0) == 0)
            std::rewind(table->optimize_tmpfile);
        workbook_close(book);
        return kFillWriteCancelled;
    }
    if (progress)
        progress->Advance(rows.rows);
    // libxlsxwriter does not check its writes into the sheet's scratch file: a full disk there would
    // give a workbook without its rows. All rows but the last are in that file by now.
    if (!error && table->optimize_tmpfile
        && (std::fflush(table->optimize_tmpfile) != 0 || std::ferror(table->optimize_tmpfile))) {
        const std::string reason = std::strerror(errno);
        workbook_close(book);
        return reason;
    }
    worksheet_set_column(inputSheet, 0, 0, 22, nullptr);
    worksheet_set_column(inputSheet, 1, 1, 14, nullptr);
    for (std::size_t i = 0; i < inputs.size() && !error; ++i) {
        const auto row = static_cast<lxw_row_t>(i);
        error = worksheet_write_string(inputSheet, row, 0, inputs[i].label.c_str(), nullptr);
        double value = 0;
        const std::string &text = inputs[i].value;
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
        if (!error && inputs[i].number && parsed.ptr == text.data() + text.size() && parsed.ec == std::errc())
            error = worksheet_write_number(inputSheet, row, 1, value, nullptr);
        else if (!error)
            error = worksheet_write_string(inputSheet, row, 1, text.c_str(), nullptr);
    }
    errno = 0;
    const lxw_error closed = workbook_close(book);
    const int closeError = errno;
    if (error)
        return XlsxReason(error, 0);
    if (closed)
        return XlsxReason(closed, closeError);
    return std::string();
}
