// davaro2000 - engineering calculator for process plant design.
// davaro-calc COMMAND ... pdf=FILE: the sheet holds every input, every result as the page shows it
// and the steps with the numbers put in, each result named once; the data files it read named with
// their source; the gauging table in full over numbered pages; no last page of a line or two; the
// CJK font embedded; a path that cannot be written leaves nothing behind.
#include "cli/command.h"
#include "core/calcsheet.h"
#include "data/datasource.h"
#include "sheet/sheetwriter.h"
#include "tests/common/runcli.h"
#include "tests/common/testenv.h"
#include "tests/sheet/pdftext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// The body of each page of a sheet read with pdftotext -layout: no page head, signature boxes or
// page number.
QList<QStringList> PageBodies(const QString &layout)
{
    static const QRegularExpression pageNumber(QStringLiteral("^第\\s*\\d+\\s*页"));
    QList<QStringList> pages;
    for (const QString &page : layout.split(QLatin1Char('\f'))) {
        QStringList lines;
        for (const QString &line : page.split(QLatin1Char('\n'))) {
            const QString t = line.trimmed();
            if (t.isEmpty() || t.startsWith(QLatin1String("Davaro2000")) || pageNumber.match(t).hasMatch()
                || (t.startsWith(QStringLiteral("设计")) && t.contains(QStringLiteral("校核"))))
                continue;
            lines.append(t);
        }
        if (!lines.isEmpty())
            pages.append(lines);
    }
    return pages;
}

bool IsHeading(const QString &line)
{
    static const QRegularExpression heading(QStringLiteral("^[一二三四五六七八]、"));
    return heading.match(line).hasMatch();
}

// The lines of one section ("计算过程"), in order over its pages.
QStringList Section(const QList<QStringList> &pages, const QString &title)
{
    QStringList lines;
    bool inside = false;
    for (const QStringList &page : pages) {
        for (const QString &line : page) {
            if (IsHeading(line))
                inside = line.contains(title);
            else if (inside)
                lines.append(line);
        }
    }
    return lines;
}

// The result lines of the steps, "name = numbers put in = value unit", lines wrapped on the page
// joined again; each step gives formula and substitution by turns.
QStringList StepResults(const QStringList &section)
{
    static const QRegularExpression title(QStringLiteral("^\\d+\\. "));
    static const QRegularExpression named(QStringLiteral("^[^\\s=]+ = "));
    QList<QStringList> steps;
    bool fresh = false;
    for (const QString &line : section) {
        if (title.match(line).hasMatch()) {
            steps.append(QStringList());
            fresh = true;
        } else if (!steps.isEmpty() && (fresh || named.match(line).hasMatch() || steps.last().isEmpty())) {
            steps.last().append(line);
            fresh = false;
        } else if (!steps.isEmpty()) {
            steps.last().last() += QLatin1Char(' ') + line;
        }
    }
    QStringList results;
    for (const QStringList &step : steps) {
        for (qsizetype i = 1; i < step.size(); i += 2)
            results.append(step[i]);
    }
    return results;
}

// The symbols of the inputs table and their values.
QHash<QString, QString> InputSymbols(const QStringList &inputs)
{
    static const QRegularExpression columns(QStringLiteral("\\s{2,}"));
    QHash<QString, QString> symbols;
    for (const QString &row : inputs.mid(1)) {
        const QStringList fields = row.split(columns);
        if (fields.size() >= 3 && !fields[1].isEmpty() && !fields[1].front().isDigit())
            symbols.insert(fields[1], fields[2]);
    }
    return symbols;
}

int PageCount(const QString &path)
{
    return Poppler(QStringLiteral("pdfinfo"), { path })
        .section(QStringLiteral("Pages:"), 1)
        .section(QLatin1Char('\n'), 0, 0)
        .trimmed()
        .toInt();
}

} // namespace

class TestSheetCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InitTestEnvironment();
        for (const char *program : { "pdftotext", "pdfinfo", "pdffonts" })
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty(), program);
    }
    void init() { FailOnAnyWarning(); }

    void workedExample_data();
    void workedExample();
    void gaugingTableInFull();
    void lastPageNeverALineOrTwo();
    void fontEmbedded();
    void unwritablePath_data();
    void unwritablePath();
    void noSheetWithoutACalculation_data();
    void noSheetWithoutACalculation();

