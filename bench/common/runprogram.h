// davaro2000 - engineering calculator for process plant design.
// One run of a program as a benchmark sees it: wall time, the child's own user and system time and
// peak memory.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

// What one run of a program took: wall time, the child's user and system time, its peak memory.
struct RunFigures
{
    double seconds = 0;
    double userSeconds = 0;
    double systemSeconds = 0;
    double peakMb = 0;
};

// Runs program with those arguments, standard output to /dev/null; false when it fails.
inline bool RunProgram(const std::string &program, const std::vector<std::string> &arguments, RunFigures &figures)
{
    std::vector<char *> args { const_cast<char *>(program.c_str()) };
    for (const std::string &argument : arguments)
        args.push_back(const_cast<char *>(argument.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const bool started = posix_spawnp(&pid, program.c_str(), &actions, nullptr, args.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started)
        return false;
    // The child's own peak: its VmHWM, read while it runs (its rusage peak would count the memory of
    // this process, which it started from).
    const std::string statusFile = "/proc/" + std::to_string(pid) + "/status";
    int status = 0;
    long peakKb = 0;
    rusage usage {};
    for (;;) {
        if (FILE *file = std::fopen(statusFile.c_str(), "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, file)) {
                long kb = 0;
                if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
                    peakKb = std::max(peakKb, kb);
            }
            std::fclose(file);
        }
        if (wait4(pid, &status, WNOHANG, &usage) == pid)
            break;
        usleep(2000);
    }
    figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.userSeconds = static_cast<double>(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6;
    figures.systemSeconds = static_cast<double>(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec / 1e6;
    figures.peakMb = static_cast<double>(peakKb) / 1024;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
