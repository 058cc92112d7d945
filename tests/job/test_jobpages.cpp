// davaro2000 - engineering calculator for process plant design.
// Saved jobs through the real pages offscreen: every input set, saved, opened again in a new sheet;
// the caption and the question before ending with unsaved changes, inside the sheet's own loop.
#include "app/call.h"
#include "app/jobcontroller.h"
#include "core/calcsheetsource.h"
#include "data/datasource.h"
#include "platform/message.h"
#include "platform/propertypage.h"
#include "platform/settings.h"
#include "tests/common/controls.h"
#include "tests/common/testenv.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QWidget *PageOf(CAll &sheet, const char *className)
{
    for (int i = 0; i < sheet.pageCount(); ++i) {
        if (qstrcmp(sheet.page(i)->metaObject()->className(), className) == 0)
            return sheet.page(i);
    }
    return nullptr;
}

// Inputs away from every page's defaults. Choices of the table pages and of the head page's lists
// are taken from the lists themselves (their last entries), once the choice before them is made.
QJsonObject NonDefaultJob()
{
    QJsonObject pages;
    pages.insert("pipe", QJsonObject { { "row", 2 }, { "D", 89 }, { "t", 4.5 }, { "L", 2500 } });
    pages.insert("reducer", QJsonObject { { "D1", 219 }, { "D2", 159 }, { "Lr", 140 }, { "tr", 6 } });
    pages.insert("section", QJsonObject { { "kind", 1 }, { "index", 3 }, { "Ls", 2400 } });
    pages.insert("wall",
        QJsonObject { { "material", 1 }, { "p", 1.6 }, { "phi", 0.85 }, { "sigma", 137 }, { "D", 500 }, { "t", 10 } });
    pages.insert("insertion", QJsonObject { { "case", 2 }, { "Di", 1600 }, { "d", 219 }, { "e", 300 } });
    pages.insert("pad", QJsonObject { { "row", 3 }, { "thickness", 2 } });
    pages.insert("head", QJsonObject { { "mode", "file" } });
    pages.insert("fill",
        QJsonObject { { "vessel", 0 }, { "heads", "hemispherical" }, { "D", 3200 }, { "L", 12000 },
            { "density", 998.2 }, { "step", 200 } });
    pages.insert("roof",
        QJsonObject { { "check", 1 }, { "Rn", 12000 }, { "D", 10000 }, { "D2", 1600 }, { "a", 25 }, { "n", 20 },
            { "t", 6 }, { "s", 45 }, { "E", 200000 }, { "te", 5 }, { "h1", 50 }, { "b1", 10 }, { "S1", 1500 },
            { "h2", 45 }, { "b2", 9 }, { "S2", 1700 }, { "e1", 1.6 }, { "e2", 1.5 } });
    pages.insert("stairway",
        QJsonObject { { "H1", 12000 }, { "Ro", 3800 }, { "B", 800 }, { "R", 7600 }, { "h", 900 }, { "A", 40 },
            { "R1", 4000 }, { "l", 900 }, { "l3", 1200 }, { "b1", 200 }, { "R2", 3806 } });
    pages.insert("sphere",
        QJsonObject {
            { "scheme", 1 }, { "D", 12300 }, { "belts", 5 }, { "N", 8 }, { "layout", 1 }, { "angles", "0,22,38,60" } });
    return pages;
}

void SetField(QJsonObject &pages, const char *page, const char *field, const QJsonValue &value)
{
    QJsonObject fields = pages.value(page).toObject();
    fields.insert(field, value);
    pages.insert(page, fields);
}

template <typename T> QString LastText(CAll &sheet, const char *pageClass, const char *object)
{
    T *control = PageOf(sheet, pageClass)->findChild<T *>(object);
    if constexpr (std::is_same_v<T, QComboBox>)
        return control->count() ? control->itemText(control->count() - 1) : QString();
    else
        return control->count() ? control->item(control->count() - 1)->text() : QString();
}