private:
    QTemporaryDir m_dir;
};

void TestSheetCli::workedExample_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("args");
    // Rows of the input table, blanks taken out: name, symbol, value, unit.
    QTest::addColumn<QStringList>("inputs");
    // One step: the formula with the numbers put in, its result and unit.
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("pages");
    // Where the data read came from, blanks taken out ({fixtures}, {bin}: the folders); empty: none.
    QTest::addColumn<QString>("source");

    QTest::newRow("pipe") << "pipe" << QStringList { "D=45", "t=4", "L=1000" }
                          << QStringList { "外径D45mm", "壁厚t4mm", "长度L1000mm" }
                          << "W = (45 − 4)×3.1416×4×1000×7850×10⁻⁹ = 4.04 kg" << 1 << "";
    QTest::newRow("reducer") << "reducer" << QStringList { "D1=300", "D2=200", "Lr=300", "tr=4" }
                             << QStringList { "大头直径D1300mm", "小头直径D2200mm", "长度Lr300mm", "壁厚tr4mm" }
                             << "R2 = 200/2 = 100 mm" << 1 << "";
    QTest::newRow("section") << "section" << QStringList { "kind=1", "index=3", "Ls=2000" }
                             << QStringList { "型钢类别槽钢", "规格[100x48x5.3", "长度Ls2000mm" }
                             << "W = 2000×10/1000 = 20.00 kg" << 1 << "";
    QTest::newRow("wall") << "wall" << QStringList { "p=1.6", "phi=0.85", "sigma=170", "D=1016", "t=8" }
                          << QStringList { "压力p1.6MPa", "焊缝系数φ0.85", "许用应力[σ]170MPa", "外径D1016mm" }
                          << "δ = 1.6×1000/(2×170×0.85 − 1.6) = 5.567 mm" << 1 << "";
    QTest::newRow("insertion") << "insertion" << QStringList { "case=0", "Di=1000", "d=200" }
                               << QStringList { "情况1.接管与筒体", "筒体内径Di1000mm", "接管外径d200mm" }
                               << "h = 500 − √(500² − 100²) = 10.102051 mm" << 1 << "";
    QTest::newRow("pad") << "pad" << QStringList { "row=5", "thickness=5" } << QStringList { "壁厚δ14mm" }
                         << "δ = 4 + 2×5 = 14 mm" << 1
                         << "ring.lib：{fixtures}/ring.lib（用户放在程序数据文件夹中，修改于";
    QTest::newRow("head") << "head" << QStringList { "DN=1000", "thickness=10" }
                          << QStringList { "标准JB/T4746-2002(新)", "直径DN1000mm", "封头厚度δ10mm" } << "" << 1
                          << "标准数据库：flange.dat：{bin}/flange.dat（随程序提供，修改于";
    QTest::newRow("head file") << "head" << QStringList { "mode=file", "DN=1000", "thickness=8" }
                               << QStringList { "标准JB/T4737-95", "直径DN1000mm", "封头厚度δ8mm" } << "" << 1
                               << "ft.lib：{bin}/ft.lib（随程序提供，修改于";
    QTest::newRow("fill sphere") << "fill" << QStringList { "vessel=1", "D=2000", "density=1000", "step=100" }
                                 << QStringList { "容器类型球罐", "罐体内径D2000mm", "流体密度ρ1000kg/m³" }
                                 << "G = V(h)×1000 = 见液位表 kg" << 2 << "";
    // e1 and e2 as the roof page shows them; the steps put in the values they use.
    QTest::newRow("roof") << "roof" << QStringList { "check=1" }
                          << QStringList { "拱顶半径Rn9000mm", "板块数n16", "钢材弹性模量E192000MPa",
                                 "纬向肋与顶板在经向间距a₁1400mm", "经向肋与顶板在纬向间距a₂1620mm",
                                 "经向形心距e21.4mm" }
                          << "θ2 = arcsin(1400/2/9000) = 0.0778564 rad" << 4 << "";
    QTest::newRow("roof-ribs") << "roof-ribs" << QStringList {}
                               << QStringList { "钢板有效厚度te4.5mm", "纬向肋与顶板在经向间距a₁1400mm",
                                      "经向肋与顶板在纬向间距a₂1620mm", "纬向e11.1mm", "经向e20.9mm" }
                               << "e1 = 8×40×(40 + 4.5)/2/(1400×4.5 + 8×40) = 1.1 mm" << 2 << "";
    QTest::newRow("stairway") << "stairway" << QStringList {}
                              << QStringList { "罐壁高度H17016mm", "内侧板升角A45°", "内侧板和外侧板的宽度b1150mm" }
                              << "α = 45×3.141593/180 = 0.785398 rad" << 2 << "";
    QTest::newRow("orange peel") << "sphere" << QStringList { "D=15700", "belts=5", "N=20", "angles=0,22,38,60" }
                                 << QStringList { "罐体直径D15700mm", "每带瓣数N20", "布置对称", "夹角BB0,22,38,60°" }
                                 << "RC₂ = sin(0.3839724778)×15700×sin(3.141593/20) = 920.042 mm" << 3 << "";
    QTest::newRow("orange peel, middle plate")
        << "sphere" << QStringList { "D=15700", "belts=5", "N=20", "angles=10,22,38,60" }
        << QStringList { "夹角BB10,22,38,60°" } << "A1 = 5881.324133×arcsin(2566.75446/5881.324133) = 2656.129 mm" << 3
        << "";
    QTest::newRow("mixed") << "sphere" << QStringList { "scheme=2", "D=12300", "belts=18", "N=16" }
                           << QStringList { "罐体直径D12300mm", "夹角β°18°", "赤道带瓣数N16" }
                           << "x1 = 0.1583844581×2764.648174/0.5095255149 = 859.3824843 mm" << 4 << "";
}

