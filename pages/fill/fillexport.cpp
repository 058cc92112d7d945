// davaro2000 - engineering calculator for process plant design.
#include "pages/fill/fillexport.h"

#include "pages/fill/filllevel.h"

#include "core/filewrite.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <locale.h>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <xlsxwriter.h>

namespace {

// Rows per block: a block of typical rows is about 300 KB, formatted in under a millisecond.
constexpr std::int64_t kBlockRows = 8192;
constexpr int kMaxThreads = 16;
// Into a file the one writer's copy into the page cache is the bound (about 2 GB/s here): eight
// formatting threads keep it fed, more only take memory bandwidth from it. Ten million rows into a
// CSV file, medians of ten runs interleaved: 317 ms on 6 threads, 280 on 8, 296 on 10, 322 on 15.
constexpr int kFileThreads = 8;

// A block's text. Grown by hand: a vector's resize would clear every new byte, each block again.
struct BlockText
{
    std::unique_ptr<char[]> data;
    std::size_t capacity = 0;
    std::size_t size = 0;

    void Reserve(std::size_t wanted)
    {
        if (wanted <= capacity)
            return;
        std::unique_ptr<char[]> grown(new char[wanted]);
        std::copy(data.get(), data.get() + size, grown.get());
        data = std::move(grown);
        capacity = wanted;
    }
};

// Formats rows [first, first + count) into text.
void FormatBlock(const FillRowSource &rows, std::int64_t first, std::int64_t count, char separator,
    std::string_view lineEnd, BlockText &text)
{
    const std::size_t room = FillTable::kMaxRowText + lineEnd.size();
    text.size = 0;
    text.Reserve(std::max<std::size_t>(room, static_cast<std::size_t>(count) * 48));
    for (std::int64_t r = first; r < first + count; ++r) {
        if (text.capacity - text.size < room)
            text.Reserve(text.capacity * 2);
        char *end = rows.write(r, text.data.get() + text.size, separator);
        end = std::copy(lineEnd.begin(), lineEnd.end(), end);
        text.size = static_cast<std::size_t>(end - text.data.get());
    }
}

// Blocks are formatted by a team of threads into a ring of slots and handed to the sink by the
// calling thread in block order. Each slot has a lock and a condition of its own, so a hand-off
// wakes only the one thread waiting on that slot (and makes no call into the kernel when nobody
// waits), and a thread that has to wait sleeps once until its slot is handed over, without a spin:
// the block the slot holds, set by the worker that formatted it, and the block that may go into it
// next, set by the writer once it has written the one before.
bool WriteParallel(const FillRowSource &rows, char separator, std::string_view lineEnd, const FillSink &sink,
    int threads, WorkProgress *progress)
{
    const int blocks = static_cast<int>((rows.rows + kBlockRows - 1) / kBlockRows);
    const int slotCount = 2 * threads;
    constexpr int kStop = std::numeric_limits<int>::max();
    struct alignas(64) Slot
    {
        BlockText text;
        std::mutex lock;
        std::condition_variable changed;
        int ready = -1; // the block the text holds
        int free = 0; // the block that may be formatted into it
    };
    std::vector<Slot> slots(static_cast<std::size_t>(slotCount));
    for (int s = 0; s < slotCount; ++s)
        slots[static_cast<std::size_t>(s)].free = s;
    std::atomic<int> next { 0 };

    auto work = [&]() {
        BlockText text;
        for (;;) {
            const int block = next.fetch_add(1, std::memory_order_relaxed);
            if (block >= blocks)
                return;
            // Formatted before the slot is free: the slot is only needed for the hand-over.
            const std::int64_t first = static_cast<std::int64_t>(block) * kBlockRows;
            FormatBlock(rows, first, std::min(kBlockRows, rows.rows - first), separator, lineEnd, text);
            Slot &slot = slots[static_cast<std::size_t>(block % slotCount)];
            {
                std::unique_lock<std::mutex> hold(slot.lock);
                slot.changed.wait(hold, [&] { return slot.free >= block; });
                if (slot.free == kStop)
                    return;
                std::swap(text, slot.text);
                slot.ready = block;
            }
            slot.changed.notify_all();
        }
    };
    std::vector<std::thread> team;
    team.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t)
        team.emplace_back(work);

    bool ok = true;
    for (int block = 0; block < blocks && ok; ++block) {
        Slot &slot = slots[static_cast<std::size_t>(block % slotCount)];
        {
            std::unique_lock<std::mutex> hold(slot.lock);
            slot.changed.wait(hold, [&] { return slot.ready == block; });
        }
        // The slot is the writer's until its free counter moves on.
        ok = sink(slot.text.data.get(), slot.text.size);
        if (ok && progress)
            ok = progress->Advance(std::min(rows.rows, static_cast<std::int64_t>(block + 1) * kBlockRows));
        {
            const std::lock_guard<std::mutex> hold(slot.lock);
            slot.free = ok ? block + slotCount : kStop;
        }
        slot.changed.notify_all();
    }
    if (!ok) {
        // Workers still waiting for a slot give up.
        for (Slot &slot : slots) {
            {
                const std::lock_guard<std::mutex> hold(slot.lock);
                slot.free = kStop;
            }
            slot.changed.notify_all();
        }
        next.store(blocks, std::memory_order_relaxed);
    }
    for (std::thread &thread : team)
        thread.join();
    return ok;
}

