// davaro2000 - engineering calculator for process plant design.
// The one way a file leaves the program and davaro-calc. A regular file (or a new name) is written
// beside itself, every write checked, synced, then renamed into place; a symbolic link is followed,
// so its target is replaced and the link stays; a target that exists and is not a regular file (a
// device, a FIFO) is written directly and never replaced. A failure leaves the old file byte for byte
// and nothing beside it. A large file is handed to the disk while it is being written, so that the
// closing sync has little left to wait for. Standard C++, POSIX and Linux only, for the UI-free
// writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class FileWrite
{
public:
    // Opens the file to write at path; opened() tells whether that worked, reason() why not.
    explicit FileWrite(const std::string &path);
    // Without Commit() the file beside is removed and the target stays as it was.
    ~FileWrite();
    FileWrite(const FileWrite &) = delete;
    FileWrite &operator=(const FileWrite &) = delete;

    bool opened() const { return m_fd >= 0 || !m_named.empty(); }
    bool Write(const void *data, std::size_t size);
    // For a writer that opens a file by its name (and checks its own writes): closes the descriptor
    // and gives the name to write; Commit() then moves that file into place. Empty on failure.
    std::string NameToWrite();
    // Syncs, closes and puts the file in place; false (with reason()) if any of it failed. When only
    // the folder fails to sync after the rename, the new file stands in place but may not be on the disk.
    bool Commit();

    // The target as given.
    const std::string &path() const { return m_path; }
    // The first failure's text (the system's text for its error), empty while all went well.
    const std::string &reason() const { return m_reason; }
    // "path: reason", the one line a caller shows.
    std::string message() const { return m_path + ": " + m_reason; }
    // The target is a device or a FIFO, written in place.
    bool direct() const { return m_direct; }

private:
    struct Background;

    bool Fail(int error);
    bool Fail(const std::string &reason);
    void Discard();
    void StopBackground();

    std::string m_path;
    std::string m_target; // path with its symbolic links followed
    std::string m_temp; // the file beside, or a scratch file for a direct target written by name
    std::string m_named; // the name handed out by NameToWrite()
    std::string m_reason;
    int m_fd = -1;
    bool m_direct = false;
    bool m_done = false;
    std::uint64_t m_written = 0; // bytes written through Write()
    std::unique_ptr<Background> m_background; // the threads beside a large write
};

// path with every symbolic link of its last component followed (a link to a missing name gives that
// name, where a writer creates the file); false with errno set (ELOOP for a cycle).
bool FollowLinks(const std::string &path, std::string &target);

// A file-size limit then gives writes an error (EFBIG) instead of ending the process: call once at
// the start of a program that writes files.
void IgnoreFileSizeSignal();

// Whether a file that exists at target (its links followed) may be replaced: only when the caller
// could write it in place. A file of another account in a folder the caller can write would
// otherwise change hands. False with reason set to the system's text ("Permission denied"); a
// missing target may be made.
bool MayReplace(const std::string &target, std::string *reason);

// The files a process removes when SIGTERM, SIGINT or SIGHUP ends it: a file being written beside
// its target, a lock it holds. EndCleanlyOnSignals installs the handler, which removes them and
// ends the process with 128 + the signal's number.
void RemoveOnSignal(const std::string &path);
void KeepOnSignal(const std::string &path);
void EndCleanlyOnSignals();
// Removes those files and ends the process with status at once (for a wait that must not go on).
[[noreturn]] void EndRemovingFiles(int status);
// A module loaded into a program holds a copy of this code and its list of its own: given the
// program's list, the files the module writes are removed by the program's handler too.
struct SignalCleanupList;
SignalCleanupList *SignalCleanupListOfProcess();
void ShareSignalCleanupList(SignalCleanupList *list);

// Opens path to read only if it is a regular file, without waiting on a FIFO or a device; returns the
// descriptor, or -1 with reason set ("not a regular file" or the system's text).
int OpenRegularFile(const std::string &path, std::string *reason);
// Reads a whole regular file of at most maxBytes into bytes; false with reason otherwise.
bool ReadRegularFile(const std::string &path, std::size_t maxBytes, std::string &bytes, std::string *reason);