void TestSheetCli::workedExample()
{
    QFETCH(QString, command);
    QFETCH(QStringList, args);
    QFETCH(QStringList, inputs);
    QFETCH(QString, step);
    const QString path = m_dir.filePath(command + QLatin1Char('-') + QTest::currentDataTag() + ".pdf");
    // ring.lib is the users' own file: the pad lookup reads the tests' one.
    const bool pad = command == QLatin1String("pad");
    if (pad)
        SetDataFolderOverride(SourceFolder() + QStringLiteral("/tests/pad/fixtures"));
    const auto restore = qScopeGuard([pad] {
        if (pad)
            SetDataFolderOverride(BuildBinFolder());
    });
    const CliRun plain = RunCli(command, args);
    QCOMPARE(plain.status, 0);
    const CliRun withSheet = RunCli(command, args + QStringList { "pdf=" + path });
    QCOMPARE(withSheet.err, QString());
    QCOMPARE(withSheet.status, 0);
    // pdf= adds the file and changes nothing of what the command prints.
    QCOMPARE(withSheet.out, plain.out);
    const QString text = NoBlanks(PdfText(path));
    QVERIFY2(!text.isEmpty(), qPrintable(path));

    for (const QString &input : inputs)
        QVERIFY2(text.contains(input), qPrintable(input));
    if (!step.isEmpty())
        QVERIFY2(text.contains(NoBlanks(step)), qPrintable(step));
    QFETCH(int, pages);
    QFETCH(QString, source);
    const QString layout = PdfText(path);
    QCOMPARE(PageCount(path), pages);
    if (!source.isEmpty()) {
        source.replace(QStringLiteral("{fixtures}"), SourceFolder() + QStringLiteral("/tests/pad/fixtures"));
        source.replace(QStringLiteral("{bin}"), QFileInfo(BuildBinFolder()).absoluteFilePath());
        QVERIFY2(text.contains(NoBlanks(source)), qPrintable(source));
    }

    // Each result of the steps named once, a name no input has, with its numbers put in and a single
    // value after the last "=".
    const QList<QStringList> bodies = PageBodies(layout);
    const QHash<QString, QString> inputSymbols = InputSymbols(Section(bodies, QStringLiteral("输入数据")));
    QSet<QString> names;
    for (const QString &line : StepResults(Section(bodies, QStringLiteral("计算过程")))) {
        const QStringList parts = line.split(QStringLiteral(" = "));
        QVERIFY2(parts.size() >= 2, qPrintable(line));
        const QString &name = parts.front();
        QVERIFY2(!names.contains(name), qPrintable(line));
        names.insert(name);
        const QString value = parts.back().section(QLatin1Char(' '), 0, 0);
        // A step named as an input works out that input, nothing else.
        QVERIFY2(!inputSymbols.contains(name) || inputSymbols.value(name) == value, qPrintable(line));
        QVERIFY2(!parts.back().contains(QStringLiteral("，")), qPrintable(line));
        // What stands between the name and the value puts numbers into a formula.
        static const QRegularExpression bare(QStringLiteral("^[\\d.]+( \\S+)?$"));
        for (qsizetype i = 1; i + 1 < parts.size(); ++i)
            QVERIFY2(!bare.match(parts[i]).hasMatch(), qPrintable(line));
    }
    QCOMPARE(names.isEmpty(), command == QLatin1String("head"));
    // No number with more digits than a page shows or a step puts in (ten where a later step's result
    // needs them).
    static const QRegularExpression number(QStringLiteral("\\d+\\.\\d+"));
    for (auto it = number.globalMatch(layout); it.hasNext();) {
        QString digits = it.next().captured();
        digits.remove(QLatin1Char('.'));
        while (digits.startsWith(QLatin1Char('0')))
            digits.remove(0, 1);
        QVERIFY2(digits.size() <= 10, qPrintable(digits));
    }
    // roof-ribs prints e1 and e2 in full for roof e1= and e2=; its sheet shows the page's digits.
    if (command == QLatin1String("roof-ribs"))
        return;
    // Every result as the command prints it, which is as the page shows it: the values of the result
    // boxes, the report's lines, the table's rows.
    QStringList lines = plain.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    static const QStringList reports { "roof", "stairway", "sphere", "fill" };
    const bool report = reports.contains(command);
    if (command == QLatin1String("fill"))
        lines.removeFirst(); // the column titles, which the sheet gives with their units
    for (const QString &line : lines) {
        // A result box prints as name=value; the label beside the head's depth box is no result.
        if (!report && line.startsWith(QLatin1String("label=")))
            continue;
        const QString wanted = NoBlanks(report ? line : line.section(QLatin1Char('='), 1));
        if (!wanted.isEmpty())
            QVERIFY2(text.contains(wanted), qPrintable(line));
    }
}

