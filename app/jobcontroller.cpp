// davaro2000 - engineering calculator for process plant design.
#include "app/jobcontroller.h"

#include "app/call.h"
#include "pages/roof/roofpage.h"
#include "platform/filedialogs.h"
#include "platform/message.h"
#include "platform/propertypage.h"
#include "platform/settings.h"

#include <QAbstractButton>
#include <QCheckBox>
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
#include <QRadioButton>
#include <QSettings>

#include <cmath>

namespace {

enum class Control {
    Edit, // a box: its text, as a number where it is one
    ComboIndex, // a drop-down: the position of the choice
    ComboText, // a drop-down: the text of the choice
    ComboChoice, // a drop-down: one of the names in choices, by position
    ListRow, // a list: the position of the selected entry
    ListText, // a list: the text of the selected entry
    RadioChoice, // radio buttons (object names split by '|'): one of the names in choices
    Check, // a check box: 1 or 0
    RoofRib, // the roof page's rib data (entered in its dialog, kept by the page)
};

struct Binding
{
    const char *page; // job page
    const char *field; // job field
    const char *pageClass;
    const char *object;
    Control control;
    const char *choices = nullptr;
};

// In the order the fields are set: a choice that refills a list or a box before what it feeds.
const Binding kBindings[] = {
    { "pipe", "row", "CTube", "listPipe", Control::ListRow },
    { "pipe", "D", "CTube", "editOuterDiameter", Control::Edit },
    { "pipe", "t", "CTube", "editWallThickness", Control::Edit },
    { "pipe", "L", "CTube", "editLength", Control::Edit },
    { "reducer", "D1", "CTube", "editBigEnd", Control::Edit },
    { "reducer", "D2", "CTube", "editSmallEnd", Control::Edit },
    { "reducer", "Lr", "CTube", "editReducerLength", Control::Edit },
    { "reducer", "tr", "CTube", "editReducerThickness", Control::Edit },
    { "section", "kind", "CTube", "comboSectionKind", Control::ComboIndex },
    { "section", "index", "CTube", "listSection", Control::ListRow },
    { "section", "Ls", "CTube", "editSectionLength", Control::Edit },
    { "wall", "material", "CTube", "comboMaterial", Control::ComboIndex },
    { "wall", "p", "CTube", "editPressure", Control::Edit },
    { "wall", "phi", "CTube", "editJointFactor", Control::Edit },
    { "wall", "sigma", "CTube", "editStress", Control::Edit },
    { "wall", "D", "CTube", "editOuterDiameter", Control::Edit },
    { "wall", "t", "CTube", "editWallThickness", Control::Edit },
    { "insertion", "case", "CRing", "listCase", Control::ListRow },
    { "insertion", "Di", "CRing", "editShellDiameter", Control::Edit },
    { "insertion", "d", "CRing", "editNozzleDiameter", Control::Edit },
    { "insertion", "e", "CRing", "editEccentricity", Control::Edit },
    { "pad", "row", "CRing", "listDiameter", Control::ListRow },
    { "pad", "thickness", "CRing", "listThickness", Control::ListRow },
    { "head", "mode", "CEllipse", "radioNew|radioOld", Control::RadioChoice, "db|file" },
    { "head", "DN", "CEllipse", "listDiameter", Control::ListText },
    { "head", "thickness", "CEllipse", "listThickness", Control::ListText },
    { "fill", "vessel", "CVolumn", "comboVesselKind", Control::ComboIndex },
    { "fill", "heads", "CVolumn", "comboHeadKind", Control::ComboChoice, "elliptical|hemispherical" },
    { "fill", "D", "CVolumn", "editDiameter", Control::Edit },
    { "fill", "L", "CVolumn", "editLength", Control::Edit },
    { "fill", "density", "CVolumn", "editDensity", Control::Edit },
    { "fill", "step", "CVolumn", "editStep", Control::Edit },
    { "flange", "type", "CFlange", "comboType", Control::ComboText },
    { "flange", "pressure", "CFlange", "comboPressure", Control::ComboText },
    { "manhole", "name", "CMan", "comboManhole", Control::ComboText },
    { "manhole", "pressure", "CMan", "comboPressure", Control::ComboText },
    { "support", "kind", "CBrase", "comboKind", Control::ComboText },
    { "support", "model", "CBrase", "comboModel", Control::ComboText },
    { "standards", "group", "CStandardDlg", "comboStandard", Control::ComboText },
    { "roof", "check", "CTankTopDlg", "checkStiffener", Control::Check },
    { "roof", "Rn", "CTankTopDlg", "editDomeRadius", Control::Edit },
    { "roof", "D", "CTankTopDlg", "editTankDiameter", Control::Edit },
    { "roof", "D2", "CTankTopDlg", "editHoleDiameter", Control::Edit },
    { "roof", "a", "CTankTopDlg", "editEdgeGap", Control::Edit },
    { "roof", "n", "CTankTopDlg", "editPlates", Control::Edit },
    { "roof", "t", "CTankTopDlg", "editThickness", Control::Edit },
    { "roof", "s", "CTankTopDlg", "editOverlap", Control::Edit },
    { "roof", "E", "CTankTopDlg", "", Control::RoofRib },
    { "roof", "te", "CTankTopDlg", "", Control::RoofRib },
    { "roof", "h1", "CTankTopDlg", "", Control::RoofRib },
    { "roof", "b1", "CTankTopDlg", "", Control::RoofRib },
    { "roof", "S1", "CTankTopDlg", "", Control::RoofRib },
    { "roof", "h2", "CTankTopDlg", "", Control::RoofRib },
    { "roof", "b2", "CTankTopDlg", "", Control::RoofRib },
    { "roof", "S2", "CTankTopDlg", "", Control::RoofRib },
    { "roof", "e1", "CTankTopDlg", "", Control::RoofRib },
    { "roof", "e2", "CTankTopDlg", "", Control::RoofRib },
    { "stairway", "H1", "CPanTi", "editShellHeight", Control::Edit },
    { "stairway", "Ro", "CPanTi", "editTankRadius", Control::Edit },
    { "stairway", "B", "CPanTi", "editStairWidth", Control::Edit },
    { "stairway", "R", "CPanTi", "editRoofRadius", Control::Edit },
    { "stairway", "h", "CPanTi", "editRoofHeight", Control::Edit },
    { "stairway", "A", "CPanTi", "editRiseAngle", Control::Edit },
    { "stairway", "R1", "CPanTi", "editInnerRadius", Control::Edit },
    { "stairway", "l", "CPanTi", "editPlatformDistance", Control::Edit },
    { "stairway", "l3", "CPanTi", "editBracketSpacing", Control::Edit },
    { "stairway", "b1", "CPanTi", "editPlateWidth", Control::Edit },
    { "stairway", "R2", "CPanTi", "editBottomShellRadius", Control::Edit },
    { "sphere", "scheme", "CQTKDLG", "comboScheme", Control::ComboIndex },
    { "sphere", "D", "CQTKDLG", "editDiameter", Control::Edit },
    { "sphere", "belts", "CQTKDLG", "editBelts", Control::Edit },
    { "sphere", "N", "CQTKDLG", "editPetals", Control::Edit },
    { "sphere", "layout", "CQTKDLG", "radioSymmetric|radioAsymmetric", Control::RadioChoice, "0|1" },
    { "sphere", "angles", "CQTKDLG", "editAngles", Control::Edit },
};

QStringList Split(const char *text)
{
    return text ? QString::fromLatin1(text).split(QLatin1Char('|')) : QStringList();
}

// The rib value of the roof page that a job field names; ints and doubles apart.
double *RibDouble(RoofStiffenerInput &r, const QString &field)
{
    if (field == QLatin1String("te"))
        return &r.effectiveThickness;
    if (field == QLatin1String("h1"))
        return &r.latitudinalHeight;
    if (field == QLatin1String("b1"))
        return &r.latitudinalThickness;
    if (field == QLatin1String("h2"))
        return &r.meridionalHeight;
    if (field == QLatin1String("b2"))
        return &r.meridionalThickness;
    if (field == QLatin1String("e1"))
        return &r.latitudinalCentroid;
    if (field == QLatin1String("e2"))
        return &r.meridionalCentroid;
    return nullptr;
}

int *RibInt(RoofStiffenerInput &r, const QString &field)
{
    if (field == QLatin1String("E"))
        return &r.elasticModulusMPa;
    if (field == QLatin1String("S1"))
        return &r.latitudinalSpacing;
    if (field == QLatin1String("S2"))
        return &r.meridionalSpacing;
    return nullptr;
}

int SelectedRow(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

// A box's text as the job keeps it: a number where it reads as one, else the text as typed.
QJsonValue BoxValue(const QString &text, JobField::Kind kind)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(value)) {
        if (kind == JobField::Number)
            return value;
        if (kind == JobField::Integer && std::trunc(value) == value && std::fabs(value) <= 2147483647.0)
            return value;
    }
    return text;
}

