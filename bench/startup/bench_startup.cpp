// davaro2000 - engineering calculator for process plant design.
// Start-up time of the program, offscreen: process start to the sheet shown (and closed again).
// Settings, ODBC files and the lock live in a temporary folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

void BM_StartupToSheetShown(benchmark::State &state)
{
    char folder[] = "/tmp/davaro-startup-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string base(folder);
    // The system's drivers, no system data source, an empty user file.
    std::error_code error;
    std::filesystem::copy_file("/etc/odbcinst.ini", base + "/odbcinst.ini", error);
    std::ofstream(base + "/odbc.ini").close();
    std::ofstream(base + "/user.ini").close();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("HOME", base.c_str(), 1);
    setenv("XDG_CONFIG_HOME", base.c_str(), 1);
    setenv("TMPDIR", base.c_str(), 1);
    setenv("ODBCSYSINI", base.c_str(), 1);
    setenv("ODBCINI", (base + "/user.ini").c_str(), 1);
    char *args[] = { const_cast<char *>(DAVARO_PROBE), nullptr };
    for (auto _ : state) {
        pid_t child = 0;
        if (posix_spawn(&child, DAVARO_PROBE, nullptr, nullptr, args, environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program did not start cleanly");
            break;
        }
    }
    std::filesystem::remove_all(base, error);
}

} // namespace

BENCHMARK(BM_StartupToSheetShown)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
