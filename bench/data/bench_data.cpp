// davaro2000 - engineering calculator for process plant design.
// davaro-calc run as scripts run it, each command a process of its own:
// - head and table lookups from 8 loops at once (lookups per second over all loops);
// - import of a 100 000-row CSV and of an 86 MB one into a copy of flange.dat, with the peak
//   resident memory of the import process.
//
//     bench_data
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

struct Outcome
{
    int status = -1;
    long peakKb = 0;
};

// Runs davaro-calc with its output thrown away; the peak memory from the kernel's account.
Outcome Run(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    std::string program = DAVARO_CALC;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string &arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    Outcome outcome;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        struct rusage usage = {};
        if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status))
            outcome.status = WEXITSTATUS(status);
        outcome.peakKb = usage.ru_maxrss;
    }
    posix_spawn_file_actions_destroy(&actions);
    return outcome;
}

struct Folder
{
    QTemporaryDir dir;
    Folder()
    {
        const QDir d(dir.path());
        d.mkpath(QStringLiteral("config"));
        qputenv("HOME", dir.path().toLocal8Bit());
        qputenv("TMPDIR", dir.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", d.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("ODBCINI", d.filePath(QStringLiteral("odbc.ini")).toLocal8Bit());
    }
    std::string Path(const char *name) const
    {
        return QDir(dir.path()).filePath(QString::fromLatin1(name)).toStdString();
    }
};

Folder &TheFolder()
{
    static Folder folder;
    return folder;
}

void ParallelLookups(benchmark::State &state)
{
    TheFolder();
    const int loops = static_cast<int>(state.range(0));
    constexpr int kPerLoop = 10;
    const std::vector<std::vector<std::string>> commands { { "head", "DN=159", "thickness=8" },
        { "table", "name=PLPN1_6" }, { "head", "DN=1000", "thickness=10" }, { "table", "name=EHB" } };
    std::atomic<int> failures { 0 };
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int loop = 0; loop < loops; ++loop) {
            threads.emplace_back([&, loop]() {
                for (int i = 0; i < kPerLoop; ++i) {
                    if (Run(commands[static_cast<size_t>(loop + i) % commands.size()]).status != 0)
                        ++failures;
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
    }
    state.SetItemsProcessed(state.iterations() * loops * kPerLoop);
    state.counters["failed"] = failures.load();
}
BENCHMARK(ParallelLookups)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// rows: that many rows of a typical flange table's 12 columns; 0: rows of long texts up to 86 MB.
std::string WriteCsv(long rows)
{
    const std::string path = TheFolder().Path(rows > 0 ? "rows.csv" : "large.csv");
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("公称通径DN,钢管外径A,钢管外径B,法兰外径D,螺栓孔中心圆直径K,螺栓孔直径L,螺栓数量n,螺纹Th,法兰厚度C,"
               "法兰内径B1,密封面直径d,备注\n");
    QByteArray line;
    for (long r = 0; rows > 0 ? r < rows : file.size() < 86L * 1024 * 1024; ++r) {
        line = QByteArray::number(10 + r) + ",17.2,14,90,60,14,4,M12,14,18,40,";
        line += rows > 0 ? QByteArray("\"\"") : QByteArray("\"按 EN 1092-1 转录, 与 HG/T 20592 对照; 尺寸 mm\"");
        line += '\n';
        file.write(line);
    }
    return path;
}

void Import(benchmark::State &state)
{
    const long rows = state.range(0);
    const std::string csv = WriteCsv(rows);
    const std::string db = TheFolder().Path("flange.dat");
    long peak = 0;
    int failures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(QString::fromStdString(db));
        QFile::copy(QStringLiteral(DAVARO_DATABASE_FILE), QString::fromStdString(db));
        state.ResumeTiming();
        const Outcome outcome = Run({ "import", "name=BIG", "file=" + csv, "db=" + db });
        failures += outcome.status != 0;
        peak = std::max(peak, outcome.peakKb);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["csv_MB"] = static_cast<double>(QFileInfo(QString::fromStdString(csv)).size()) / (1024.0 * 1024.0);
    state.counters["failed"] = failures;
}
BENCHMARK(Import)->Arg(100000)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
