// davaro2000 - engineering calculator for process plant design.
// Gauging tables into text and files: rows formatted on many threads come out exactly as one thread
// writes them, CSV and XLSX hold exactly the list's rows (the XLSX read back through openpyxl), and a
// failure or a table too long for a worksheet leaves no file behind.
#include "pages/fill/fillexport.h"
#include "pages/fill/filllevel.h"
#include "tests/common/testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <csignal>
#include <sys/resource.h>

class TestFillExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { FailOnAnyWarning(); }

    void threadsWriteWhatOneThreadWrites_data();
    void threadsWriteWhatOneThreadWrites();
    void stopsWhenTheSinkRefuses();
    void csvHoldsTheListRows_data();
    void csvHoldsTheListRows();
    void xlsxHoldsNumbersInTheListDigits_data();
    void xlsxHoldsNumbersInTheListDigits();
    void xlsxRowLimit();
    void failureLeavesNoFile_data();
    void failureLeavesNoFile();
    void cancelLeavesNoFile_data();
    void cancelLeavesNoFile();

private:
    QString m_folder;
    QTemporaryDir m_dir;
};

namespace {

FillInput Input(int vessel, int d, int step, bool elliptical = true)
{
    FillInput input;
    input.vessel = vessel;
    input.diameterMm = d;
    input.stepMm = step;
    input.elliptical = elliptical;
    return input;
}

// The text one thread writes row by row, as davaro-calc always wrote it.
std::string SerialText(const FillRowSource &rows, char separator, const std::string &lineEnd)
{
    std::string text;
    char line[FillTable::kMaxRowText];
    for (std::int64_t r = 0; r < rows.rows; ++r) {
        text.append(line, rows.write(r, line, separator));
        text += lineEnd;
    }
    return text;
}

QStringList ListRows(const FillRowSource &rows, char separator)
{
    QStringList lines;
    char line[FillTable::kMaxRowText];
    for (std::int64_t r = 0; r < rows.rows; ++r)
        lines << QString::fromUtf8(line, rows.write(r, line, separator) - line);
    return lines;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestFillExport::initTestCase()
{
    InitTestEnvironment();
    QVERIFY(m_dir.isValid());
    m_folder = m_dir.path();
}

void TestFillExport::threadsWriteWhatOneThreadWrites_data()
{
    QTest::addColumn<bool>("byVolume");
    QTest::addColumn<FillInput>("input");
    QTest::addColumn<int>("threads");
    // Two million rows across a few hundred blocks: every row, in order, with the same texts.
    QTest::newRow("2e6 rows, 8 threads") << false << Input(0, 2000000, 1) << 8;
    QTest::newRow("2e6 sphere rows, 3 threads") << false << Input(1, 2000000, 1) << 3;
    QTest::newRow("one block short of two") << false << Input(0, 16383, 1) << 4;
    QTest::newRow("fewer rows than a block") << false << FillInput {} << 8;
    QTest::newRow("no rows") << false << Input(0, 5, 10) << 8;
    QTest::newRow("by volume, 20001 rows") << true << Input(0, 2600, 10) << 6;
}

Q_DECLARE_METATYPE(FillInput)

void TestFillExport::threadsWriteWhatOneThreadWrites()
{
    QFETCH(bool, byVolume);
    QFETCH(FillInput, input);
    QFETCH(int, threads);
    const FillRowSource rows
        = byVolume ? RowsOf(FillVolumeTable::Make(input, 0.0025209)) : RowsOf(MakeFillTable(input));
    std::string text;
    int blocks = 0;
    QVERIFY(WriteFillRows(
        rows, '\t', "\n",
        [&](const char *data, std::size_t size) {
            text.append(data, size);
            ++blocks;
            return true;
        },
        threads));
    const std::string expected = SerialText(rows, '\t', "\n");
    if (text != expected) {
        std::size_t at = 0;
        while (at < text.size() && at < expected.size() && text[at] == expected[at])
            ++at;
        QFAIL(qPrintable(QStringLiteral("differs at byte %1 of %2: '%3' against '%4'")
                             .arg(at)
                             .arg(expected.size())
                             .arg(QString::fromStdString(text.substr(at, 40)))
                             .arg(QString::fromStdString(expected.substr(at, 40)))));
    }
}

void TestFillExport::stopsWhenTheSinkRefuses()
{
    const FillRowSource rows = RowsOf(MakeFillTable(Input(0, 1000000, 1)));
    int calls = 0;
    QVERIFY(!WriteFillRows(
        rows, '\t', "\n", [&](const char *, std::size_t) { return ++calls < 3; }, 8));
    QCOMPARE(calls, 3);
}

void TestFillExport::csvHoldsTheListRows_data()
{
    QTest::addColumn<FillInput>("input");
    QTest::addColumn<QString>("firstRow");
    QTest::addColumn<int>("oldBytes"); // a file already at the path
    QTest::newRow("defaults") << FillInput {} << "2600,1.000,50.4206,43865.9" << 0;
    QTest::newRow("sphere") << Input(1, 2600, 10) << "2600,1.0000,9.203,8006.4" << 0;
    QTest::newRow("30000 rows") << Input(0, 30000, 1, false) << "30000,1.000,20237.4,1.76065e+007" << 0;
    // Handed to the disk in pieces while written, over a file whose cache is dropped meanwhile.
    QTest::newRow("a million rows over a large file")
        << Input(0, 1000000, 1) << "1000000,1.000,2.68577e+008,2.33662e+011" << (20 << 20);
}

// UTF-8 with a byte order mark, CRLF line ends, the titles with units, then the list's rows.
void TestFillExport::csvHoldsTheListRows()
{
    QFETCH(FillInput, input);
    QFETCH(int, oldBytes);
    const FillRowSource rows = RowsOf(MakeFillTable(input));
    const QString path = m_folder + QStringLiteral("/table.csv");
    if (oldBytes > 0) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QCOMPARE(old.write(QByteArray(oldBytes, 'o')), qint64(oldBytes));
    }
    QCOMPARE(WriteFillFile(path.toStdString(), FillFileFormat::Csv, rows, FillInputCells(input, false)), std::string());
    const QByteArray bytes = ReadAll(path);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    lines.removeLast();
    QCOMPARE(lines.first(), QStringLiteral("液面高度(mm),充满系数,容积(m³),液体重量(kg)"));
    lines.removeFirst();
    QTEST(lines.first(), "firstRow");
    QCOMPARE(lines, ListRows(rows, ','));
    QVERIFY(QDir(m_folder).entryList({ QStringLiteral(".*") }, QDir::Files | QDir::Hidden).isEmpty());
}

void TestFillExport::xlsxHoldsNumbersInTheListDigits_data()
{
    QTest::addColumn<bool>("byVolume");
    QTest::addColumn<FillInput>("input");
    QTest::addColumn<QByteArray>("locale");
    QTest::newRow("defaults") << false << FillInput {} << QByteArray();
    QTest::newRow("sphere") << false << Input(1, 2600, 10) << QByteArray();
    QTest::newRow("by volume") << true << FillInput {} << QByteArray();
    // A desktop session's comma-decimal numbers must not reach the sheet ("2,5").
    QTest::newRow("comma-decimal locale") << true << FillInput {} << QByteArray("de_DE.UTF-8");
}

// Read back through openpyxl: every data cell is a number equal to the list's text, shown with the
// list's digits; the header row is frozen and the inputs are on the second sheet.
void TestFillExport::xlsxHoldsNumbersInTheListDigits()
{
    QFETCH(bool, byVolume);
    QFETCH(FillInput, input);
    QFETCH(QByteArray, locale);
    input.volumeStepM3 = 2.5;
    const FillRowSource rows
        = byVolume ? RowsOf(FillVolumeTable::Make(input, input.volumeStepM3)) : RowsOf(MakeFillTable(input));
    const QString path = m_folder + QStringLiteral("/table.xlsx");
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!locale.isEmpty() && !std::setlocale(LC_NUMERIC, locale.constData()))
        QSKIP("no comma-decimal locale on this machine");
    const std::string reason
        = WriteFillFile(path.toStdString(), FillFileFormat::Xlsx, rows, FillInputCells(input, byVolume));
    std::setlocale(LC_NUMERIC, before.c_str());
    QCOMPARE(reason, std::string());
    QVERIFY(QDir(m_folder).entryList({ QStringLiteral(".*") }, QDir::Files | QDir::Hidden).isEmpty());

