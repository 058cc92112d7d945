// davaro2000 - engineering calculator for process plant design.
// davaro-calc run as scripts run it: output to a full disk, many commands at once beside the running
// program and its data source, no UTF-8 locale (cron, env -i).
#include "data/datasource.h"
#include "platform/singleinstance.h"
#include "tests/common/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

struct Run
{
    int status = -1;
    QByteArray out;
    QString err;
};

} // namespace

class TestCalcProcess : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder; // the program's folder: davaro-calc beside its data files
    QString m_program;

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        return environment;
    }

    Run Calc(
        const QStringList &args, const QProcessEnvironment &environment, const QString &outputFile = QString()) const
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        if (!outputFile.isEmpty())
            process.setStandardOutputFile(outputFile);
        process.start(m_program, args);
        Run run;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = process.readAllStandardOutput();
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

private slots:
    void initTestCase()
    {
        InitTestEnvironment();
        const QDir bin(BuildBinFolder());
        const QDir folder(m_folder.path());
        m_program = folder.filePath(QStringLiteral("davaro-calc"));
        for (const char *name : { "davaro-calc", "flange.dat", "ft.lib" })
            QVERIFY(QFile::copy(bin.filePath(QString::fromLatin1(name)), folder.filePath(QString::fromLatin1(name))));
        QVERIFY(QFile::copy(SourceFolder() + QStringLiteral("/tests/pad/fixtures/ring.lib"),
            folder.filePath(QStringLiteral("ring.lib"))));
        QFile::setPermissions(m_program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void init() { FailOnAnyWarning(); }

    void unwritableOutput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reason");
        const QString written = QStringLiteral("the output could not be written");
        QTest::newRow("fill") << QStringList { "fill" } << "the table could not be written";
        QTest::newRow("head") << QStringList { "head", "DN=159", "thickness=8" } << written;
        QTest::newRow("head from ft.lib") << QStringList { "head", "mode=file", "DN=1000", "thickness=8" } << written;
        QTest::newRow("import") << QStringList { "import", "name=x", "file=CSV", "db=DB" } << written;
        QTest::newRow("insertion") << QStringList { "insertion" } << written;
        QTest::newRow("pad") << QStringList { "pad" } << written;
        QTest::newRow("pipe") << QStringList { "pipe" } << written;
        QTest::newRow("reducer") << QStringList { "reducer" } << written;
        QTest::newRow("roof") << QStringList { "roof" } << written;
        QTest::newRow("roof-ribs") << QStringList { "roof-ribs" } << written;
        QTest::newRow("section") << QStringList { "section" } << written;
        QTest::newRow("sphere") << QStringList { "sphere", "D=12300", "belts=5", "N=20", "angles=0,22,38,60" }
                                << written;
        QTest::newRow("stairway") << QStringList { "stairway" } << written;
        QTest::newRow("table") << QStringList { "table", "name=PLPN1_6" } << written;
        QTest::newRow("wall") << QStringList { "wall" } << written;
        QTest::newRow("help") << QStringList { "pipe", "--help" } << written;
        QTest::newRow("tables") << QStringList { "tables" } << written;
        QTest::newRow("version") << QStringList { "--version" } << written;
        QTest::newRow("list of commands") << QStringList { "--help" } << "the output could not be written";
    }
    void unwritableOutput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, reason);
        QTemporaryDir scratch;
        const QString csv = QDir(scratch.path()).filePath(QStringLiteral("x.csv"));
        const QString db = QDir(scratch.path()).filePath(QStringLiteral("copy.dat"));
        {
            QFile file(csv);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("DN\n1\n");
        }
        QVERIFY(QFile::copy(QDir(m_folder.path()).filePath(QStringLiteral("flange.dat")), db));
        args.replaceInStrings(QStringLiteral("=CSV"), QStringLiteral("=") + csv);
        args.replaceInStrings(QStringLiteral("=DB"), QStringLiteral("=") + db);
        // The command works when its output has room.
        const Run good = Calc(args, Environment(), QDir(scratch.path()).filePath(QStringLiteral("out.txt")));
        QCOMPARE(good.status, 0);
        QVERIFY(QFileInfo(QDir(scratch.path()).filePath(QStringLiteral("out.txt"))).size() > 0);
        const Run full = Calc(args, Environment(), QStringLiteral("/dev/full"));
        // import has committed its table when it prints: an output lost then is a warning, exit 0.
        const bool committed = args.first() == QLatin1String("import");
        QCOMPARE(full.status, committed ? 0 : 1);
        if (committed)
            QVERIFY2(full.err.contains(QStringLiteral("the table is in the database")), qPrintable(full.err));
        // One line of its own (table prints the provenance on stderr before it, as always).
        QVERIFY2(full.err.contains(reason) && full.err.endsWith(QLatin1Char('\n'))
                && full.err.count(QStringLiteral("davaro-calc:")) == 1,
            qPrintable(full.err));
    }

    // Commands beside the running program: its data source and the user's other data sources stay,
    // no lookup fails, and the program could start at any moment.
    void parallelCommandsBesideTheProgram()
    {
        {
            QFile ini(qEnvironmentVariable("ODBCINI"));
            QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ini.write("[ODBC Data Sources]\nother=SQLite3\n\n[other]\nDriver=SQLite3\nDatabase=/srv/other.db\n");
        }
        SetDataFolderOverride(m_folder.path());
        QVERIFY(CreateDataSource());
        const auto readIni = []() {
            QFile ini(qEnvironmentVariable("ODBCINI"));
            return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
        };
        const QByteArray iniWithProgram = readIni();
        QVERIFY(iniWithProgram.contains("[other]") && iniWithProgram.contains("[flange]"));

        const QList<QStringList> commands { { "head", "DN=159", "thickness=8" }, { "table", "name=EHB" },
            { "head", "DN=1000", "thickness=10" }, { "table", "name=PLPN1_6" } };
        QList<QByteArray> expected;
        for (const QStringList &args : commands) {
            const Run run = Calc(args, Environment());
            QCOMPARE(run.status, 0);
            expected.append(run.out);
        }
        std::atomic<int> failures { 0 };
        std::atomic<int> runs { 0 };
        std::vector<std::thread> loops;
        const QProcessEnvironment environment = Environment();
        for (int loop = 0; loop < 8; ++loop) {
            loops.emplace_back([&, loop]() {
                for (int i = 0; i < 6; ++i) {
                    const qsizetype k = (loop + i) % commands.size();
                    const Run run = Calc(commands[k], environment);
                    ++runs;
                    if (run.status != 0 || run.out != expected[k])
                        ++failures;
                }
            });
        }
        // The program starting again meanwhile: nothing of davaro-calc holds its mark.
        int refusedStarts = 0;
        while (runs < 8 * 6) {
            SingleInstance start;
            if (!start.TryAcquire())
                ++refusedStarts;
            QTest::qWait(5);
        }
        for (std::thread &loop : loops)
            loop.join();
        QCOMPARE(failures.load(), 0);
        QCOMPARE(refusedStarts, 0);
        QCOMPARE(readIni(), iniWithProgram);
        QVERIFY(DataSourceExists());
        QVERIFY(RemoveDataSource());
        const QByteArray after = readIni();
        QVERIFY2(after.contains("[other]") && after.contains("Database=/srv/other.db") && !after.contains("[flange]"),
            after.constData());
        SetDataFolderOverride(BuildBinFolder());
    }

    // Text from the database does not depend on the user's locale.
    void withoutUtf8Locale_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("LC_ALL=C") << "C";
        QTest::newRow("env -i with HOME, TMPDIR, ODBCINI only") << "bare";
    }
    void withoutUtf8Locale()
    {
        QFETCH(QString, kind);
        QTemporaryDir home;
        QProcessEnvironment environment;
        if (kind == QStringLiteral("C")) {
            environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        }
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("TMPDIR"), home.path());
        environment.insert(QStringLiteral("ODBCINI"), QDir(home.path()).filePath(QStringLiteral("odbc.ini")));
        const QList<QStringList> commands { { "head", "DN=159", "thickness=8" }, { "head", "DN=1000", "thickness=10" },
            { "table", "name=EHB" } };
        for (const QStringList &args : commands) {
            const Run reference = Calc(args, Environment());
            QCOMPARE(reference.status, 0);
            const Run run = Calc(args, environment);
            QCOMPARE(run.status, 0);
            QCOMPARE(QString::fromUtf8(run.out), QString::fromUtf8(reference.out));
            QCOMPARE(run.err, reference.err);
        }
        const Run table = Calc({ QStringLiteral("table"), QStringLiteral("name=EHB") }, environment);
        QVERIFY(QString::fromUtf8(table.out).startsWith(QStringLiteral("DN\t厚度\t")));
        QVERIFY2(table.err.contains(QStringLiteral("\n来源：")), qPrintable(table.err));
        const Run head
            = Calc({ QStringLiteral("head"), QStringLiteral("DN=159"), QStringLiteral("thickness=8") }, environment);
        QVERIFY(QString::fromUtf8(head.out).startsWith(QStringLiteral("label=总高度H:\ndepth=")));
    }

    // The sheet and XLSX writers come from a module loaded on first use: without it those files are
    // one clear line and exit 1, with nothing written, and every other command runs as before.
    void writersWithoutTheirModule_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        QTest::newRow("sheet") << QStringList { "pipe", "pdf=FILE" } << "p.pdf";
        QTest::newRow("job's sheets") << QStringList { "job", "JOB", "pdf=FILE" } << "j.pdf";
        QTest::newRow("workbook") << QStringList { "fill", "out=FILE" } << "f.xlsx";
        QTest::newRow("CSV needs no module") << QStringList { "fill", "out=FILE" } << "f.csv";
    }
    void writersWithoutTheirModule()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        QTemporaryDir work;
        const QDir dir(work.path());
        const QString job = dir.filePath(QStringLiteral("j.davaro"));
        QCOMPARE(Calc({ QStringLiteral("job"), QStringLiteral("init"), job }, Environment()).status, 0);
        const QString target = dir.filePath(file);
        for (QString &arg : args)
            arg.replace(QStringLiteral("FILE"), target).replace(QStringLiteral("JOB"), job);
        QProcessEnvironment without = Environment();
        without.remove(QStringLiteral("DAVARO_MODULE_DIR"));
        const Run missing = Calc(args, without);
        if (file.endsWith(QStringLiteral(".csv"))) {
            QCOMPARE(missing.err, QString());
            QCOMPARE(missing.status, 0);
            QVERIFY(QFileInfo(target).size() > 0);
            return;
        }
        QCOMPARE(missing.status, 1);
        QCOMPARE(missing.out, QByteArray());
        QVERIFY2(missing.err.startsWith(QStringLiteral("davaro-calc: the sheet and XLSX writer could not be loaded ("))
                && missing.err.endsWith(QStringLiteral("); reinstall davaro2000 to write PDF or XLSX files\n"))
                && missing.err.count(QLatin1Char('\n')) == 1,
            qPrintable(missing.err));
        QVERIFY(!QFileInfo::exists(target));
        // The module of the build tree, named as the install layout would place it.
        // (A job of defaults has pages whose sheets say what they lack.)
        const Run present = Calc(args, Environment());
        QVERIFY2(!present.err.contains(QStringLiteral("could not be loaded")), qPrintable(present.err));
        QVERIFY(QFileInfo(target).size() > 0);
    }
};

QTEST_GUILESS_MAIN(TestCalcProcess)
#include "test_calcprocess.moc"
