// davaro2000 - engineering calculator for process plant design.
#include "core/filewrite.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A file is handed to the disk in pieces of this size while it is being written: the page cache
// would otherwise hold all of it until the closing fsync, which then waits for every byte at once.
// An old file at least this large has its cache dropped beside the writing. Smaller files never
// start a thread.
constexpr std::uint64_t kWritebackPiece = std::uint64_t { 16 } << 20;

std::string FolderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool WriteAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Devices and FIFOs often cannot be synced; that is no failure of the write.
bool SyncDirect(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP || errno == EBADF;
}

} // namespace

// The threads beside a large write. One starts the disk's writing of every piece written so far
// (sync_file_range only starts it: the closing fsync still waits for all of it and reports any
// failure). One drops the cached pages of the file being replaced: the rename takes its last name
// and would otherwise free all of its cache while the caller waits. The file on the disk is not
// touched, so a failed write still leaves it as it was.
struct FileWrite::Background
{
    std::mutex lock;
    std::condition_variable wake;
    std::uint64_t handed = 0; // bytes [0, handed) may be started
    bool stop = false;
    std::thread writeback;
    std::thread dropOld;

    void StartWriteback(int fd)
    {
        writeback = std::thread([this, fd] {
            std::uint64_t started = 0;
            std::unique_lock<std::mutex> hold(lock);
            for (;;) {
                wake.wait(hold, [&] { return stop || handed > started; });
                if (stop)
                    return;
                const std::uint64_t end = handed;
                hold.unlock();
                ::sync_file_range(
                    fd, static_cast<off_t>(started), static_cast<off_t>(end - started), SYNC_FILE_RANGE_WRITE);
                hold.lock();
                started = end;
            }
        });
    }

    void Stop()
    {
        {
            const std::lock_guard<std::mutex> hold(lock);
            stop = true;
        }
        wake.notify_one();
        if (writeback.joinable())
            writeback.join();
        if (dropOld.joinable())
            dropOld.join();
    }
};

FileWrite::FileWrite(const std::string &path)
    : m_path(path)
{
    if (path.empty()) {
        Fail(ENOENT);
        return;
    }
    if (!FollowLinks(path, m_target)) {
        Fail(errno);
        return;
    }
    struct stat st;
    const bool exists = ::stat(m_target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        Fail(EISDIR);
        return;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        // Without a reader a FIFO refuses at once (ENXIO) instead of holding the writer.
        m_direct = true;
        m_fd = ::open(m_target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (m_fd < 0) {
            Fail(errno);
            return;
        }
        const int flags = ::fcntl(m_fd, F_GETFL);
        if (flags >= 0)
            ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK);
        return;
    }
    if (std::string reason; exists && !MayReplace(m_target, &reason)) {
        Fail(reason);
        return;
    }
    static std::atomic<unsigned> counter { 0 };
    const std::string folder = FolderOf(m_target);
    const std::string name = m_target.substr(folder.size());
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temp = folder + "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".part";
        // On the list before the file is made: a signal the moment it is there still removes it.
        RemoveOnSignal(m_temp);
        // 0666 less the umask, as a new file written in place would have.
        m_fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0) {
            const int error = errno;
            KeepOnSignal(m_temp);
            errno = error;
            if (error != EEXIST)
                break;
        }
    }
    if (m_fd < 0) {
        const int error = errno;
        m_temp.clear();
        Fail(error);
        return;
    }
    if (exists)
        ::fchmod(m_fd, st.st_mode & 07777);
    // Only a file with no other name is freed by the rename.
    if (exists && st.st_nlink == 1 && static_cast<std::uint64_t>(st.st_size) >= kWritebackPiece) {
        const int old = ::open(m_target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (old >= 0) {
            try {
                m_background = std::make_unique<Background>();
                m_background->dropOld = std::thread([old] {
                    ::posix_fadvise(old, 0, 0, POSIX_FADV_DONTNEED);
                    ::close(old);
                });
            } catch (const std::system_error &) {
                ::close(old);
            }
        }
    }
}