    // One line per cell: type, value, number format. Debian's python3 has openpyxl (not a pyenv one).
    const char *script = R"(
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
print("|".join(book.sheetnames))
table = book.worksheets[0]
print(table.freeze_panes)
for row in table.iter_rows():
    print("\t".join("%s:%r:%s" % (type(c.value).__name__, c.value, c.number_format) for c in row))
print("--")
for row in book.worksheets[1].iter_rows():
    print("\t".join("%s:%s" % (type(c.value).__name__, c.value) for c in row))
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QString::fromUtf8(script), path });
    QVERIFY(python.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(python.readAllStandardError()), QString());
    QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("容积表|输入数据"));
    QCOMPARE(lines.value(1), QStringLiteral("A2"));
    QCOMPARE(lines.value(2),
        QStringLiteral(
            "str:'液面高度(mm)':General\tstr:'充满系数':General\tstr:'容积(m³)':General\tstr:'液体重量(kg)':General"));
    const QStringList listRows = ListRows(rows, '\t');
    QCOMPARE(lines.indexOf(QStringLiteral("--")), 3 + listRows.size());
    for (int r = 0; r < listRows.size(); ++r) {
        const QStringList texts = listRows[r].split(QLatin1Char('\t'));
        const QStringList cells = lines[3 + r].split(QLatin1Char('\t'));
        QCOMPARE(cells.size(), 4);
        for (int c = 0; c < 4; ++c) {
            const QStringList parts = cells[c].split(QLatin1Char(':'));
            QVERIFY2(parts[0] == QLatin1String("int") || parts[0] == QLatin1String("float"), qPrintable(cells[c]));
            QCOMPARE(parts[1].toDouble(), texts[c].toDouble());
            // The format shows the text's digits: as many decimals, the exponent form in capitals.
            const QString text = texts[c];
            const qsizetype point = text.indexOf(QLatin1Char('.'));
            const qsizetype e = text.indexOf(QLatin1Char('e'));
            QString format = point < 0
                ? QStringLiteral("0")
                : QStringLiteral("0.") + QString((e < 0 ? text.size() : e) - point - 1, QLatin1Char('0'));
            if (e >= 0)
                format += QStringLiteral("E+000");
            QCOMPARE(parts[2], format);
        }
    }
    QStringList inputs = lines.mid(lines.indexOf(QStringLiteral("--")) + 1);
    inputs.removeAll(QString());
    const std::vector<FillInputCell> cells = FillInputCells(input, byVolume);
    QCOMPARE(inputs.size(), qsizetype(cells.size()));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const QString label = QString::fromStdString(cells[i].label);
        QVERIFY2(inputs[int(i)].startsWith(QStringLiteral("str:") + label + QStringLiteral("\t")),
            qPrintable(inputs[int(i)]));
        const QString type = inputs[int(i)].section(QLatin1Char('\t'), 1).section(QLatin1Char(':'), 0, 0);
        if (cells[i].number)
            QVERIFY2(type == QLatin1String("int") || type == QLatin1String("float"), qPrintable(inputs[int(i)]));
        else
            QCOMPARE(type, QStringLiteral("str"));
    }
}