// Sets the job onto the sheet, choosing each dependent list entry from what the choice before it
// put into the list.
QJsonObject SetEveryInput(CAll &sheet)
{
    QJsonObject pages = NonDefaultJob();
    JobController *jobs = sheet.jobs();
    const struct
    {
        const char *page, *field, *pageClass, *object;
        bool combo;
    } choices[] = {
        { "flange", "type", "CFlange", "comboType", true },
        { "flange", "pressure", "CFlange", "comboPressure", true },
        { "manhole", "name", "CMan", "comboManhole", true },
        { "manhole", "pressure", "CMan", "comboPressure", true },
        { "support", "kind", "CBrase", "comboKind", true },
        { "support", "model", "CBrase", "comboModel", true },
        { "standards", "group", "CStandardDlg", "comboStandard", true },
        { "head", "DN", "CEllipse", "listDiameter", false },
        { "head", "thickness", "CEllipse", "listThickness", false },
    };
    jobs->ApplyPages(pages);
    for (const auto &c : choices) {
        static_cast<PropertyPage *>(PageOf(sheet, c.pageClass))->EnsureInitialized();
        const QString text = c.combo ? LastText<QComboBox>(sheet, c.pageClass, c.object)
                                     : LastText<QListWidget>(sheet, c.pageClass, c.object);
        SetField(pages, c.page, c.field, text);
        jobs->ApplyPages(pages);
    }
    return pages;
}

// NonDefaultJob with results the buttons give alike: no section entry chosen (its weight would
// share the pipe's boxes) and the wall thickness worked out for the pipe block's size.
QJsonObject ResultsJob()
{
    QJsonObject pages = NonDefaultJob();
    QJsonObject section = pages.value("section").toObject();
    section.remove("index");
    pages.insert("section", section);
    SetField(pages, "wall", "D", 89);
    SetField(pages, "wall", "t", 4.5);
    return pages;
}

QString WriteJob(const QString &folder, const char *name, const QJsonObject &pages)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    Job job;
    job.pages = pages;
    QString error;
    return WriteJobFile(path, job, &error) ? path : error;
}

// What a result control shows: a box's or a label's text, a list's cells row by row.
QString Shown(const QWidget *control)
{
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(control))
        return edit->toPlainText();
    if (const auto *box = qobject_cast<const QLineEdit *>(control))
        return box->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    QStringList cells;
    if (const auto *view = qobject_cast<const QTableView *>(control)) {
        const QAbstractItemModel *model = view->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString();
        }
    }
    return cells.join(QLatin1Char('|'));
}

QStringList ShownResults(CAll &sheet, const QString &pageClass, const QStringList &controls)
{
    QStringList shown;
    QWidget *page = PageOf(sheet, qPrintable(pageClass));
    for (const QString &name : controls)
        shown << Shown(page->findChild<QWidget *>(name));
    return shown;
}

QMenu *FunctionsMenu(CAll &sheet)
{
    return sheet.findChild<QMenu *>(QStringLiteral("menuFunctions"));
}

// The recent jobs' entries as the menu shows them, in its order, each "text|enabled".
QStringList RecentEntries(CAll &sheet)
{
    QStringList entries;
    for (const QAction *action : FunctionsMenu(sheet)->actions()) {
        if (action->objectName().startsWith(QLatin1String("actionRecentJob")))
            entries << QStringLiteral("%1|%2").arg(action->text(), action->isEnabled() ? "on" : "grey");
    }
    return entries;
}

} // namespace

class TestJobPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { FailOnAnyWarningButMissingTables(); }

    void everyInputComesBack();
    void badFieldsAreNamedAndTheRestLoaded();
    void endingAsksAboutUnsavedChanges();
    void savingAFreshSheetIsSilent();
    void jobInformationWithoutAFileIsAChange();
    void openedJobShowsResults_data();
    void openedJobShowsResults();
    void refusedInputsShowNoResultAndNoBox();
    void recentJobsInTheMenu();

private:
    QString m_folder;
    QTemporaryDir m_data; // the build's data files and the pad page's fixture ring.lib
};

void TestJobPages::initTestCase()
{
    m_folder = InitTestEnvironment();
    const QDir built(BuildBinFolder());
    for (const QString &name : built.entryList({ QStringLiteral("*.dat"), QStringLiteral("*.lib") }, QDir::Files))
        QVERIFY(QFile::link(built.filePath(name), QDir(m_data.path()).filePath(name)));
    QVERIFY(QFile::copy(SourceFolder() + QStringLiteral("/tests/pad/fixtures/ring.lib"),
        QDir(m_data.path()).filePath(QStringLiteral("ring.lib"))));
    SetDataFolderOverride(m_data.path());
}