std::string NumberText(double value)
{
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string SystemReason()
{
    return std::strerror(errno);
}

std::string WriteCsv(FileWrite &file, const FillRowSource &rows, WorkProgress *progress)
{
    std::string head = "\xEF\xBB\xBF";
    const std::vector<std::string> &titles = FillFileTitles();
    for (std::size_t c = 0; c < titles.size(); ++c)
        head += (c > 0 ? "," : "") + titles[c];
    head += "\r\n";
    if (!file.Write(head.data(), head.size()))
        return file.reason();
    if (!WriteFillRows(
            rows, ',', "\r\n", [&](const char *data, std::size_t size) { return file.Write(data, size); },
            std::min(DefaultFillThreads(), kFileThreads), progress))
        return progress && progress->cancelled() ? std::string(kFillWriteCancelled) : file.reason();
    return std::string();
}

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

std::string WriteXlsx(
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
        const std::string reason = SystemReason();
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

} // namespace

FillRowSource RowsOf(const FillTable &table)
{
    return { table.rowCount(),
        [table](std::int64_t index, char *out, char separator) { return table.WriteRow(index, out, separator); } };
}

FillRowSource RowsOf(const FillVolumeTable &table)
{
    return { table.rowCount(),
        [table](std::int64_t index, char *out, char separator) { return table.WriteRow(index, out, separator); } };
}

int DefaultFillThreads()
{
    // Every core up to the most the hand-over serves: ten million rows to /dev/null took 162 ms on 8
    // of 15 cores and 96 ms on all 15 (bench_fill's BM_WriteFillRowsThreads, quiet machine); a
    // thread more than the cores only waits.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, kMaxThreads);
}

bool WriteFillRows(const FillRowSource &rows, char separator, std::string_view lineEnd, const FillSink &sink,
    int threads, WorkProgress *progress)
{
    if (threads <= 0)
        threads = DefaultFillThreads();
    threads = std::clamp(threads, 1, kMaxThreads);
    if (rows.rows <= kBlockRows || threads == 1) {
        BlockText text;
        for (std::int64_t first = 0; first < rows.rows; first += kBlockRows) {
            FormatBlock(rows, first, std::min(kBlockRows, rows.rows - first), separator, lineEnd, text);
            if (!sink(text.data.get(), text.size))
                return false;
            if (progress && !progress->Advance(std::min(rows.rows, first + kBlockRows)))
                return false;
        }
        return true;
    }
    return WriteParallel(rows, separator, lineEnd, sink, threads, progress);
}

const std::vector<std::string> &FillFileTitles()
{
    static const std::vector<std::string> titles { "液面高度(mm)", "充满系数", "容积(m³)", "液体重量(kg)" };
    return titles;
}

std::vector<FillInputCell> FillInputCells(const FillInput &input, bool byVolume)
{
    const bool horizontal = input.vessel != FillInput::Sphere;
    std::vector<FillInputCell> cells;
    cells.push_back({ "容器类型", horizontal ? "卧式容器" : "球罐", false });
    cells.push_back({ horizontal ? "筒体内径D(mm)" : "罐体内径D(mm)", std::to_string(input.diameterMm) });
    if (horizontal) {
        cells.push_back({ "筒体+直边长度L(mm)", std::to_string(input.lengthMm) });
        cells.push_back({ "封头类型", input.elliptical ? "椭圆形封头" : "圆形封头", false });
    }
    cells.push_back({ "流体密度(kg/m³)", NumberText(input.densityKgPerM3) });
    if (byVolume)
        cells.push_back({ "容积间隔(m³)", NumberText(input.volumeStepM3) });
    else
        cells.push_back({ "液位高度间隔(mm)", std::to_string(input.stepMm) });
    return cells;
}

std::string XlsxRowLimitMessage(std::int64_t rows)
{
    return "表格有 " + std::to_string(rows) + " 行，超过 Excel 工作表所能容纳的 " + std::to_string(kMaxXlsxDataRows)
        + " 行，请加大间隔或导出 CSV。";
}

std::string WriteFillFile(const std::string &path, FillFileFormat format, const FillRowSource &rows,
    const std::vector<FillInputCell> &inputs, WorkProgress *progress)
{
    if (format == FillFileFormat::Xlsx && rows.rows > kMaxXlsxDataRows)
        return XlsxRowLimitMessage(rows.rows);
    FileWrite file(path);
    if (!file.opened())
        return file.message();
    const std::string reason
        = format == FillFileFormat::Csv ? WriteCsv(file, rows, progress) : WriteXlsx(file, rows, inputs, progress);
    if (reason == kFillWriteCancelled)
        return reason;
    if (!reason.empty())
        return path + ": " + reason;
    if (!file.Commit())
        return file.message();
    return std::string();
}