// A table one row past the worksheet's limit is refused before anything is written.
void TestFillExport::xlsxRowLimit()
{
    const QString path = m_folder + QStringLiteral("/long.xlsx");
    QFile::remove(path);
    int written = 0;
    const FillRowSource rows { kMaxXlsxDataRows + 1, [&written](std::int64_t, char *out, char) {
                                  ++written;
                                  return out;
                              } };
    const std::string reason = WriteFillFile(path.toStdString(), FillFileFormat::Xlsx, rows, {});
    QCOMPARE(QString::fromStdString(reason),
        QStringLiteral("表格有 1048576 行，超过 Excel 工作表所能容纳的 1048575 行，请加大间隔或导出 CSV。"));
    QCOMPARE(written, 0);
    QVERIFY(!QFile::exists(path));
    QVERIFY(QDir(m_folder).entryList({ QStringLiteral(".long*") }, QDir::Files | QDir::Hidden).isEmpty());
}

void TestFillExport::failureLeavesNoFile_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<qint64>("limit");
    QTest::newRow("csv") << int(FillFileFormat::Csv) << QByteArray("old") << qint64(200000);
    QTest::newRow("xlsx") << int(FillFileFormat::Xlsx) << QByteArray("old") << qint64(200000);
    // Past the first piece handed to the disk early, over a file whose cache is dropped meanwhile.
    QTest::newRow("csv, large, over a large file")
        << int(FillFileFormat::Csv) << QByteArray(17 << 20, 'o') << qint64(20 << 20);
}

