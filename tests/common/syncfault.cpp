// davaro2000 - engineering calculator for process plant design.
// Sync faults for the tests. While DAVARO_SYNC_FAULT is set, fsync and fdatasync fail with EIO: "file"
// for everything but folders, "folder" for folders only (the sync of a rename), "all" for both.
// Linked into a test program (with its symbols exported) it stands in for the C library's in that
// process; built as a library of its own it is preloaded into the programs the test starts.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool Refused(int fd)
{
    const char *which = std::getenv("DAVARO_SYNC_FAULT");
    if (!which || !*which)
        return false;
    if (std::strcmp(which, "all") == 0)
        return true;
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    return std::strcmp(which, S_ISDIR(st.st_mode) ? "folder" : "file") == 0;
}

} // namespace

extern "C" int fsync(int fd)
{
    if (Refused(fd)) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd)
{
    if (Refused(fd)) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fdatasync, fd));
}