void TestJobPages::everyInputComesBack()
{
    const QString path = QDir(m_folder).filePath(QStringLiteral("vessel.davaro"));
    QJsonObject expected;
    {
        MessageCapture messages; // tables the build's database lacks
        CAll sheet;
        QVERIFY(sheet.OnCreate());
        expected = SetEveryInput(sheet);
        // Every input of every page's field table is set.
        for (const JobPageSchema &page : JobSchema()) {
            for (const JobField &field : page.fields) {
                QVERIFY2(
                    expected.value(QLatin1String(page.name)).toObject().contains(QString::fromStdString(field.name)),
                    qPrintable(
                        QStringLiteral("%1.%2").arg(QLatin1String(page.name), QString::fromStdString(field.name))));
            }
        }
        const QStringList problems = sheet.jobs()->ApplyPages(expected);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        const QJsonObject set = sheet.jobs()->CollectPages();
        for (auto page = expected.begin(); page != expected.end(); ++page) {
            const QJsonObject fields = page.value().toObject();
            for (auto field = fields.begin(); field != fields.end(); ++field)
                QCOMPARE(set.value(page.key()).toObject().value(field.key()), field.value());
        }
        sheet.jobs()->job().project = QStringLiteral("乙烯装置");
        sheet.jobs()->job().tag = QStringLiteral("T-2301");
        QVERIFY(sheet.jobs()->SaveAs(path));
        QCOMPARE(sheet.windowTitle(), QStringLiteral("Davaro 2000 - vessel"));
    }
    MessageCapture messages;
    CAll sheet;
    QVERIFY(sheet.OnCreate());
    QVERIFY(sheet.jobs()->Open(path));
    QVERIFY2(!messages.messages().join('\n').contains(QStringLiteral("未能读入")),
        qPrintable(messages.messages().join('\n')));
    QCOMPARE(sheet.jobs()->job().project, QStringLiteral("乙烯装置"));
    QCOMPARE(sheet.jobs()->job().tag, QStringLiteral("T-2301"));
    const QJsonObject reopened = sheet.jobs()->CollectPages();
    for (auto page = expected.begin(); page != expected.end(); ++page) {
        const QJsonObject fields = page.value().toObject();
        for (auto field = fields.begin(); field != fields.end(); ++field) {
            QVERIFY2(reopened.value(page.key()).toObject().value(field.key()) == field.value(),
                qPrintable(QStringLiteral("%1.%2").arg(page.key(), field.key())));
        }
    }
    QVERIFY(!sheet.jobs()->modified());
}

void TestJobPages::badFieldsAreNamedAndTheRestLoaded()
{
    const QString path = QDir(m_folder).filePath(QStringLiteral("bad.davaro"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": 1, "pages": {"stairway": {"H1": 9000, "Hx": 1},
                   "section": {"kind": 9}, "flange": {"type": "无此法兰"}}})");
    file.close();
    MessageCapture messages;
    CAll sheet;
    QVERIFY(sheet.OnCreate());
    QVERIFY(sheet.jobs()->Open(path));
    QCOMPARE(PageOf(sheet, "CPanTi")->findChild<QLineEdit *>("editShellHeight")->text(), QStringLiteral("9000"));
    const QString shown = messages.messages().join('\n');
    for (const char *named : { "stairway.Hx", "section.kind", "flange.type", "bad.davaro" })
        QVERIFY2(shown.contains(QString::fromUtf8(named)), qPrintable(shown));

    QFile notJob(path);
    QVERIFY(notJob.open(QIODevice::WriteOnly));
    notJob.write("not a job");
    notJob.close();
    messages.clear();
    QVERIFY(!sheet.jobs()->Open(path));
    QVERIFY(messages.last().contains(QStringLiteral("bad.davaro")));
    QCOMPARE(PageOf(sheet, "CPanTi")->findChild<QLineEdit *>("editShellHeight")->text(), QStringLiteral("9000"));
}

