// davaro2000 - engineering calculator for process plant design.
// Job files: what a bad file gives, atomic saving, and davaro-calc job against the page commands.
#include "job/jobfile.h"
#include "pages/inputpages.h"
#include "tests/common/calcprocess.h"
#include "tests/common/testenv.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray JobJson(const QByteArray &pages, const QByteArray &format = "1")
{
    return "{\"format\": " + format + ", \"project\": \"P-1\", \"tag\": \"V-101\", \"pages\": " + pages + "}";
}

} // namespace

class TestJobFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_folder = InitTestEnvironment(); }
    void init() { FailOnAnyWarning(); }

    void badFiles_data();
    void badFiles();
    void hugeFileIsRefused();
    void roundTrip();
    void extremeNumbers_data();
    void extremeNumbers();
    void failedSaveKeepsTheOldFile();

    void jobPrintsWhatTheCommandsPrint();
    void jobArguments_data();
    void jobArguments();
    void initWritesTheCommandDefaults();
    void everyOverrideIsTheCommandWithThatInput();
    void sheetsOfTheJobInOneDocument();

private:
    QString m_folder;
};

void TestJobFile::badFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<QString>("kept"); // page.field=value of a value that must survive, or empty

    QTest::newRow("not JSON") << QByteArray("D=2600") << false << "不是作业文件" << QStringList() << "";
    QTest::newRow("cut short") << JobJson("{\"fill\": {\"D\": 26").left(40) << false << "不是作业文件" << QStringList()
                               << "";
    QTest::newRow("array") << QByteArray("[1, 2]") << false << "顶层应为对象" << QStringList() << "";
    QTest::newRow("no format") << QByteArray("{\"pages\": {}}") << false << "format" << QStringList() << "";
    QTest::newRow("newer format") << JobJson("{}", "2") << false << "格式版本 2" << QStringList() << "";
    QTest::newRow("valid") << JobJson("{\"fill\": {\"D\": 3000, \"heads\": \"hemispherical\"}}") << true << ""
                           << QStringList() << "fill.D=3000";
    QTest::newRow("unknown page") << JobJson("{\"boiler\": {\"D\": 1}, \"fill\": {\"D\": 3000}}") << true << ""
                                  << QStringList { "boiler：未知的页" } << "fill.D=3000";
    QTest::newRow("unknown field") << JobJson("{\"fill\": {\"Dx\": 1, \"D\": 3000}}") << true << ""
                                   << QStringList { "fill.Dx：未知的字段" } << "fill.D=3000";
    QTest::newRow("text for a number") << JobJson("{\"fill\": {\"heads\": 5, \"D\": 3000}}") << true << ""
                                       << QStringList { "fill.heads：应为文字" } << "fill.D=3000";
    QTest::newRow("fraction for an integer") << JobJson("{\"fill\": {\"step\": 2.5, \"D\": 3000}}") << true << ""
                                             << QStringList { "fill.step：应为整数" } << "fill.D=3000";
    QTest::newRow("box text kept as typed")
        << JobJson("{\"pipe\": {\"D\": \"4x5\"}}") << true << "" << QStringList() << "pipe.D=4x5";
    QTest::newRow("page not an object") << JobJson("{\"fill\": 1, \"pipe\": {\"L\": 2}}") << true << ""
                                        << QStringList { "fill：应为对象" } << "pipe.L=2";
    QTest::newRow("pages not an object") << JobJson("[]") << true << "" << QStringList { "pages：应为对象" } << "";
}

void TestJobFile::badFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QString, error);
    QFETCH(QStringList, problems);
    QFETCH(QString, kept);
    const JobReadResult result = ParseJob(bytes);
    QCOMPARE(result.ok, ok);
    if (!ok) {
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
        return;
    }
    QCOMPARE(result.problems, problems);
    QCOMPARE(result.job.project, QStringLiteral("P-1"));
    QCOMPARE(result.job.tag, QStringLiteral("V-101"));
    if (!kept.isEmpty()) {
        const QString page = kept.section(QLatin1Char('.'), 0, 0);
        const QString field = kept.section(QLatin1Char('.'), 1).section(QLatin1Char('='), 0, 0);
        const QString value = kept.section(QLatin1Char('='), 1);
        QCOMPARE(JobValueText(result.job.pages.value(page).toObject().value(field)), value);
    }
}

