// davaro2000 - engineering calculator for process plant design.
#include "app/helpwindow.h"

#include "app/pagesheet.h"
#include "core/textformat.h"
#include "data/tablesource.h"
#include "help/helpinputs.h"
#include "help/helpmanual.h"
#include "pages/inputpages.h"
#include "platform/propertypage.h"
#include "tablegrid/tablegrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <algorithm>

namespace {

constexpr const char *kManualResource = ":/help/manual.html";

QString FromStd(const std::string &text)
{
    return QString::fromStdString(text);
}

// The provenance lines of the table a table page shows and where it was read; false: not a table page.
bool TableOf(QWidget *page, QStringList &provenance, TableOrigin &origin)
{
    const TableLoader *loader = TableLoaderOf(page);
    if (!loader)
        return false;
    provenance = loader->provenance();
    origin = loader->origin();
    return true;
}

// The control a label is named for in its form: "label" + the control's name without its kind
// ("edit", "combo", "list", …), a list's with "List" after it.
QWidget *NamedFor(const QLabel *label)
{
    const QString name = label->objectName();
    QWidget *form = label->parentWidget();
    if (!name.startsWith(QLatin1String("label")) || name.size() < 6 || !name.at(5).isUpper() || !form)
        return nullptr;
    const bool list = name.endsWith(QLatin1String("List"));
    const QStringView stem = QStringView(name).mid(5, name.size() - 5 - (list ? 4 : 0));
    if (stem.isEmpty())
        return nullptr;
    for (QWidget *sibling : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QString other = sibling->objectName();
        const qsizetype kind = other.size() - stem.size();
        if (kind <= 0 || !QStringView(other).endsWith(stem) || qobject_cast<QLabel *>(sibling)
            || list != bool(qobject_cast<QListWidget *>(sibling)))
            continue;
        if (std::all_of(other.cbegin(), other.cbegin() + kind, [](QChar c) { return c.isLower(); }))
            return sibling;
    }
    return nullptr;
}

PropertyPage *PageOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *page = qobject_cast<PropertyPage *>(w))
            return page;
    }
    return nullptr;
}

} // namespace

HelpWindow::HelpWindow(QWidget *parent)
    : QDialog(parent, Qt::Window)
    , m_browser(new QTextBrowser(this))
    , m_search(new QLineEdit(this))
    , m_searchState(new QLabel(this))
    , m_index(new QListWidget(this))
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("使用说明"));
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_search->setObjectName(QStringLiteral("helpSearch"));
    m_search->setPlaceholderText(QStringLiteral("查找…"));
    m_search->setClearButtonEnabled(true);
    m_index->setObjectName(QStringLiteral("helpIndex"));
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    // A source's address or a long case id breaks rather than widening the page; what is left is
    // the layout's rounding, a pixel, not worth a scroll bar.
    m_browser->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    QFile file(QString::fromLatin1(kManualResource));
    const QString html = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                                        : QStringLiteral("<p>本程序构建时没有生成使用说明。</p>");
    m_browser->setHtml(html);

    // The index: the document's chapter headings, each with its anchor.
    for (QTextBlock block = m_browser->document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() != 2)
            continue;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QStringList names = it.fragment().charFormat().anchorNames();
            if (!names.isEmpty()) {
                auto *item = new QListWidgetItem(block.text().trimmed(), m_index);
                item->setData(Qt::UserRole, names.first());
                break;
            }
        }
    }
    connect(m_index, &QListWidget::itemActivated, this,
        [this](QListWidgetItem *item) { ShowChapter(item->data(Qt::UserRole).toString()); });
    connect(m_index, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { ShowChapter(item->data(Qt::UserRole).toString()); });
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::OnAnchor);
    connect(m_search, &QLineEdit::returnPressed, this, [this]() { FindNext(m_search->text()); });
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Each new text is looked for from the top.
        m_browser->moveCursor(QTextCursor::Start);
        FindNext(text);
    });

    auto *searchRow = new QHBoxLayout;
    auto *searchLabel = new QLabel(QStringLiteral("查找："), this);
    searchLabel->setBuddy(m_search);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_searchState);
    auto *body = new QHBoxLayout;
    body->addWidget(m_index);
    body->addWidget(m_browser, 1);
    m_index->setMaximumWidth(160);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addLayout(body, 1);
    resize(900, 640);
}

void HelpWindow::ShowChapter(const QString &id)
{
    m_chapter = id;
    if (id.isEmpty())
        m_browser->verticalScrollBar()->setValue(0);
    else
        m_browser->scrollToAnchor(id);
    for (int row = 0; row < m_index->count(); ++row) {
        if (m_index->item(row)->data(Qt::UserRole).toString() == id) {
            m_index->setCurrentRow(row);
            break;
        }
    }
}