FileWrite::~FileWrite()
{
    if (!m_done)
        Discard();
    StopBackground();
}

void FileWrite::StopBackground()
{
    if (m_background)
        m_background->Stop();
}

void FileWrite::Discard()
{
    StopBackground();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        KeepOnSignal(m_temp);
    }
    m_temp.clear();
    m_named.clear();
}

bool FileWrite::Fail(int error)
{
    return Fail(std::string(std::strerror(error)));
}

bool FileWrite::Fail(const std::string &reason)
{
    if (m_reason.empty())
        m_reason = reason;
    return false;
}

bool FileWrite::Write(const void *data, std::size_t size)
{
    if (!m_reason.empty())
        return false;
    if (m_fd < 0 || !m_named.empty())
        return Fail(EBADF);
    if (!WriteAll(m_fd, static_cast<const char *>(data), size))
        return Fail(errno);
    const std::uint64_t before = m_written;
    m_written += size;
    if (!m_direct && m_written / kWritebackPiece != before / kWritebackPiece) {
        try {
            if (!m_background)
                m_background = std::make_unique<Background>();
            if (!m_background->writeback.joinable() && !m_background->stop)
                m_background->StartWriteback(m_fd);
            {
                const std::lock_guard<std::mutex> hold(m_background->lock);
                m_background->handed = m_written / kWritebackPiece * kWritebackPiece;
            }
            m_background->wake.notify_one();
        } catch (const std::system_error &) {
            // Without the thread the closing fsync writes it all.
        }
    }
    return true;
}

std::string FileWrite::NameToWrite()
{
    if (!m_reason.empty() || m_fd < 0)
        return std::string();
    if (!m_named.empty())
        return m_named;
    if (!m_direct) {
        StopBackground();
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0) {
            Fail(errno);
            return std::string();
        }
        m_named = m_temp;
        return m_named;
    }
    // A device cannot be opened and rewound by a writer of its own: it writes a scratch file, which
    // Commit() copies into the device.
    const char *tmpdir = std::getenv("TMPDIR");
    std::string scratch = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/davaro-XXXXXX";
    std::vector<char> name(scratch.begin(), scratch.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        Fail(errno);
        return std::string();
    }
    ::close(fd);
    m_temp = name.data();
    RemoveOnSignal(m_temp);
    m_named = m_temp;
    return m_named;
}

bool FileWrite::Commit()
{
    if (m_done)
        return true;
    if (!m_reason.empty() || (m_fd < 0 && m_named.empty())) {
        Discard();
        return Fail(EBADF);
    }
    StopBackground();
    if (m_direct) {
        if (!m_named.empty()) {
            const int in = ::open(m_named.c_str(), O_RDONLY | O_CLOEXEC);
            if (in < 0) {
                Fail(errno);
                Discard();
                return false;
            }
            std::vector<char> buffer(1 << 16);
            for (;;) {
                const ssize_t n = ::read(in, buffer.data(), buffer.size());
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 || (n > 0 && !WriteAll(m_fd, buffer.data(), static_cast<std::size_t>(n)))) {
                    Fail(errno);
                    break;
                }
                if (n == 0)
                    break;
            }
            ::close(in);
        }
        if (m_reason.empty() && !SyncDirect(m_fd))
            Fail(errno);
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            Fail(errno);
        Discard();
        m_done = m_reason.empty();
        return m_done;
    }
    int fd = m_fd;
    m_fd = -1;
    if (fd < 0) {
        fd = ::open(m_temp.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            Fail(errno);
            Discard();
            return false;
        }
    }
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        Fail(!synced ? syncError : errno);
        Discard();
        return false;
    }
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        Fail(errno);
        Discard();
        return false;
    }
    KeepOnSignal(m_temp);
    m_temp.clear();
    m_named.clear();
    m_done = true;
    // The rename itself reaches the disk with the folder: until then the new file may be lost.
    const std::string folder = FolderOf(m_target);
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        const bool folderSynced = ::fsync(dir) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP;
        const int folderError = errno;
        ::close(dir);
        if (!folderSynced)
            return Fail(folderError);
    }
    return true;
}