void TestJobPages::endingAsksAboutUnsavedChanges()
{
    const QString path = QDir(m_folder).filePath(QStringLiteral("ask.davaro"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": 1, "pages": {"stairway": {"H1": 9000}}})");
    file.close();

    MessageCapture messages;
    CAll sheet;
    sheet.OpenJobAtStart(path);
    QList<JobController::Answer> answers { JobController::Answer::Cancel, JobController::Answer::Save };
    QStringList asked;
    sheet.jobs()->askSaveChanges = [&](const QString &name) -> JobController::Answer {
        asked << name;
        return answers.takeFirst();
    };
    QString captionOpened, captionChanged;
    bool stillShownAfterCancel = false;
    // The job opens in the loop's first turn; this runs in its second.
    QTimer::singleShot(0, &sheet, [&]() {
        QTimer::singleShot(0, &sheet, [&]() {
            captionOpened = sheet.windowTitle();
            TypeInto(PageOf(sheet, "CPanTi")->findChild<QLineEdit *>("editShellHeight"), QStringLiteral("9500"));
            captionChanged = sheet.windowTitle();
            sheet.reject(); // "退  出": cancelled
            stillShownAfterCancel = sheet.isVisible();
            sheet.reject(); // saved, then ended
        });
    });
    sheet.exec();
    QCOMPARE(captionOpened, QStringLiteral("Davaro 2000 - ask"));
    QCOMPARE(captionChanged, QStringLiteral("Davaro 2000 - ask *"));
    QVERIFY(stillShownAfterCancel);
    QCOMPARE(asked, QStringList({ QStringLiteral("ask"), QStringLiteral("ask") }));
    const JobReadResult saved = ReadJobFile(path);
    QCOMPARE(saved.job.pages.value("stairway").toObject().value("H1").toDouble(), 9500.0);
}

QTEST_MAIN(TestJobPages)
#include "test_jobpages.moc"

// A fresh sheet saved straight away: no page loads its table for it, no box, no null in the file,
// and opening it again shows nothing either.
void TestJobPages::savingAFreshSheetIsSilent()
{
    const QString path = QDir(m_folder).filePath(QStringLiteral("fresh.davaro"));
    {
        MessageCapture messages;
        CAll sheet;
        QVERIFY(sheet.OnCreate());
        QVERIFY(sheet.jobs()->SaveAs(path));
        QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.messages().join('\n')));
        // Pages shown after the save fill in their opening choices: no change of the user's.
        for (int i = 0; i < sheet.pageCount(); ++i)
            sheet.page(i)->EnsureInitialized();
        QVERIFY(!sheet.jobs()->modified());
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.contains("null"));
    QVERIFY(bytes.contains("\"wall\""));
    MessageCapture messages;
    CAll sheet;
    QVERIFY(sheet.OnCreate());
    QVERIFY(sheet.jobs()->Open(path));
    QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.messages().join('\n')));
    QVERIFY(!sheet.jobs()->modified());
}

void TestJobPages::jobInformationWithoutAFileIsAChange()
{
    MessageCapture messages;
    CAll sheet;
    QVERIFY(sheet.OnCreate());
    QVERIFY(!sheet.jobs()->modified());
    QTimer::singleShot(0, [&sheet]() {
        auto *dialog = sheet.findChild<QDialog *>(QStringLiteral("jobInfoDialog"));
        QVERIFY(dialog);
        dialog->findChild<QLineEdit *>(QStringLiteral("editProject"))->setText(QStringLiteral("乙烯装置"));
        dialog->accept();
    });
    sheet.jobs()->EditInfo();
    QVERIFY(sheet.jobs()->modified());
    int asked = 0;
    sheet.jobs()->askSaveChanges = [&asked](const QString &) {
        ++asked;
        return JobController::Answer::Cancel;
    };
    QVERIFY(!sheet.jobs()->MayEnd());
    QCOMPARE(asked, 1);
}

// Each page of a job opened shows what its calculate button gives for the same inputs.
void TestJobPages::openedJobShowsResults_data()
{
    QTest::addColumn<QString>("pageClass");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("results");
    QTest::newRow("parts") << "CTube"
                           << "buttonCalcWallThickness"
                           << QStringList { "editShell", "editHead", "editWeight", "editVolume" };
    QTest::newRow("pad") << "CRing"
                         << "buttonCalculate" << QStringList { "labelDepth" };
    QTest::newRow("fill") << "CVolumn"
                          << "buttonCompute" << QStringList { "listTable" };
    QTest::newRow("roof") << "CTankTopDlg"
                          << "buttonCalculate" << QStringList { "editResult" };
    QTest::newRow("stairway") << "CPanTi"
                              << "buttonCalculate" << QStringList { "editResult" };
    QTest::newRow("sphere") << "CQTKDLG"
                            << "buttonCalculate" << QStringList { "editResult" };
}

void TestJobPages::openedJobShowsResults()
{
    QFETCH(QString, pageClass);
    QFETCH(QString, button);
    QFETCH(QStringList, results);
    const QJsonObject pages = ResultsJob();
    const QString path = WriteJob(m_folder, "results.davaro", pages);
    MessageCapture messages;
    CAll opened;
    QVERIFY(opened.OnCreate());
    QVERIFY(opened.jobs()->Open(path));
    QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.messages().join('\n')));
    const QStringList shown = ShownResults(opened, pageClass, results);
    QVERIFY2(!shown.contains(QString()), qPrintable(shown.join('\n')));
    QVERIFY(dynamic_cast<CalcSheetSource *>(PageOf(opened, qPrintable(pageClass)))->hasCalcSheet());
    // Computing shows no change of the user's.
    QVERIFY(!opened.jobs()->modified());

    CAll pressed;
    QVERIFY(pressed.OnCreate());
    QVERIFY(pressed.jobs()->ApplyPages(pages).isEmpty());
    PageOf(pressed, qPrintable(pageClass))->findChild<QPushButton *>(button)->click();
    QCOMPARE(shown, ShownResults(pressed, pageClass, results));
    QVERIFY(messages.messages().isEmpty());
}