void TestJobFile::hugeFileIsRefused()
{
    const QString path = QDir(m_folder).filePath(QStringLiteral("huge.davaro"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray padding(kJobFileMaxBytes + 1, ' ');
    padding.replace(0, 30, JobJson("{}").left(30));
    file.write(padding);
    file.close();
    const JobReadResult result = ReadJobFile(path);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(QStringLiteral("过大")), qPrintable(result.error));
}

void TestJobFile::roundTrip()
{
    Job job;
    job.project = QStringLiteral("乙烯装置");
    job.tag = QStringLiteral("V-1203");
    job.pages.insert(QStringLiteral("fill"), QJsonObject { { "D", 3200 }, { "density", 998.2 } });
    job.pages.insert(QStringLiteral("flange"), QJsonObject { { "type", QStringLiteral("带颈对焊法兰") } });
    const QString path = QDir(m_folder).filePath(QStringLiteral("round.davaro"));
    QString error;
    QVERIFY2(WriteJobFile(path, job, &error), qPrintable(error));
    const JobReadResult read = ReadJobFile(path);
    QVERIFY2(read.ok, qPrintable(read.error));
    QVERIFY(read.problems.isEmpty());
    QCOMPARE(read.job.project, job.project);
    QCOMPARE(read.job.tag, job.tag);
    QCOMPARE(read.job.pages, job.pages);
    QVERIFY(read.job.date.isValid());
    QVERIFY(read.job.program.startsWith(QStringLiteral("davaro2000 ")));
}

// A page's value that is no finite number of its field (out of range, past an integer's reach) is
// saved as the text it is and read back as that text; the largest and smallest numbers keep their
// value. No value becomes null.
void TestJobFile::extremeNumbers_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number"); // saved as a JSON number, else as its text

    QTest::newRow("beyond the largest") << "pipe"
                                        << "D"
                                        << "1e400" << false;
    QTest::newRow("beyond the largest, negative") << "pipe"
                                                  << "D"
                                                  << "-1e400" << false;
    QTest::newRow("nan") << "pipe"
                         << "D"
                         << "nan" << false;
    QTest::newRow("largest") << "pipe"
                             << "D"
                             << "1.7976931348623157e308" << true;
    QTest::newRow("smallest") << "pipe"
                              << "D"
                              << "4.9e-324" << true;
    QTest::newRow("below the smallest") << "pipe"
                                        << "D"
                                        << "1e-400" << false;
    QTest::newRow("integer past its reach") << "roof"
                                            << "n"
                                            << "99999999999" << false;
    QTest::newRow("integer in exponent form") << "roof"
                                              << "n"
                                              << "1e3" << false;
}

void TestJobFile::extremeNumbers()
{
    QFETCH(QString, page);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, number);
    const JobPageSchema *schema = FindJobPage(page);
    QVERIFY(schema);
    QVERIFY(FindJobField(*schema, field));
    Job job;
    job.pages.insert(page, JobPageFields(*schema, { { field.toStdString(), text.toStdString() } }));
    const QByteArray bytes = SerializeJob(job);
    QVERIFY2(!bytes.contains("null"), bytes.constData());
    const JobReadResult read = ParseJob(bytes);
    QVERIFY2(read.ok, qPrintable(read.error));
    QVERIFY2(read.problems.isEmpty(), qPrintable(read.problems.join(u'|')));
    const QJsonValue saved = read.job.pages.value(page).toObject().value(field);
    QCOMPARE(saved.isDouble(), number);
    const FieldValues back = JobPageValues(read.job.pages.value(page).toObject());
    const auto found = back.find(field.toStdString());
    QVERIFY(found != back.end());
    if (number)
        QCOMPARE(saved.toDouble(), text.toDouble());
    else
        QCOMPARE(QString::fromStdString(found->second), text);
}

void TestJobFile::failedSaveKeepsTheOldFile()
{
    // A full disk, as root too: the file size limit makes the write of the new job fail.
    const QString path = QDir(m_folder).filePath(QStringLiteral("old.davaro"));
    Job job;
    QString error;
    QVERIFY(WriteJobFile(path, job, &error));
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();

    job.project = QString(64 * 1024, QLatin1Char('x'));
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 16 * 1024;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WriteJobFile(path, job, &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), before);
    const QStringList left = QDir(m_folder).entryList({ QStringLiteral("old.davaro*") }, QDir::Files);
    QCOMPARE(left, QStringList { QStringLiteral("old.davaro") });
}