bool FollowLinks(const std::string &path, std::string &target)
{
    target = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        // A link to a device, a FIFO or a pipe (/dev/stdout names "pipe:[…]", no path) is written
        // through as it stands.
        struct stat reached;
        if (::stat(target.c_str(), &reached) == 0 && !S_ISREG(reached.st_mode) && !S_ISDIR(reached.st_mode))
            return true;
        std::vector<char> text(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(target.c_str(), text.data(), text.size());
        if (n < 0)
            return false;
        if (static_cast<std::size_t>(n) >= text.size()) {
            errno = ENAMETOOLONG;
            return false;
        }
        const std::string link(text.data(), static_cast<std::size_t>(n));
        target = link.front() == '/' ? link : FolderOf(target) + link;
    }
    errno = ELOOP;
    return false;
}

bool MayReplace(const std::string &target, std::string *reason)
{
    struct stat st;
    if (::stat(target.c_str(), &st) != 0 || ::access(target.c_str(), W_OK) == 0)
        return true;
    if (reason)
        *reason = std::strerror(errno);
    return false;
}

namespace {

// Fixed slots, so that the handler reads them without taking a lock or touching the heap.
struct CleanupSlot
{
    std::atomic<int> state { 0 }; // 0 free, 1 being changed, 2 a path to remove
    char path[4096];
};

} // namespace

struct SignalCleanupList
{
    CleanupSlot slots[32];
};

namespace {

SignalCleanupList g_ownCleanup;
// This copy's list, or the program's where this copy is a module's (ShareSignalCleanupList).
std::atomic<SignalCleanupList *> g_cleanup { &g_ownCleanup };

void EndOnSignal(int signal)
{
    EndRemovingFiles(128 + signal);
}

} // namespace

void EndRemovingFiles(int status)
{
    for (CleanupSlot &slot : g_cleanup.load()->slots) {
        if (slot.state.load() == 2)
            ::unlink(slot.path);
    }
    ::_exit(status);
}

void RemoveOnSignal(const std::string &path)
{
    if (path.empty() || path.size() >= sizeof CleanupSlot::path)
        return;
    for (CleanupSlot &slot : g_cleanup.load()->slots) {
        int expected = 0;
        if (slot.state.compare_exchange_strong(expected, 1)) {
            std::memcpy(slot.path, path.c_str(), path.size() + 1);
            slot.state.store(2);
            return;
        }
    }
}

void KeepOnSignal(const std::string &path)
{
    // Only the one who named a path takes it back, so a slot's path is stable while it is in use.
    for (CleanupSlot &slot : g_cleanup.load()->slots) {
        int expected = 2;
        if (slot.state.load() == 2 && path == slot.path && slot.state.compare_exchange_strong(expected, 0))
            return;
    }
}

SignalCleanupList *SignalCleanupListOfProcess()
{
    return g_cleanup.load();
}

void ShareSignalCleanupList(SignalCleanupList *list)
{
    if (list)
        g_cleanup.store(list);
}

void EndCleanlyOnSignals()
{
    struct sigaction action
    {
    };
    action.sa_handler = EndOnSignal;
    sigfillset(&action.sa_mask);
    for (const int signal : { SIGTERM, SIGINT, SIGHUP })
        ::sigaction(signal, &action, nullptr);
}

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

int OpenRegularFile(const std::string &path, std::string *reason)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (reason)
            *reason = std::strerror(errno);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        if (reason)
            *reason = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        if (reason)
            *reason = S_ISDIR(st.st_mode) ? std::string(std::strerror(EISDIR)) : std::string("not a regular file");
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool ReadRegularFile(const std::string &path, std::size_t maxBytes, std::string &bytes, std::string *reason)
{
    const int fd = OpenRegularFile(path, reason);
    if (fd < 0)
        return false;
    bytes.clear();
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (reason)
                *reason = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            if (reason)
                *reason = "larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}
