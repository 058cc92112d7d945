// davaro2000 - engineering calculator for process plant design.
// The progress of long work, shared between the thread that does it and the one that shows it: the
// worker says how far it got and learns whether it is to stop; the other side reads and may cancel.
#pragma once

#include <atomic>
#include <cstdint>

class WorkProgress
{
public:
    void SetTotal(std::int64_t total) { m_total.store(total, std::memory_order_relaxed); }
    // Records done units of the total; false once the work is to stop.
    bool Advance(std::int64_t done)
    {
        m_done.store(done, std::memory_order_relaxed);
        return !cancelled();
    }
    void Cancel() { m_cancel.store(true, std::memory_order_relaxed); }

    std::int64_t total() const { return m_total.load(std::memory_order_relaxed); }
    std::int64_t done() const { return m_done.load(std::memory_order_relaxed); }
    bool cancelled() const { return m_cancel.load(std::memory_order_relaxed); }

private:
    std::atomic<std::int64_t> m_total { 0 };
    std::atomic<std::int64_t> m_done { 0 };
    std::atomic<bool> m_cancel { false };
};