// A disk that fills up mid-way (a file size limit stands in for it) and a folder that does not
// exist: a reason, no half-written file, and a file already at the path stays as it was.
void TestFillExport::failureLeavesNoFile()
{
    QFETCH(int, format);
    QFETCH(QByteArray, old);
    QFETCH(qint64, limit);
    const auto kind = static_cast<FillFileFormat>(format);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.out"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
    }
    const FillRowSource rows = RowsOf(MakeFillTable(Input(0, 1000000, 1)));
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before {};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = static_cast<rlim_t>(limit);
    setrlimit(RLIMIT_FSIZE, &small);
    const std::string reason = WriteFillFile(path.toStdString(), kind, rows, FillInputCells(FillInput {}, false));
    setrlimit(RLIMIT_FSIZE, &before);
    QVERIFY(!reason.empty());
    QVERIFY2(QString::fromStdString(reason).startsWith(path + QStringLiteral(": ")), reason.c_str());
    QVERIFY(ReadAll(path) == old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("table.out") });

    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/table.out"));
    const std::string missing = WriteFillFile(nowhere.toStdString(), kind, RowsOf(FillTable()), {});
    QCOMPARE(QString::fromStdString(missing), nowhere + QStringLiteral(": No such file or directory"));
}

void TestFillExport::cancelLeavesNoFile_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("csv") << int(FillFileFormat::Csv);
    QTest::newRow("xlsx") << int(FillFileFormat::Xlsx);
}

// Cancelled from a formatting thread part-way: the writers stop, say so, and leave no file; the
// rows written before are reported.
void TestFillExport::cancelLeavesNoFile()
{
    QFETCH(int, format);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.out"));
    const FillRowSource table = RowsOf(MakeFillTable(Input(0, 1000000, 1)));
    WorkProgress progress;
    const FillRowSource rows { table.rows, [&](std::int64_t index, char *out, char separator) {
                                  if (index == 300000)
                                      progress.Cancel();
                                  return table.write(index, out, separator);
                              } };
    const std::string reason = WriteFillFile(
        path.toStdString(), static_cast<FillFileFormat>(format), rows, FillInputCells(FillInput {}, false), &progress);
    QCOMPARE(reason, std::string(kFillWriteCancelled));
    QVERIFY(progress.done() > 0);
    QVERIFY(progress.done() < table.rows);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QTEST_GUILESS_MAIN(TestFillExport)
#include "test_fillexport.moc"