const int kRecentJobs = 5;
const char kRecentKey[] = "Jobs/Recent";

} // namespace

JobController::JobController(CAll *sheet, QMenu *menu)
    : QObject(sheet)
    , m_sheet(sheet)
    , m_menu(menu)
{
    m_fixedCaption = sheet->windowTitle();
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
            return ChooseOpenFile(m_sheet, QStringLiteral("打开作业"), filter);
        QString path = ChooseSaveFile(m_sheet, QStringLiteral("作业另存为"), proposed, filter);
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".davaro");
        return path;
    };
    askSaveChanges = [this](const QString &jobName) {
        QMessageBox box(QMessageBox::Question, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(),
            QStringLiteral("作业“%1”已修改，是否保存？").arg(jobName),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_sheet);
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
    RebuildRecentMenu();
}

JobController::~JobController() = default;

QString JobController::JobName() const
{
    return QFileInfo(m_path).completeBaseName();
}

QJsonObject JobController::CollectPages() const
{
    QJsonObject pages;
    for (const Binding &b : kBindings) {
        PropertyPage *page = nullptr;
        for (int i = 0; i < m_sheet->pageCount() && !page; ++i) {
            if (qstrcmp(m_sheet->page(i)->metaObject()->className(), b.pageClass) == 0)
                page = m_sheet->page(i);
        }
        const JobPageSchema *schema = FindJobPage(QLatin1String(b.page));
        const JobField *field = schema ? FindJobField(*schema, QLatin1String(b.field)) : nullptr;
        if (!page || !field || !page->initialized())
            continue;
        QJsonObject fields = pages.value(QLatin1String(b.page)).toObject();
        QJsonValue value;
        const QString object = QLatin1String(b.object);
        const QStringList choices = Split(b.choices);
        switch (b.control) {
        case Control::Edit:
            if (auto *box = page->findChild<QLineEdit *>(object))
                value = field->kind == JobField::Text ? QJsonValue(box->text()) : BoxValue(box->text(), field->kind);
            break;
        case Control::ComboIndex:
            if (auto *combo = page->findChild<QComboBox *>(object); combo && combo->currentIndex() >= 0)
                value = combo->currentIndex();
            break;
        case Control::ComboText:
            if (auto *combo = page->findChild<QComboBox *>(object); combo && combo->currentIndex() >= 0)
                value = combo->currentText();
            break;
        case Control::ComboChoice:
            if (auto *combo = page->findChild<QComboBox *>(object);
                combo && combo->currentIndex() >= 0 && combo->currentIndex() < choices.size())
                value = choices.at(combo->currentIndex());
            break;
        case Control::ListRow:
            if (auto *list = page->findChild<QListWidget *>(object); list && SelectedRow(list) >= 0)
                value = SelectedRow(list);
            break;
        case Control::ListText:
            if (auto *list = page->findChild<QListWidget *>(object); list && SelectedRow(list) >= 0)
                value = list->item(SelectedRow(list))->text();
            break;
        case Control::RadioChoice: {
            const QStringList names = object.split(QLatin1Char('|'));
            for (int i = 0; i < names.size() && i < choices.size(); ++i) {
                auto *radio = page->findChild<QRadioButton *>(names.at(i));
                if (radio && radio->isChecked())
                    value
                        = field->kind == JobField::Text ? QJsonValue(choices.at(i)) : QJsonValue(choices.at(i).toInt());
            }
            break;
        }
        case Control::Check:
            if (auto *check = page->findChild<QCheckBox *>(object))
                value = check->isChecked() ? 1 : 0;
            break;
        case Control::RoofRib:
            if (auto *roof = qobject_cast<CTankTopDlg *>(page)) {
                if (double *d = RibDouble(roof->m_stiffener, QLatin1String(b.field)))
                    value = *d;
                else if (int *n = RibInt(roof->m_stiffener, QLatin1String(b.field)))
                    value = *n;
            }
            break;
        }
        if (!value.isUndefined())
            fields.insert(QLatin1String(b.field), value);
        pages.insert(QLatin1String(b.page), fields);
    }
    return pages;
}