// Inputs the calculation answers with a box when its button is pressed: opened, the page shows no
// result (not the last job's either) and no calculation sheet, and no box comes up.
void TestJobPages::refusedInputsShowNoResultAndNoBox()
{
    const QString good = WriteJob(m_folder, "good.davaro", ResultsJob());
    QJsonObject refused = ResultsJob();
    SetField(refused, "stairway", "l3", 1); // more brackets than the page lists
    SetField(refused, "sphere", "scheme", 0);
    SetField(refused, "sphere", "angles", "0,22"); // five belts need six angles
    const QString path = WriteJob(m_folder, "refused.davaro", refused);

    MessageCapture messages;
    CAll sheet;
    QVERIFY(sheet.OnCreate());
    QVERIFY(sheet.jobs()->Open(good));
    for (const char *pageClass : { "CPanTi", "CQTKDLG" })
        QVERIFY(!ShownResults(sheet, pageClass, { "editResult" }).constFirst().isEmpty());
    QVERIFY(sheet.jobs()->Open(path));
    QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.messages().join('\n')));
    for (const char *pageClass : { "CPanTi", "CQTKDLG" }) {
        QCOMPARE(ShownResults(sheet, pageClass, { "editResult" }), QStringList { QString() });
        QVERIFY(!dynamic_cast<CalcSheetSource *>(PageOf(sheet, pageClass))->hasCalcSheet());
    }
    // The pages the job's inputs are good for show theirs.
    QVERIFY(!ShownResults(sheet, "CTankTopDlg", { "editResult" }).constFirst().isEmpty());

    // The same inputs on the button: the box.
    PageOf(sheet, "CPanTi")->findChild<QPushButton *>("buttonCalculate")->click();
    QCOMPARE(messages.messages().size(), 1);
}

// Saved and opened jobs come back in the menu, five at most, the newest first; a job that has gone
// is greyed with its whole path; an entry opens its job.
void TestJobPages::recentJobsInTheMenu()
{
    OpenSettings()->remove(QStringLiteral("Jobs"));
    QTemporaryDir folder;
    const auto job = [&folder](int n) { return folder.filePath(QStringLiteral("罐区 %1, A&B.davaro").arg(n)); };
    const auto entry
        = [](int position, int n) { return QStringLiteral("&%1 罐区 %2, A&&B.davaro|on").arg(position).arg(n); };
    MessageCapture messages;
    {
        CAll sheet;
        QVERIFY(sheet.OnCreate());
        QVERIFY(RecentEntries(sheet).isEmpty());
        QVERIFY(sheet.jobs()->SaveAs(job(1)));
        QCOMPARE(RecentEntries(sheet), QStringList { entry(1, 1) });
        for (int n = 2; n <= 5; ++n)
            QVERIFY(sheet.jobs()->SaveAs(job(n)));
        QCOMPARE(
            RecentEntries(sheet), QStringList({ entry(1, 5), entry(2, 4), entry(3, 3), entry(4, 2), entry(5, 1) }));
        QVERIFY(sheet.jobs()->SaveAs(job(6)));
        QCOMPARE(
            RecentEntries(sheet), QStringList({ entry(1, 6), entry(2, 5), entry(3, 4), entry(4, 3), entry(5, 2) }));
        // Opening one again moves it to the top.
        QVERIFY(sheet.jobs()->Open(job(3)));
        QCOMPARE(RecentEntries(sheet).constFirst(), entry(1, 3));
    }
    // A new run finds them; one deleted is greyed when the menu opens.
    QVERIFY(QFile::remove(job(5)));
    CAll sheet;
    QVERIFY(sheet.OnCreate());
    emit FunctionsMenu(sheet)->aboutToShow();
    QCOMPARE(RecentEntries(sheet),
        QStringList({ entry(1, 3), entry(2, 6), QStringLiteral("&3 %1|grey").arg(QString(job(5)).replace("&", "&&")),
            entry(4, 4), entry(5, 2) }));
    sheet.findChild<QAction *>(QStringLiteral("actionRecentJob4"))->trigger();
    QCOMPARE(sheet.jobs()->path(), job(4));
    QCOMPARE(RecentEntries(sheet).constFirst(), entry(1, 4));
    QVERIFY2(messages.messages().isEmpty(), qPrintable(messages.messages().join('\n')));
}
