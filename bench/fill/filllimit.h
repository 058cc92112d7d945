// davaro2000 - engineering calculator for process plant design.
// The limit writer of the gauging table: its rows formatted on every core in no particular order,
// each thread writing its own blocks to fd. No order kept, no checks: what fill could take at least.
#pragma once

#include "pages/fill/fillcalc.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

inline void WriteLimitRows(const FillTable &table, int fd)
{
    constexpr std::int64_t kBlockRows = 8192;
    std::atomic<std::int64_t> next { 0 };
    std::vector<std::thread> team;
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t) {
        team.emplace_back([&] {
            // Left uninitialised: only the pages a block fills are ever touched.
            const std::unique_ptr<char[]> text(new char[kBlockRows * (FillTable::kMaxRowText + 1)]);
            for (std::int64_t first = next.fetch_add(kBlockRows); first < table.rowCount();
                 first = next.fetch_add(kBlockRows)) {
                char *end = text.get();
                for (std::int64_t r = first; r < std::min(first + kBlockRows, table.rowCount()); ++r) {
                    end = table.WriteRow(r, end, '\t');
                    *end++ = '\n';
                }
                if (::write(fd, text.get(), static_cast<std::size_t>(end - text.get())) < 0)
                    return;
            }
        });
    }
    for (std::thread &thread : team)
        thread.join();
}
