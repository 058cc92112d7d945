// davaro2000 - engineering calculator for process plant design.
// What a call costs beside its peer, both run in turns in the same benchmark (the order swapped
// every pair, so a load that comes and goes falls on both): each benchmark reports the median time
// of each program and the median of the per-pair ratios ("ratio"; goals in brackets):
//   Version     davaro-calc --version against a Qt Core-only program (<= 1.3)
//   Pipe        davaro-calc pipe on its defaults against the same program (<= 1.3)
//   Table39     davaro-calc table of a 39-row shipped table against the sqlite3 program (<= 2)
//   Table50000  davaro-calc table of a 50 000 x 20 table against the sqlite3 program (<= 1.3; its
//               "peak_MB" <= 30)
//   Import10000 davaro-calc import of a 10 000 x 20 CSV into a new file against sqlite3 .import
//               (<= 1.3)
//   Levels1000  1000 volumes through one davaro-calc fill-level V=- against one Python process
//               solving them (<= 0.2); "loop_ratio" is a shell loop of 1000 calls against it
//   Fill/N      davaro-calc fill D=N step=1 > /dev/null against the limit program (10^6 <= 1.3,
//               10^7 <= 1.15)
//   Window      the program's start to its window shown against an empty 12-tab dialog (<= 1.4),
//               offscreen or on the platform QT_QPA_PLATFORM names; WindowShown the same to the
//               window shown, without the program's end
// Settings, ODBC files and the user's folder live in a temporary folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char **environ;

namespace {

struct Program
{
    std::vector<std::string> argv;
    std::string input = "/dev/null"; // standard input
    std::string removedFirst = {}; // a file removed before each run, outside its time
    bool untilOutput = false; // timed to its first byte on standard output, not to its exit
};

// Seconds from start to the first byte the child writes on fd (the read end of its standard
// output), below zero when it wrote none; the rest of its output is left unread.
double FirstOutput(int fd, std::chrono::steady_clock::time_point start)
{
    char byte = 0;
    const ssize_t got = ::read(fd, &byte, 1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return got == 1 ? seconds : -1;
}

double g_lastPeakMb = 0; // the last run's peak resident memory

// Seconds from start to exit; below zero when the program failed.
double Run(const Program &program)
{
    if (!program.removedFirst.empty())
        ::unlink(program.removedFirst.c_str());
    std::vector<char *> args;
    for (const std::string &arg : program.argv)
        args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, program.input.c_str(), O_RDONLY, 0);
    int output[2] = { -1, -1 };
    if (program.untilOutput && ::pipe2(output, O_CLOEXEC) == 0)
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const bool started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    double shown = -1;
    if (output[1] >= 0) {
        ::close(output[1]);
        if (started)
            shown = FirstOutput(output[0], start);
        ::close(output[0]);
    }
    if (!started)
        return -1;
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    g_lastPeakMb = static_cast<double>(usage.ru_maxrss) / 1024;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (output[0] >= 0)
        seconds = shown;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// The subject and its peer in turns; a third program (optional), run as often as loopCalls says,
// gives loop_ratio against the peer.
void Pair(benchmark::State &state, const Program &subject, const Program &peer, const Program *loop = nullptr,
    int loopCalls = 0)
{
    std::vector<double> subjectTimes, peerTimes, ratios, loopRatios, peaks;
    bool subjectFirst = true;
    for (auto _ : state) {
        double a = 0, b = 0;
        if (subjectFirst) {
            a = Run(subject);
            peaks.push_back(g_lastPeakMb);
            b = Run(peer);
        } else {
            b = Run(peer);
            a = Run(subject);
            peaks.push_back(g_lastPeakMb);
        }
        subjectFirst = !subjectFirst;
        if (a < 0 || b < 0) {
            state.SkipWithError(a < 0 ? "the program failed" : "the peer failed");
            return;
        }
        state.SetIterationTime(a);
        subjectTimes.push_back(a);
        peerTimes.push_back(b);
        ratios.push_back(a / b);
        if (loop) {
            const double one = Run(*loop);
            if (one < 0) {
                state.SkipWithError("the single call failed");
                return;
            }
            loopRatios.push_back(one * loopCalls / b);
        }
    }
    state.counters["ms"] = Median(subjectTimes) * 1e3;
    state.counters["peer_ms"] = Median(peerTimes) * 1e3;
    state.counters["ratio"] = Median(ratios);
    state.counters["peak_MB"] = Median(peaks);
    if (loop)
        state.counters["loop_ratio"] = Median(loopRatios);
}

std::string g_folder;

Program Calc(std::vector<std::string> args)
{
    args.insert(args.begin(), DAVARO_CALC);
    return { args };
}

const Program kQtCore { { DAVARO_QTCORE_MINIMAL } };

void BM_Version(benchmark::State &state)
{
    Pair(state, Calc({ "--version" }), kQtCore);
}

void BM_Pipe(benchmark::State &state)
{
    Pair(state, Calc({ "pipe" }), kQtCore);
}

void BM_Table39(benchmark::State &state)
{
    std::string database = DAVARO_CALC;
    database = database.substr(0, database.rfind('/')) + "/flange.dat";
    Pair(state, Calc({ "table", "name=standard_GB" }),
        { { "sqlite3", "-separator", "\t", database, "SELECT * FROM standard_GB" } });
}

// A folder with davaro-calc beside a database of one 50 000 x 20 table and a 10 000 x 20 CSV, in
// the values standards tables have: numbers with runs of equal ones, a few texts.
std::string LargeFolder()
{
    static const std::string folder = [] {
        const std::string dir = g_folder + "/large";
        std::filesystem::create_directories(dir);
        for (const auto &[name, rows] :
            { std::pair<std::string, int> { "HUGE_TABLE", 50000 }, { "IMPORTED", 10000 } }) {
            FILE *file = std::fopen((dir + '/' + name + ".csv").c_str(), "w");
            if (!file)
                return std::string();
            for (int c = 0; c < 20; ++c)
                std::fprintf(file, c == 0 ? "公称通径DN" : ",尺寸%d", c);
            std::fputc('\n', file);
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < 20; ++c) {
                    if (c > 0)
                        std::fputc(',', file);
                    if (c == 0)
                        std::fprintf(file, "%d", 10 + 5 * r);
                    else if (c % 5 == 4)
                        std::fprintf(file, "M%d", 12 + 4 * (r / 7 % 9));
                    else
                        std::fprintf(file, "%g", (r / (1 + c % 3)) * (c + 2) % 1200 + 0.5 * (c % 2));
                }
                std::fputc('\n', file);
            }
            std::fclose(file);
        }
        const std::string calc = DAVARO_CALC;
        const std::string bin = calc.substr(0, calc.rfind('/'));
        const int built = std::system((std::string(DAVARO_BUILDDB) + ' ' + dir + "/flange.dat " + dir
            + "/HUGE_TABLE.csv && cp " + calc + ' ' + bin + "/ft.lib " + dir + "/")
                                          .c_str());
        return built == 0 ? dir : std::string();
    }();
    return folder;
}

