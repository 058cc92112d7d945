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
#include <utility>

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

    BlockText() = default;
    // A text moved from is empty.
    BlockText(BlockText &&other) noexcept
        : data(std::move(other.data))
        , capacity(std::exchange(other.capacity, 0))
        , size(std::exchange(other.size, 0))
    {
    }
    BlockText &operator=(BlockText &&other) noexcept
    {
        data = std::move(other.data);
        capacity = std::exchange(other.capacity, 0);
        size = std::exchange(other.size, 0);
        return *this;
    }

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
    // Texts the writer is done with, for the next block a worker formats: as many texts are made as
    // are in use at once (about one a thread), not one for every slot as well, so the run touches
    // and returns little fresh memory.
    std::mutex spareLock;
    std::vector<BlockText> spare;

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
                slot.text = std::move(text);
                slot.ready = block;
            }
            slot.changed.notify_all();
            const std::lock_guard<std::mutex> hold(spareLock);
            if (!spare.empty()) {
                text = std::move(spare.back());
                spare.pop_back();
            }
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
        BlockText done;
        {
            const std::lock_guard<std::mutex> hold(slot.lock);
            done = std::move(slot.text);
            slot.free = ok ? block + slotCount : kStop;
        }
        slot.changed.notify_all();
        const std::lock_guard<std::mutex> hold(spareLock);
        spare.push_back(std::move(done));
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
    const std::vector<FillInputCell> &inputs, WorkProgress *progress, FillXlsxWriter xlsx)
{
    if (format == FillFileFormat::Xlsx && rows.rows > kMaxXlsxDataRows)
        return XlsxRowLimitMessage(rows.rows);
    if (format == FillFileFormat::Xlsx && !xlsx)
        return path + ": " + kNoXlsxWriterMessage;
    FileWrite file(path);
    if (!file.opened())
        return file.message();
    const std::string reason
        = format == FillFileFormat::Csv ? WriteCsv(file, rows, progress) : xlsx(file, rows, inputs, progress);
    if (reason == kFillWriteCancelled)
        return reason;
    if (!reason.empty())
        return path + ": " + reason;
    if (!file.Commit())
        return file.message();
    return std::string();
}
