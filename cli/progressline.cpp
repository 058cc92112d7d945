// davaro2000 - engineering calculator for process plant design.
#include "cli/progressline.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

void WriteToTerminal(const std::string &text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

void RunWithProgressLine(
    std::ostream &err, const char *label, const char *unit, const std::function<void(WorkProgress &)> &work)
{
    if (&err != &std::cerr || !::isatty(STDERR_FILENO)) {
        WorkProgress progress;
        work(progress);
        return;
    }
    err.flush();
    WorkProgress progress;
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work(progress);
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard lock(mutex);
        finished = true;
        ended.notify_one();
    });
    const auto start = std::chrono::steady_clock::now();
    bool drawn = false;
    {
        std::unique_lock lock(mutex);
        while (!ended.wait_for(lock, std::chrono::milliseconds(200), [&] { return finished; })) {
            if (std::chrono::steady_clock::now() - start < std::chrono::seconds(1))
                continue;
            const std::int64_t total = progress.total();
            std::string line = std::string("\r") + label + " " + std::to_string(progress.done());
            if (total > 0)
                line += " / " + std::to_string(total);
            line += std::string(" ") + unit + "\x1b[K";
            WriteToTerminal(line);
            drawn = true;
        }
    }
    worker.join();
    if (drawn)
        WriteToTerminal("\r\x1b[K");
    if (failure)
        std::rethrow_exception(failure);
}