void HelpWindow::OnAnchor(const QUrl &url)
{
    // Links stay inside the manual: no network, no other program.
    if (!url.fragment().isEmpty() && (url.scheme().isEmpty() || url.isRelative()))
        ShowChapter(url.fragment());
}

bool HelpWindow::FindNext(const QString &text)
{
    if (text.isEmpty()) {
        m_searchState->clear();
        return false;
    }
    bool found = m_browser->find(text);
    if (!found) {
        m_browser->moveCursor(QTextCursor::Start);
        found = m_browser->find(text);
    }
    m_searchState->setText(found ? QString() : QStringLiteral("找不到"));
    return found;
}

FieldHelpWindow::FieldHelpWindow(QWidget *parent)
    : QDialog(parent, Qt::Window)
    , m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("fieldHelpWindow"));
    m_browser->setObjectName(QStringLiteral("fieldHelpBrowser"));
    m_browser->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *manual = new QPushButton(QStringLiteral("使用说明中的这一页"), this);
    manual->setObjectName(QStringLiteral("fieldHelpManual"));
    manual->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setAutoDefault(false);
    connect(manual, &QPushButton::clicked, this, [this]() { emit manualAsked(m_chapter); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(manual);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_browser, 1);
    layout->addLayout(buttons);
    resize(480, 400);
}

void FieldHelpWindow::ShowHtml(const QString &title, const QString &html, const QString &chapter)
{
    setWindowTitle(title);
    m_chapter = chapter;
    m_browser->setHtml(html);
}

HelpController::HelpController(PageSheet *sheet, QMenu *menu)
    : QObject(sheet->sheetWindow())
    , m_sheet(sheet)
{
    // Before the recent jobs, which the job controller keeps at the end of the menu.
    QAction *before = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("separatorRecentJobs"))
            before = action;
    }
    menu->insertSeparator(before);
    // The keys are answered by the event filter, in every window of the sheet (the rib dialog is
    // modal); the menu only shows them.
    m_manualAction = new QAction(QStringLiteral("使用说明\tF1"), menu);
    m_manualAction->setObjectName(QStringLiteral("actionManual"));
    m_whatsThisAction = new QAction(QStringLiteral("这是什么?\tShift+F1"), menu);
    m_whatsThisAction->setObjectName(QStringLiteral("actionWhatsThis"));
    menu->insertAction(before, m_manualAction);
    menu->insertAction(before, m_whatsThisAction);
    connect(m_manualAction, &QAction::triggered, this, [this]() { ShowManual(ChapterOf(m_sheet->activePage())); });
    connect(m_whatsThisAction, &QAction::triggered, this, &HelpController::OnWhatsThis);
    qApp->installEventFilter(this);
    // The pages are there before the help, their controls built now or when their tabs are first
    // shown; a window opened later is described as it is polished.
    for (int index = 0; index < m_sheet->pageCount(); ++index) {
        PropertyPage *page = m_sheet->page(index);
        const auto describe = [this, page]() {
            for (QWidget *widget : page->findChildren<QWidget *>())
                Describe(widget);
        };
        if (page->built())
            describe();
        connect(page, &PropertyPage::Built, this, describe);
    }
}

HelpController::~HelpController()
{
    qApp->removeEventFilter(this);
}

const HelpManual &HelpController::manual()
{
    if (!m_texts)
        m_texts = std::make_unique<HelpManual>(BuildHelpManual());
    return *m_texts;
}

QString HelpController::FieldOf(const QWidget *widget)
{
    // A drop-down's line edit, a list's viewport: the control they are part of.
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        const QVariant field = w->property("field");
        if (field.isValid())
            return field.toString();
        if (qobject_cast<const PropertyPage *>(w))
            break;
    }
    return {};
}

void HelpController::Describe(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        if (QWidget *control = NamedFor(label))
            label->setBuddy(control);
        return;
    }
    const QString field = widget->property("field").toString();
    if (field.isEmpty())
        return;
    const std::optional<HelpInput> input = HelpInputOf(field.toStdString());
    if (!input)
        return;
    QString heading = FromStd(InputHeading(*input));
    // An option button says which option it is; a check box whose text is the label says it alone.
    if (auto *button = qobject_cast<QAbstractButton *>(widget); button && !button->text().isEmpty()) {
        const QString label = FromStd(input->label);
        heading = button->text().contains(label) ? button->text() : label + QStringLiteral("：") + button->text();
    }
    widget->setAccessibleName(heading);
    widget->setAccessibleDescription(FromStd(input->description));
}

bool HelpController::BelongsToSheet(const QWidget *widget) const
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w == m_manual || w == m_field)
            return false;
        if (w == m_sheet->sheetWindow())
            return true;
    }
    return false;
}