QStringList JobController::ApplyPages(const QJsonObject &pages)
{
    QStringList problems;
    for (int i = 0; i < m_sheet->pageCount(); ++i)
        m_sheet->page(i)->EnsureInitialized();
    for (const Binding &b : kBindings) {
        const QJsonValue value = pages.value(QLatin1String(b.page)).toObject().value(QLatin1String(b.field));
        if (value.isUndefined())
            continue;
        PropertyPage *page = nullptr;
        for (int i = 0; i < m_sheet->pageCount() && !page; ++i) {
            if (qstrcmp(m_sheet->page(i)->metaObject()->className(), b.pageClass) == 0)
                page = m_sheet->page(i);
        }
        if (!page)
            continue;
        const QString where = QStringLiteral("%1.%2").arg(QLatin1String(b.page), QLatin1String(b.field));
        const QString text = JobValueText(value);
        const QString object = QLatin1String(b.object);
        const QStringList choices = Split(b.choices);
        auto choose = [&](int count, int index, auto select) {
            if (index < 0 || index >= count) {
                problems << QStringLiteral("%1：没有第 %2 项（共 %3 项）").arg(where).arg(index).arg(count);
                return;
            }
            select(index);
        };
        switch (b.control) {
        case Control::Edit:
            if (auto *box = page->findChild<QLineEdit *>(object); box && box->text() != text) {
                box->setText(text);
                emit box->textEdited(text);
            }
            break;
        case Control::ComboIndex:
        case Control::ComboText:
        case Control::ComboChoice:
            if (auto *combo = page->findChild<QComboBox *>(object)) {
                const int index = b.control == Control::ComboIndex ? value.toInt(-1)
                    : b.control == Control::ComboText              ? combo->findText(text)
                                                                   : static_cast<int>(choices.indexOf(text));
                if (index < 0 && b.control != Control::ComboIndex) {
                    problems << QStringLiteral("%1：没有“%2”这一项").arg(where, text);
                    break;
                }
                choose(combo->count(), index, [&](int i) {
                    if (combo->currentIndex() == i)
                        return;
                    combo->setCurrentIndex(i);
                    emit combo->activated(i);
                });
            }
            break;
        case Control::ListRow:
        case Control::ListText:
            if (auto *list = page->findChild<QListWidget *>(object)) {
                int index = value.toInt(-1);
                if (b.control == Control::ListText) {
                    index = -1;
                    for (int r = 0; r < list->count() && index < 0; ++r) {
                        if (list->item(r)->text() == text || list->item(r)->text().trimmed() == text.trimmed())
                            index = r;
                    }
                    if (index < 0) {
                        problems << QStringLiteral("%1：列表中没有“%2”").arg(where, text);
                        break;
                    }
                }
                choose(list->count(), index, [&](int r) {
                    if (SelectedRow(list) != r)
                        list->setCurrentRow(r);
                });
            }
            break;
        case Control::RadioChoice: {
            const int index = static_cast<int>(choices.indexOf(text));
            const QStringList names = object.split(QLatin1Char('|'));
            if (index < 0 || index >= names.size()) {
                problems << QStringLiteral("%1：应为 %2").arg(where, choices.join(QStringLiteral(" 或 ")));
                break;
            }
            if (auto *radio = page->findChild<QRadioButton *>(names.at(index)); radio && !radio->isChecked())
                radio->click();
            break;
        }
        case Control::Check:
            if (auto *check = page->findChild<QCheckBox *>(object); check && check->isChecked() != (value.toInt() != 0))
                check->click();
            break;
        case Control::RoofRib:
            if (auto *roof = qobject_cast<CTankTopDlg *>(page)) {
                if (double *d = RibDouble(roof->m_stiffener, QLatin1String(b.field))) {
                    if (value.isDouble())
                        *d = value.toDouble();
                    else
                        problems << QStringLiteral("%1：应为数值").arg(where);
                } else if (int *n = RibInt(roof->m_stiffener, QLatin1String(b.field))) {
                    if (value.isDouble())
                        *n = value.toInt();
                    else
                        problems << QStringLiteral("%1：应为整数").arg(where);
                }
            }
            break;
        }
    }
    return problems;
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
    for (int i = 0; i < m_sheet->pageCount(); ++i)
        m_sheet->page(i)->EnsureInitialized();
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
    QDialog dialog(m_sheet);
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
    return !m_path.isEmpty() && (m_infoChanged || CollectPages() != m_saved);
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
        m_sheet->setWindowTitle(m_fixedCaption);
        return;
    }
    m_sheet->setWindowTitle(
        QStringLiteral("%1 - %2%3").arg(m_fixedCaption, JobName(), modified() ? QStringLiteral(" *") : QString()));
}

void JobController::WatchControls()
{
    if (m_watching)
        return;
    m_watching = true;
    // Every bound control tells the caption when the user changes it; the rib dialog's values are
    // compared when asked (modified()).
    for (int i = 0; i < m_sheet->pageCount(); ++i) {
        PropertyPage *page = m_sheet->page(i);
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
    const std::unique_ptr<QSettings> settings = OpenSettings();
    settings->setValue(QLatin1String(kRecentKey), recent);
    RebuildRecentMenu();
}

void JobController::RebuildRecentMenu()
{
    qDeleteAll(m_recentActions);
    m_recentActions.clear();
    const QStringList recent = recentJobs();
    for (int i = 0; i < recent.size() && i < kRecentJobs; ++i) {
        const QString path = recent.at(i);
        QAction *action = m_menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setObjectName(QStringLiteral("actionRecentJob%1").arg(i + 1));
        connect(action, &QAction::triggered, this, [this, path]() {
            if (MayEnd())
                Open(path);
        });
        m_recentActions << action;
    }
}
