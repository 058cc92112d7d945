// davaro2000 - engineering calculator for process plant design.
// davaro-calc insertion and pad.
#include "cli/command.h"
#include "data/datasource.h"
#include "tests/common/runcli.h"
#include "tests/common/testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sstream>
#include <sys/stat.h>

// Runs the insertion and pad commands of davaro-calc and compares status, output and error text
// with each row's expected values. run_data() lists the rows and run() plays one: it points the
// data folder at the fixtures or at a fresh temporary folder, puts a ring.lib of the wrong kind
// there when the row asks for one, then calls RunCli. Where a message holds the temporary path,
// the err column carries a keyword that run() swaps for the real text. The folder override
// outlives a row, so cleanup() puts it back.
class TestPadCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { InitTestEnvironment(); }
    void init() { FailOnAnyWarning(); }
    // run() can leave the override on a temporary folder that is deleted when it returns, even
    // after a failed check, so the reset belongs here and not at the end of run().
    void cleanup() { SetDataFolderOverride(BuildBinFolder()); }

    void run_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("fixture"); // ring.lib present
        // 2 goes with an argument the command refuses, 1 with a ring.lib it cannot use.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        QTest::newRow("insertion defaults") << QStringList { "insertion" } << true << 0 << "depth=0.000000\n"
                                            << "";
        // With R = 500 and r = 109.5 the depth is R - sqrt(R² - r²) = 500 - 487.862429 =
        // 12.137571.
        QTest::newRow("insertion case 0")
            << QStringList { "insertion", "Di=1000", "d=219" } << true << 0 << "depth=12.137571\n"
            << "";
        // Here e - d/2 = 90.5 and e + d/2 = 309.5, and the depth is half of sqrt(500² - 90.5²) -
        // sqrt(500² - 309.5²): (491.7416 - 392.6955) / 2 = 49.523.
        QTest::newRow("insertion case 3")
            << QStringList { "insertion", "case=3", "Di=1000", "d=219", "e=200" } << true << 0 << "depth=49.523028\n"
            << "";
        // case=5 is no error: the status stays 0 and nothing follows the equals sign.
        QTest::newRow("insertion who am I") << QStringList { "insertion", "case=5" } << true << 0 << "depth=\n"
                                            << "";
        QTest::newRow("insertion e not an integer") << QStringList { "insertion", "e=0.5" } << true << 2 << ""
                                                    << "davaro-calc: e: 请键入一个整数。\n";
        QTest::newRow("pad defaults") << QStringList { "pad" } << true << 0
                                      << "diameter=300\nweight= 5.45\ndesignation=dN150x14-D-20R\n"
                                      << "";
        QTest::newRow("pad first row thinnest") << QStringList { "pad", "row=0", "thickness=0" } << true << 0
                                                << "diameter=130\nweight= 0.32\ndesignation=dN 50x4-D-20R\n"
                                                << "";
        QTest::newRow("pad row out of range") << QStringList { "pad", "row=7" } << true << 2 << ""
                                              << "davaro-calc: row: ring.lib 的管口尺寸只有 7 行（0 到 6）\n";
        QTest::newRow("pad thickness out of range") << QStringList { "pad", "thickness=14" } << true << 2 << ""
                                                    << "davaro-calc: thickness: 壁厚序号应在 0 到 13 之间\n";
        QTest::newRow("pad without ring.lib") << QStringList { "pad" } << false << 1 << ""
                                              << "MISSING";
        QTest::newRow("pad ring.lib with its header only") << QStringList { "pad" } << false << 1 << ""
                                                           << "HEADER ONLY";
        // A ring.lib that is there but no file to read says so, not that it is missing.
        QTest::newRow("pad ring.lib a FIFO") << QStringList { "pad" } << false << 1 << ""
                                             << "FIFO";
        QTest::newRow("pad ring.lib a folder") << QStringList { "pad" } << false << 1 << ""
                                               << "FOLDER";
    }

    void run()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, fixture);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir empty;
        SetDataFolderOverride(fixture ? SourceFolder() + QStringLiteral("/tests/pad/fixtures") : empty.path());
        if (err == QStringLiteral("HEADER ONLY")) {
            QFile header(empty.filePath(QStringLiteral("ring.lib")));
            QVERIFY(header.open(QIODevice::WriteOnly));
            header.write("DN  D     4    6    8   10   12   14   16   18   20   22   24   26   28   30  \r\n");
            // Closing flushes the buffered header, which RunCli must find on disk.
            header.close();
            err = QStringLiteral("davaro-calc: pad: ring.lib 中没有管口尺寸（只有表头行）(%1/ring.lib)\n")
                      .arg(empty.path());
        }
        const QString ring = empty.filePath(QStringLiteral("ring.lib"));
        if (err == QStringLiteral("FIFO")) {
            // A blocking open of a FIFO without a writer waits for ever, so a reader that opened
            // it before checking its type would hang here.
            QCOMPARE(::mkfifo(QFile::encodeName(ring).constData(), 0600), 0);
            err = QStringLiteral("davaro-calc: pad: %1: not a regular file\n").arg(ring);
        } else if (err == QStringLiteral("FOLDER")) {
            QVERIFY(QDir().mkdir(ring));
            err = QStringLiteral("davaro-calc: pad: %1: Is a directory\n").arg(ring);
        }
        const CliRun run = RunCli(QString(), args);
        QCOMPARE(run.status, status);
        QCOMPARE(run.out, out);
        if (err == QStringLiteral("MISSING"))
            err = QStringLiteral("davaro-calc: pad: 库文件呢 ? ring.lib ? (%1/ring.lib)\n").arg(empty.path());
        QCOMPARE(run.err, err);
    }
};

QTEST_GUILESS_MAIN(TestPadCli)
#include "test_padcli.moc"
