// davaro2000 - engineering calculator for process plant design.
#include "app/jobcontroller.h"

#include "app/pagesheet.h"
#include "platform/filedialogs.h"
#include "platform/message.h"
#include "platform/propertypage.h"
#include "platform/settings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>

namespace {

const int kRecentJobs = 5;
const char kRecentKey[] = "Jobs/Recent";

} // namespace

JobController::JobController(PageSheet *sheet, QMenu *menu)
    : QObject(sheet->sheetWindow())
    , m_sheet(sheet)
    , m_menu(menu)
{
    m_fixedCaption = sheet->sheetWindow()->windowTitle();
    menu->addSeparator();
    QAction *open = menu->addAction(QStringLiteral("打开作业…"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    open->setObjectName(QStringLiteral("actionOpenJob"));
    QAction *save = menu->addAction(QStringLiteral("保存作业"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    save->setObjectName(QStringLiteral("actionSaveJob"));
    QAction *saveAs = menu->addAction(QStringLiteral("作业另存为…"));
    saveAs->setObjectName(QStringLiteral("actionSaveJobAs"));
    QAction *info = menu->addAction(QStringLiteral("作业信息…"));
    info->setObjectName(QStringLiteral("actionJobInfo"));
    for (QAction *action : { open, save, saveAs, info })
        action->setShortcutContext(Qt::WindowShortcut);
    m_menu->addSeparator()->setObjectName(QStringLiteral("separatorRecentJobs"));

    chooseFile = [this](bool forSave, const QString &proposed) {
        const QString filter = QStringLiteral("作业文件 (*.davaro)");
        if (!forSave)
            return ChooseOpenFile(m_sheet->sheetWindow(), QStringLiteral("打开作业"), filter);
        QString path = ChooseSaveFile(m_sheet->sheetWindow(), QStringLiteral("作业另存为"), proposed, filter);
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".davaro");
        return path;
    };
    askSaveChanges = [this](const QString &jobName) {
        QMessageBox box(QMessageBox::Question, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(),
            QStringLiteral("作业“%1”已修改，是否保存？").arg(jobName),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_sheet->sheetWindow());
        box.setDefaultButton(QMessageBox::Save);
        switch (box.exec()) {
        case QMessageBox::Save:
            return Answer::Save;
        case QMessageBox::Discard:
            return Answer::Discard;
        default:
            return Answer::Cancel;
        }
    };

    connect(open, &QAction::triggered, this, [this]() {
        if (!MayEnd())
            return;
        const QString path
            = chooseFile(false, m_path.isEmpty() ? FileDialogFolder() : QFileInfo(m_path).absolutePath());
        if (!path.isEmpty())
            Open(path);
    });
    connect(save, &QAction::triggered, this, &JobController::Save);
    connect(saveAs, &QAction::triggered, this, [this]() {
        const QString proposed = m_path.isEmpty() ? QStringLiteral("作业.davaro") : m_path;
        const QString path = chooseFile(true, proposed);
        if (!path.isEmpty())
            SaveAs(path);
    });
    connect(info, &QAction::triggered, this, &JobController::EditInfo);
    // A page first shown after the job was saved or opened fills in its opening choices (a table's
    // first entry): those are no change of the user's.
    for (int i = 0; i < sheet->pageCount(); ++i) {
        PropertyPage *page = sheet->page(i);
        connect(page, &PropertyPage::Initialized, this, [this, page]() {
            PageInputs opening;
            page->SaveInputs(opening);
            for (const auto &[name, values] : opening) {
                const JobPageSchema *schema = FindJobPage(QString::fromStdString(name));
                if (!schema)
                    continue;
                const QString key = QLatin1String(schema->name);
                QJsonObject saved = m_saved.value(key).toObject();
                const QJsonObject now = JobPageFields(*schema, values);
                for (auto field = now.begin(); field != now.end(); ++field) {
                    if (!saved.contains(field.key()))
                        saved.insert(field.key(), field.value());
                }
                m_saved.insert(key, saved);
            }
            UpdateCaption();
        });
    }
    RebuildRecentMenu();
    // A job moved or deleted meanwhile is greyed the next time the menu opens.
    connect(m_menu, &QMenu::aboutToShow, this, &JobController::RebuildRecentMenu);
}

JobController::~JobController() = default;

QString JobController::JobName() const
{
    return m_path.isEmpty() ? QStringLiteral("作业") : QFileInfo(m_path).completeBaseName();
}

QJsonObject JobController::CollectPages() const
{
    PageInputs inputs;
    for (int i = 0; i < m_sheet->pageCount(); ++i)
        m_sheet->page(i)->SaveInputs(inputs);
    QJsonObject pages;
    for (const auto &[name, values] : inputs) {
        if (const JobPageSchema *schema = FindJobPage(QString::fromStdString(name)))
            pages.insert(QLatin1String(schema->name), JobPageFields(*schema, values));
    }
    return pages;
}

QStringList JobController::ApplyPages(const QJsonObject &pages)
{
    PageInputs inputs;
    for (auto p = pages.begin(); p != pages.end(); ++p)
        inputs[p.key().toStdString()] = JobPageValues(p.value().toObject());
    QStringList problems;
    for (int i = 0; i < m_sheet->pageCount(); ++i)
        problems += m_sheet->page(i)->LoadInputs(inputs);
    return problems;
}

void JobController::CalculateJobPages(const QJsonObject &pages)
{
    // A page holds the job pages its SaveInputs names; one the job does not hold keeps what it shows.
    for (int i = 0; i < m_sheet->pageCount(); ++i) {
        PropertyPage *page = m_sheet->page(i);
        if (!page->initialized())
            continue;
        PageInputs held;
        page->SaveInputs(held);
        for (const auto &entry : held) {
            const JobPageSchema *schema = FindJobPage(QString::fromStdString(entry.first));
            if (schema && pages.contains(QLatin1String(schema->name))) {
                page->CalculateQuietly();
                break;
            }
        }
    }
}

bool JobController::Open(const QString &path)
{
    const JobReadResult read = ReadJobFile(path);
    const QString file = QDir::toNativeSeparators(path);
    if (!read.ok) {
        ShowMessage(QStringLiteral("无法打开作业文件 %1：%2").arg(file, read.error));
        return false;
    }
    // The pages' own messages while they are set up (a table the database lacks) come together
    // with the job's, in one box, instead of one box each.
    QStringList messages;
    QStringList problems = read.problems;
    {
        const MessageHandler previous = SetMessageHandler([&messages](const QString &text) {
            if (!messages.contains(text))
                messages << text;
        });
        problems += ApplyPages(read.job.pages);
        SetMessageHandler(previous);
    }
    CalculateJobPages(read.job.pages);
    m_path = QFileInfo(path).absoluteFilePath();
    m_job = read.job;
    m_saved = CollectPages();
    m_infoChanged = false;
    WatchControls();
    AddRecent(m_path);
    UpdateCaption();
    if (!problems.isEmpty() || !messages.isEmpty()) {
        QStringList lines;
        if (!problems.isEmpty())
            lines << QStringLiteral("作业文件 %1 中以下内容未能读入，已略去：").arg(file) << problems;
        lines << messages;
        ShowMessage(lines.join(QLatin1Char('\n')));
    }
    return true;
}

bool JobController::Save()
{
    if (m_path.isEmpty()) {
        const QString path = chooseFile(true, QStringLiteral("作业.davaro"));
        return !path.isEmpty() && SaveAs(path);
    }
    return SaveAs(m_path);
}

bool JobController::SaveAs(const QString &path)
{
    // The pages not yet shown give what they show when they open, without loading a table.
    Job job = m_job;
    job.pages = CollectPages();
    QString error;
    if (!WriteJobFile(path, job, &error)) {
        ShowMessage(QStringLiteral("无法保存作业文件 %1：%2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    m_job = job;
    m_path = QFileInfo(path).absoluteFilePath();
    m_saved = job.pages;
    m_infoChanged = false;
    WatchControls();
    AddRecent(m_path);
    UpdateCaption();
    return true;
}

void JobController::EditInfo()
{
    QDialog dialog(m_sheet->sheetWindow());
    dialog.setObjectName(QStringLiteral("jobInfoDialog"));
    dialog.setWindowTitle(QStringLiteral("作业信息"));
    auto *layout = new QFormLayout(&dialog);
    auto *project = new QLineEdit(m_job.project, &dialog);
    project->setObjectName(QStringLiteral("editProject"));
    project->setMinimumWidth(280);
    auto *tag = new QLineEdit(m_job.tag, &dialog);
    tag->setObjectName(QStringLiteral("editTag"));
    layout->addRow(QStringLiteral("工程名称:"), project);
    layout->addRow(QStringLiteral("设备位号:"), tag);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (project->text() != m_job.project || tag->text() != m_job.tag) {
        m_job.project = project->text();
        m_job.tag = tag->text();
        m_infoChanged = true;
        UpdateCaption();
    }
}

bool JobController::modified() const
{
    // The job's information counts without a file as well: it is kept nowhere else.
    return m_infoChanged || (!m_path.isEmpty() && CollectPages() != m_saved);
}

bool JobController::MayEnd()
{
    if (!modified())
        return true;
    switch (askSaveChanges(JobName())) {
    case Answer::Save:
        return Save();
    case Answer::Discard:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

void JobController::UpdateCaption()
{
    if (m_path.isEmpty()) {
        m_sheet->sheetWindow()->setWindowTitle(m_fixedCaption);
        return;
    }
    m_sheet->sheetWindow()->setWindowTitle(
        QStringLiteral("%1 - %2%3").arg(m_fixedCaption, JobName(), modified() ? QStringLiteral(" *") : QString()));
}

void JobController::WatchControls()
{
    if (m_watching)
        return;
    m_watching = true;
    // Every bound control tells the caption when the user changes it; the rib dialog's values are
    // compared when asked (modified()). A page's controls are watched as soon as they are built.
    for (int i = 0; i < m_sheet->pageCount(); ++i) {
        PropertyPage *page = m_sheet->page(i);
        if (page->built())
            WatchControlsOf(page);
        else
            connect(page, &PropertyPage::Built, this, [this, page]() { WatchControlsOf(page); });
    }
}

void JobController::WatchControlsOf(PropertyPage *page)
{
    for (QLineEdit *box : page->findChildren<QLineEdit *>())
        connect(box, &QLineEdit::textChanged, this, &JobController::UpdateCaption);
    for (QComboBox *combo : page->findChildren<QComboBox *>())
        connect(combo, &QComboBox::currentIndexChanged, this, &JobController::UpdateCaption);
    for (QListWidget *list : page->findChildren<QListWidget *>())
        connect(list, &QListWidget::itemSelectionChanged, this, &JobController::UpdateCaption);
    for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
        if (button->isCheckable())
            connect(button, &QAbstractButton::toggled, this, &JobController::UpdateCaption);
    }
}

QStringList JobController::recentJobs() const
{
    const std::unique_ptr<QSettings> settings = OpenSettings();
    return settings->value(QLatin1String(kRecentKey)).toStringList();
}

void JobController::AddRecent(const QString &path)
{
    QStringList recent = recentJobs();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kRecentJobs)
        recent.removeLast();
    ChangeSettings([&recent](QSettings &store) { store.setValue(QLatin1String(kRecentKey), recent); });
    RebuildRecentMenu();
}

void JobController::RebuildRecentMenu()
{
    qDeleteAll(m_recentActions);
    m_recentActions.clear();
    const QStringList recent = recentJobs();
    for (int i = 0; i < recent.size() && i < kRecentJobs; ++i) {
        const QString path = recent.at(i);
        // A job no longer there is greyed and named by its whole path, so the user sees where it was.
        const bool present = QFileInfo(path).isFile();
        QString shown = present ? QFileInfo(path).fileName() : QDir::toNativeSeparators(path);
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *action = m_menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setObjectName(QStringLiteral("actionRecentJob%1").arg(i + 1));
        action->setEnabled(present);
        connect(action, &QAction::triggered, this, [this, path]() {
            if (MayEnd())
                Open(path);
        });
        m_recentActions << action;
    }
}