void BM_Table50000(benchmark::State &state)
{
    const std::string dir = LargeFolder();
    if (dir.empty()) {
        state.SkipWithError("no fixture database");
        return;
    }
    Pair(state, { { dir + "/davaro-calc", "table", "name=HUGE_TABLE" } },
        { { "sqlite3", "-separator", "\t", dir + "/flange.dat", "SELECT * FROM HUGE_TABLE" } });
}

void BM_Import10000(benchmark::State &state)
{
    const std::string dir = LargeFolder();
    if (dir.empty()) {
        state.SkipWithError("no fixture CSV");
        return;
    }
    // Each run into a new file: the user's own database, and sqlite3's file.
    const std::string ours = g_folder + "/data/davaro2000/flange.dat", theirs = dir + "/theirs.db";
    const Program subject { { dir + "/davaro-calc", "import", "name=IMPORTED", "file=" + dir + "/IMPORTED.csv" },
        "/dev/null", ours };
    const Program peer { { "sqlite3", theirs, ".import --csv " + dir + "/IMPORTED.csv IMPORTED" }, "/dev/null",
        theirs };
    Pair(state, subject, peer);
}

void BM_Levels1000(benchmark::State &state)
{
    const std::string volumes = g_folder + "/volumes.txt";
    if (FILE *file = std::fopen(volumes.c_str(), "w")) {
        for (int i = 0; i < 1000; ++i)
            std::fprintf(file, "%.4f\n", 50.42 * i / 1000);
        std::fclose(file);
    }
    Program subject = Calc({ "fill-level", "V=-" });
    subject.input = volumes;
    const Program peer { { "python3", DAVARO_LEVEL_PEER }, volumes };
    const Program one = Calc({ "fill-level", "V=25.21" });
    Pair(state, subject, peer, &one, 1000);
}

void BM_Fill(benchmark::State &state)
{
    const std::string diameter = std::to_string(state.range(0));
    Pair(state, Calc({ "fill", "D=" + diameter, "step=1" }), { { DAVARO_FILL_LIMIT, diameter } });
}

void BM_Window(benchmark::State &state)
{
    // Offscreen unless a platform is given (QT_QPA_PLATFORM=xcb with DISPLAY set: a real server).
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Pair(state, { { DAVARO_PROBE } }, { { DAVARO_TABS_PROBE } });
}

// The same two, each timed to its window shown (it says so on standard output), without its end.
void BM_WindowShown(benchmark::State &state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Program subject { { DAVARO_PROBE, "--say-shown" } }, peer { { DAVARO_TABS_PROBE, "--say-shown" } };
    subject.untilOutput = peer.untilOutput = true;
    Pair(state, subject, peer);
}

} // namespace

BENCHMARK(BM_Version)->UseManualTime()->Iterations(41)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pipe)->UseManualTime()->Iterations(41)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Table39)->UseManualTime()->Iterations(41)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Table50000)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import10000)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Levels1000)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill)->Arg(1000000)->Arg(10000000)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Window)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowShown)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    char folder[] = "/tmp/davaro-calls-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    g_folder = folder;
    namespace fs = std::filesystem;
    fs::create_directories(g_folder + "/data");
    fs::create_directories(g_folder + "/config");
    fs::copy_file("/etc/odbcinst.ini", g_folder + "/odbcinst.ini");
    for (const char *empty : { "/odbc.ini", "/user.ini" })
        std::ofstream(g_folder + empty).flush();
    setenv("HOME", g_folder.c_str(), 1);
    setenv("TMPDIR", g_folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_folder + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_folder + "/data").c_str(), 1);
    setenv("ODBCSYSINI", g_folder.c_str(), 1);
    setenv("ODBCINI", (g_folder + "/user.ini").c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
    return 0;
}