QString HelpController::ChapterOf(QWidget *widget)
{
    const QString field = FieldOf(widget);
    if (!field.isEmpty()) {
        if (const HelpChapter *chapter = manual().ChapterOfJobPage(field.section(QLatin1Char('.'), 0, 0).toStdString()))
            return FromStd(chapter->id);
    }
    // The page's chapter: that of any of its inputs.
    PropertyPage *page = PageOf(widget);
    if (!page)
        page = m_sheet->activePage();
    if (!page)
        return {};
    for (const QWidget *child : page->findChildren<QWidget *>()) {
        const QString any = child->property("field").toString();
        if (any.isEmpty())
            continue;
        if (const HelpChapter *chapter = manual().ChapterOfJobPage(any.section(QLatin1Char('.'), 0, 0).toStdString()))
            return FromStd(chapter->id);
    }
    return {};
}

void HelpController::ShowManual(const QString &chapter)
{
    if (!m_manual) {
        m_manual = new HelpWindow(m_sheet->sheetWindow());
        m_manual->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    m_manual->show();
    m_manual->raise();
    m_manual->activateWindow();
    m_manual->searchBox()->setFocus();
    m_manual->ShowChapter(chapter);
}

void HelpController::HelpFor(QWidget *widget)
{
    const QString field = FieldOf(widget);
    const QString chapterId = ChapterOf(widget);
    const HelpChapter *chapter = chapterId.isEmpty() ? nullptr : manual().Find(chapterId.toStdString());
    PropertyPage *page = PageOf(widget);
    QStringList provenance;
    TableOrigin origin = TableOrigin::None;
    const bool tablePage = page && TableOf(page, provenance, origin);
    const HelpInput *input = field.isEmpty() || !chapter
        ? nullptr
        : chapter->FindInput(
            field.section(QLatin1Char('.'), 0, 0).toStdString(), field.section(QLatin1Char('.'), 1).toStdString());
    // A lookup (heads, pads) says what its table is too; the grid pages also where their rows came from.
    const bool lookup = tablePage || (chapter && !chapter->table.empty());
    if (!chapter || (!input && !lookup)) {
        ShowManual(chapterId);
        return;
    }
    QString html;
    QString title;
    if (lookup) {
        std::vector<std::string> lines;
        for (const QString &line : std::as_const(provenance))
            lines.push_back(line.toStdString());
        std::string from;
        if (tablePage) {
            from = origin == TableOrigin::None ? std::string("（没有读入这张表。）") : OriginLine(origin).toStdString();
        }
        html = FromStd(TableHtml(*chapter, lines, from));
        title = FromStd(chapter->caption);
    }
    if (input) {
        html += FromStd(InputHtml(*chapter, *input));
        title = FromStd(input->label);
        // What the page itself says when the box is left with something it cannot take.
        if (qobject_cast<QLineEdit *>(widget)) {
            const FieldInfo *info = FindInputField(field.toStdString());
            QString said;
            if (info && info->kind == FieldKind::Number)
                said = QString::fromUtf8(kNotANumberMessage);
            else if (info && info->kind == FieldKind::Integer && info->ranged)
                said = QString::fromUtf8(kIntRangeMessage).arg(info->minimum).arg(info->maximum);
            else if (info && info->kind == FieldKind::Integer)
                said = QString::fromUtf8(kNotAnIntegerMessage);
            if (!said.isEmpty())
                html += QStringLiteral("<p><b>本页的提示：</b>%1</p>").arg(said.toHtmlEscaped());
        }
    }
    // A modal dialog (the roof's ribs) blocks every window but its own: the help belongs to it then.
    QWidget *owner = widget && widget->window() != m_sheet->sheetWindow() ? widget->window() : m_sheet->sheetWindow();
    if (m_field && m_field->parentWidget() != owner)
        delete m_field;
    if (!m_field) {
        m_field = new FieldHelpWindow(owner);
        connect(m_field, &FieldHelpWindow::manualAsked, this, [this](const QString &id) { ShowManual(id); });
    }
    m_field->ShowHtml(QStringLiteral("这是什么? - %1").arg(title), html, chapterId);
    m_field->show();
    m_field->raise();
    m_field->activateWindow();
}

void HelpController::OnWhatsThis()
{
    // The input in focus before the menu opened; without one, the next click names the control.
    QWidget *focus = QApplication::focusWidget();
    if (focus && BelongsToSheet(focus) && !FieldOf(focus).isEmpty()) {
        HelpFor(focus);
        return;
    }
    QWhatsThis::enterWhatsThisMode();
}

bool HelpController::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Polish:
        if (watched->isWidgetType())
            Describe(static_cast<QWidget *>(watched));
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::ShiftModifier) != Qt::NoModifier)
            break;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !BelongsToSheet(widget))
            break;
        HelpFor(widget);
        return true;
    }
    case QEvent::QueryWhatsThis:
    case QEvent::WhatsThis: {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || !BelongsToSheet(widget) || FieldOf(widget).isEmpty())
            break;
        if (event->type() == QEvent::WhatsThis) {
            QWhatsThis::leaveWhatsThisMode();
            HelpFor(widget);
        }
        event->accept();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