void TestJobFile::jobPrintsWhatTheCommandsPrint()
{
    // Inputs away from every default, the stairway at another rise angle, the sphere's second scheme.
    const QList<QStringList> commands {
        { "pipe", "D=89", "t=4.5", "L=2500" },
        { "reducer", "D1=219", "D2=159", "Lr=140", "tr=6" },
        { "section", "kind=1", "index=3", "Ls=2400" },
        { "wall", "p=1.6", "phi=0.85", "sigma=137", "D=1600", "t=12" },
        { "insertion", "case=2", "Di=1600", "d=219", "e=300" },
        { "fill", "vessel=0", "heads=hemispherical", "D=3200", "L=12000", "density=998.2", "step=200" },
        { "roof", "Rn=12000", "D=10000", "D2=1600", "a=25", "n=20", "t=6", "s=45", "check=1", "E=200000", "te=5",
            "h1=50", "b1=10", "S1=1500", "h2=45", "b2=9", "S2=1700", "e1=1.6", "e2=1.5" },
        { "stairway", "H1=12000", "Ro=3800", "B=800", "R=7600", "h=900", "A=40", "R1=4000", "l=900", "l3=1200",
            "b1=200", "R2=3806" },
        { "sphere", "scheme=1", "D=12300", "belts=5", "N=0", "layout=0", "angles=" },
    };
    QJsonObject pages;
    QByteArray expected;
    for (const QStringList &command : commands) {
        const CalcProcessRun alone = RunCalcProcess(command);
        QCOMPARE(alone.status, 0);
        expected += "== " + command.first().toUtf8() + " ==\n" + alone.out;
        QJsonObject fields;
        for (const QString &assignment : command.mid(1)) {
            const QString name = assignment.section(QLatin1Char('='), 0, 0);
            const QString text = assignment.section(QLatin1Char('='), 1);
            bool number = false;
            const double value = text.toDouble(&number);
            fields.insert(name, number && name != QLatin1String("angles") ? QJsonValue(value) : QJsonValue(text));
        }
        pages.insert(command.first(), fields);
    }
    // Saved in another order than the program runs the pages: the job's own order rules.
    const QString path = QDir(m_folder).filePath(QStringLiteral("vessel.davaro"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(JobJson(QJsonDocument(pages).toJson()));
    file.close();

    const CalcProcessRun job = RunCalcProcess({ QStringLiteral("job"), path });
    QCOMPARE(job.err, QByteArray());
    QCOMPARE(job.status, 0);
    QCOMPARE(job.out, expected);
}

void TestJobFile::jobArguments_data()
{
    QTest::addColumn<QStringList>("args"); // after "job FILE"
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("sameAs"); // the command whose output the job must print, or none
    QTest::addColumn<QString>("err");

    QTest::newRow("one page") << QStringList { "page=pipe" } << 0 << QStringList { "pipe", "D=89", "t=4.5", "L=1000" }
                              << "";
    QTest::newRow("override") << QStringList { "page=pipe", "pipe.L=3000" } << 0
                              << QStringList { "pipe", "D=89", "t=4.5", "L=3000" } << "";
    QTest::newRow("page without a saved input")
        << QStringList { "page=reducer" } << 0 << QStringList { "reducer" } << "";
    QTest::newRow("override not a number")
        << QStringList { "page=pipe", "pipe.L=abc" } << 2 << QStringList() << "L: 请键入一个数。";
    QTest::newRow("override of no page") << QStringList { "boiler.D=3" } << 2 << QStringList() << "unknown input";
    QTest::newRow("override without page") << QStringList { "D=3" } << 2 << QStringList() << "unknown input";
    QTest::newRow("no such page") << QStringList { "page=flange" } << 2 << QStringList() << "no command";
    QTest::newRow("page twice") << QStringList { "page=pipe", "page=fill" } << 2 << QStringList() << "twice";
}

void TestJobFile::jobArguments()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QStringList, sameAs);
    QFETCH(QString, err);
    const QString path = QDir(m_folder).filePath(QStringLiteral("pipe.davaro"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(JobJson("{\"pipe\": {\"D\": 89, \"t\": 4.5, \"row\": 3}, \"flange\": {\"type\": \"x\"}}"));
    file.close();
    const CalcProcessRun job = RunCalcProcess(QStringList { QStringLiteral("job"), path } + args);
    QCOMPARE(job.status, status);
    QVERIFY2(QString::fromUtf8(job.err).contains(err), job.err.constData());
    if (!sameAs.isEmpty())
        QCOMPARE(job.out, RunCalcProcess(sameAs).out);
    else
        QCOMPARE(job.out, QByteArray());
}

void TestJobFile::initWritesTheCommandDefaults()
{
    const QString path = QDir(m_folder).filePath(QStringLiteral("defaults.davaro"));
    QCOMPARE(RunCalcProcess({ QStringLiteral("job"), QStringLiteral("init"), path }).status, 0);
    const JobReadResult read = ReadJobFile(path);
    QVERIFY2(read.ok, qPrintable(read.error));
    QVERIFY(read.problems.isEmpty());
    QCOMPARE(read.job.pages.value(QStringLiteral("fill")).toObject().value(QStringLiteral("D")).toInt(), 2600);
    // Re-run, it prints what the commands print on their defaults.
    const CalcProcessRun job = RunCalcProcess({ QStringLiteral("job"), path, QStringLiteral("page=stairway") });
    QCOMPARE(job.status, 0);
    QCOMPARE(job.out, RunCalcProcess({ QStringLiteral("stairway") }).out);

    const CalcProcessRun missing
        = RunCalcProcess({ QStringLiteral("job"), QDir(m_folder).filePath(QStringLiteral("none.davaro")) });
    QCOMPARE(missing.status, 1);
    QVERIFY(missing.err.contains("none.davaro"));
}

namespace {

// A value of the field other than its default.
QString AwayFromDefault(const FieldInfo &field)
{
    double number = 0;
    int integer = 0;
    switch (field.kind) {
    case FieldKind::Number:
        ParseDouble(field.defaultText, number);
        return QString::fromStdString(FormatShortest(number + 1.5));
    case FieldKind::Integer:
        ParseInt(field.defaultText, integer);
        if (field.ranged)
            return QString::number(integer == field.minimum ? field.minimum + 1 : field.minimum);
        return QString::number(integer + 1);
    case FieldKind::Choice:
        for (const std::string &choice : field.choices) {
            if (choice != field.defaultText)
                return QString::fromStdString(choice);
        }
        break;
    case FieldKind::Text:
        break;
    }
    return QStringLiteral("1");
}

} // namespace

// Walks every command's field table: a job of defaults holds each input, and overriding any of them
// prints what the command prints given that input.
void TestJobFile::everyOverrideIsTheCommandWithThatInput()
{
    const QString path = QDir(m_folder).filePath(QStringLiteral("every.davaro"));
    QCOMPARE(RunCalcProcess({ QStringLiteral("job"), QStringLiteral("init"), path }).status, 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("null"));
    const JobReadResult read = ReadJobFile(path);
    QVERIFY(read.ok && read.problems.isEmpty());
    for (const InputPage &page : InputPages()) {
        if (!page.hasCommand)
            continue;
        const QString command = QLatin1String(page.name);
        const QJsonObject saved = read.job.pages.value(command).toObject();
        for (const FieldInfo &field : page.fields) {
            if (field.pageOnly)
                continue;
            const QString name = QString::fromStdString(field.name);
            QVERIFY2(saved.contains(name), qPrintable(command + '.' + name));
            const QString value = AwayFromDefault(field);
            const CalcProcessRun job = RunCalcProcess({ QStringLiteral("job"), path, QStringLiteral("page=") + command,
                QStringLiteral("%1.%2=%3").arg(command, name, value) });
            const CalcProcessRun alone = RunCalcProcess({ command, name + '=' + value });
            const QString where = QStringLiteral("%1 %2=%3").arg(command, name, value);
            QVERIFY2(job.status == alone.status, qPrintable(where + ": " + job.err));
            QVERIFY2(job.out == alone.out, qPrintable(where));
        }
    }
}

void TestJobFile::sheetsOfTheJobInOneDocument()
{
    const QString path = QDir(m_folder).filePath(QStringLiteral("sheets.davaro"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(JobJson("{\"pipe\": {\"D\": 89, \"t\": 4.5}, \"stairway\": {\"H1\": 9000}}"));
    file.close();
    const QString pdf = QDir(m_folder).filePath(QStringLiteral("sheets.pdf"));
    const CalcProcessRun job = RunCalcProcess({ QStringLiteral("job"), path, QStringLiteral("pdf=") + pdf });
    QCOMPARE(job.status, 0);
    QCOMPARE(job.out, RunCalcProcess({ QStringLiteral("job"), path }).out);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    QVERIFY(text.waitForFinished(30000));
    const QString sheets = QString::fromUtf8(text.readAllStandardOutput());
    // Both pages' sheets, each with the job's project and tag in its header.
    QCOMPARE(sheets.count(QStringLiteral("P-1")), sheets.count(QStringLiteral("V-101")));
    QVERIFY2(sheets.count(QStringLiteral("P-1")) >= 2, qPrintable(sheets.left(400)));
    QVERIFY(sheets.contains(QStringLiteral("9.38")));

    const CalcProcessRun unwritable = RunCalcProcess(
        { QStringLiteral("job"), path, QStringLiteral("pdf=") + m_folder + QStringLiteral("/none/x.pdf") });
    QCOMPARE(unwritable.status, 1);
    QCOMPARE(unwritable.out, QByteArray());
    QVERIFY(unwritable.err.contains("pdf"));
}

QTEST_GUILESS_MAIN(TestJobFile)
#include "test_jobfile.moc"