void TestSheetCli::gaugingTableInFull()
{
    // The page's default: D 2600, step 10, 260 rows.
    const QString path = m_dir.filePath(QStringLiteral("gauging.pdf"));
    const CliRun run = RunCli(QStringLiteral("fill"), { "pdf=" + path });
    QCOMPARE(run.status, 0);
    QStringList expected = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    expected.removeFirst();
    QCOMPARE(expected.size(), 260);

    const QString layout = PdfText(path);
    static const QRegularExpression rowPattern(QStringLiteral("^\\s*(\\d+)\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)\\s*$"));
    QStringList rows;
    for (const QString &line : layout.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = rowPattern.match(line);
        if (m.hasMatch())
            rows.append(QStringList { m.captured(1), m.captured(2), m.captured(3), m.captured(4) }.join('\t'));
    }
    // Every row once, in order, nothing else that looks like one.
    QCOMPARE(rows, expected);

    const int pages = PageCount(path);
    QVERIFY(pages > 2);
    static const QRegularExpression numberPattern(QStringLiteral("第(\\d+)页共(\\d+)页"));
    QList<int> numbers;
    for (auto it = numberPattern.globalMatch(NoBlanks(layout)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QCOMPARE(m.captured(2).toInt(), pages);
        numbers.append(m.captured(1).toInt());
    }
    QList<int> wanted;
    for (int n = 1; n <= pages; ++n)
        wanted.append(n);
    QCOMPARE(numbers, wanted);
    // The column titles stand on every page that holds rows.
    const QStringList pageTexts = layout.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    int pagesWithRows = 0;
    for (const QString &page : pageTexts) {
        const QStringList lines = page.split(QLatin1Char('\n'));
        if (std::none_of(lines.begin(), lines.end(), [](const QString &l) { return rowPattern.match(l).hasMatch(); }))
            continue;
        ++pagesWithRows;
        QVERIFY(NoBlanks(page).contains(QStringLiteral("液面高度[mm]充满系数容积[m³]液体重量[kg]")));
    }
    QVERIFY(pagesWithRows >= pages - 1);
}

void TestSheetCli::lastPageNeverALineOrTwo()
{
    // Sheets of 1 to 60 steps and a note: every page break the steps can fall on.
    for (int n = 1; n <= 60; ++n) {
        CalcSheet sheet;
        sheet.page = "测试";
        sheet.title = "分页";
        for (int i = 1; i <= n; ++i)
            sheet.steps.push_back({ "步骤", "x = a + b", "x = 1 + 2", "3", "mm" });
        sheet.notes = { "说明一行。" };
        const QString path = m_dir.filePath(QStringLiteral("pages-%1.pdf").arg(n));
        QString error;
        QVERIFY2(WriteSheetPdf(sheet, SheetHeader(), path, &error), qPrintable(error));
        const QList<QStringList> pages = PageBodies(PdfText(path));
        QVERIFY(!pages.isEmpty());
        QCOMPARE(pages.size(), PageCount(path));
        // Every step once, in order.
        QCOMPARE(StepResults(Section(pages, QStringLiteral("计算过程"))).size(), n);
        if (pages.size() > 1)
            QVERIFY2(
                pages.back().size() >= 3, qPrintable(QStringLiteral("%1 steps: ").arg(n) + pages.back().join('|')));
        // A heading stands with what follows it.
        for (const QStringList &page : pages)
            QVERIFY2(!IsHeading(page.back()), qPrintable(QStringLiteral("%1 steps: ").arg(n) + page.back()));
    }
}

void TestSheetCli::fontEmbedded()
{
    const QString path = m_dir.filePath(QStringLiteral("font.pdf"));
    QCOMPARE(RunCli(QStringLiteral("stairway"), { "pdf=" + path }).status, 0);
    const QStringList lines = Poppler(QStringLiteral("pdffonts"), { path }).split('\n', Qt::SkipEmptyParts);
    QVERIFY(lines.size() > 2);
    bool cjk = false;
    for (const QString &line : lines.mid(2)) {
        // name, type, encoding, then emb sub uni: every font is embedded.
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY2(fields.size() >= 7 && fields.at(fields.size() - 5) == QLatin1String("yes"), qPrintable(line));
        cjk = cjk || line.contains(QStringLiteral("Hei")) || line.contains(QStringLiteral("CJK"));
    }
    QVERIFY2(cjk, qPrintable(lines.join('\n')));
}

void TestSheetCli::unwritablePath_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("folder missing") << "missing/sheet.pdf";
    QTest::newRow("under a file") << "file.txt/sheet.pdf";
    QTest::newRow("a folder") << "folder";
}

void TestSheetCli::unwritablePath()
{
    QFETCH(QString, target);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("file.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const CliRun run = RunCli(QStringLiteral("pipe"), { "pdf=" + dir.filePath(target) });
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(QStringLiteral("davaro-calc: pdf: ")), qPrintable(run.err));
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    QVERIFY(run.err.endsWith(QLatin1Char('\n')));
    // Nothing written beside, nothing left half-written.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    QVERIFY(QDir(dir.filePath(QStringLiteral("folder"))).isEmpty());
}

void TestSheetCli::noSheetWithoutACalculation_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("who am I") << "insertion" << QStringList { "case=5" };
    QTest::newRow("no thickness") << "head" << QStringList { "DN=1000" };
}

void TestSheetCli::noSheetWithoutACalculation()
{
    QFETCH(QString, command);
    QFETCH(QStringList, args);
    const QString path = m_dir.filePath(QStringLiteral("none.pdf"));
    const CliRun run = RunCli(command, args + QStringList { "pdf=" + path });
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestSheetCli)
#include "test_sheetcli.moc"
