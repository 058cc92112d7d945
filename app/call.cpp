// davaro2000 - engineering calculator for process plant design.
#include "app/call.h"
#include "app/startsound.h"

#include "app/aboutpage.h"
#include "app/helpwindow.h"
#include "app/jobcontroller.h"
#include "app/optionsdlg.h"
#include "app/trayicon.h"
#include "data/datasource.h"
#include "data/tableloader.h"
#include "platform/backgroundwork.h"
#include "platform/message.h"
#include "platform/propertypage.h"
#include "platform/settings.h"
#include "tablegrid/tablegrid.h"
#include "tableimport/importdialog.h"

#include "pages/fill/fillpage.h"
#include "pages/flange/flangepage.h"
#include "pages/head/headpage.h"
#include "pages/manhole/manholepage.h"
#include "pages/pad/padpage.h"
#include "pages/parts/partspage.h"
#include "pages/roof/roofpage.h"
#include "pages/sphere/spherepage.h"
#include "pages/stairway/stairwaypage.h"
#include "pages/standards/standardspage.h"
#include "pages/support/supportpage.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

namespace {

struct MenuItem
{
    const char *text;
    int commandId;
    const char *pageClass; // the class of the page it shows; nullptr: the options dialog
};

// Menu 168, in order.
constexpr MenuItem kMenuItems[] = {
    { "  零  件  [&L]", 32771, "CTube" },
    { "  补强圈  [&R]", 32772, "CRing" },
    { "  封  头  [&E]", 32773, "CEllipse" },
    { "　充满系数[&C]", 32774, "CVolumn" },
    { "　管法兰  [&F]", 32775, "CFlange" },
    { "  人  孔  [&M]", 32782, "CMan" },
    { "  容器支座[&D]", 32784, "CBrase" },
    { "  标准大全[&S]", 49998, "CStandardDlg" },
    { "　罐顶设计[&T]", 32776, "CTankTopDlg" },
    { "  盘  梯  [&P]", 32781, "CPanTi" },
    { "　球  罐  [&B]", 32777, "CQTKDLG" },
    { "　关  于  [&A]", 32778, "CAboutPage" },
    { "▲选 项...[&O]", kCommandOptions, nullptr },
};

// A page in its tab. Normally it lays out as the page itself would there: no frame, no background
// of its own, the page's size hints. Where the sheet has to be smaller than its pages, the page
// keeps its template size and scrolls.
class PageScroller : public QScrollArea
{
public:
    explicit PageScroller(PropertyPage *page)
    {
        setObjectName(QStringLiteral("pageScroller"));
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(page->sizePolicy());
        setWidgetResizable(true);
        setWidget(page);
        // setWidget fills the page's background; the tab's own shows through, as it did.
        page->setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
    }

    void SetScrolls(bool scrolls)
    {
        if (m_scrolls == scrolls)
            return;
        m_scrolls = scrolls;
        updateGeometry();
    }

    QSize sizeHint() const override { return widget()->sizeHint(); }
    // A page's controls are built as its tab is first shown, before they are shown with it.
    void setVisible(bool visible) override
    {
        if (visible)
            static_cast<PropertyPage *>(widget())->EnsureBuilt();
        QScrollArea::setVisible(visible);
    }
    // Keys and the wheel go on to the sheet as before, unless the page scrolls.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (m_scrolls)
            QScrollArea::keyPressEvent(event);
        else
            event->ignore();
    }
    void wheelEvent(QWheelEvent *event) override
    {
        if (m_scrolls)
            QScrollArea::wheelEvent(event);
        else
            event->ignore();
    }
    QSize minimumSizeHint() const override
    {
        if (m_scrolls)
            return QScrollArea::minimumSizeHint();
        // What a layout would give the page itself as its least size.
        const QWidget *page = widget();
        const QSize hint = page->minimumSizeHint().expandedTo(QSize(0, 0));
        const QSizePolicy policy = page->sizePolicy();
        QSize least((policy.horizontalPolicy() & QSizePolicy::ShrinkFlag)
                ? hint.width()
                : std::max(hint.width(), page->sizeHint().width()),
            (policy.verticalPolicy() & QSizePolicy::ShrinkFlag) ? hint.height()
                                                                : std::max(hint.height(), page->sizeHint().height()));
        if (page->minimumWidth() > 0)
            least.setWidth(page->minimumWidth());
        if (page->minimumHeight() > 0)
            least.setHeight(page->minimumHeight());
        return least;
    }

private:
    bool m_scrolls = false;
};

} // namespace

CAll::CAll(QWidget *parent)
    : QDialog(parent,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowCloseButtonHint)
    , m_menuBar(new QMenuBar(this))
    , m_menu(nullptr)
    , m_tabs(new QTabWidget(this))
    , m_alwaysOnTop(new QCheckBox(this))
    , m_minimize(new QPushButton(this))
    , m_exit(new QPushButton(this))
    , m_timer(new QTimer(this))
    , m_trayIcon(std::make_unique<CTrayIcon>())
{
    setObjectName(QStringLiteral("sheet"));
    setWindowTitle(QStringLiteral("Davaro 2000"));
    setWindowIcon(QIcon(QStringLiteral(":/app/davaro2000.svg")));

    m_tabs->setObjectName(QStringLiteral("tabs"));
    // All tabs in one row, with scroll arrows where they do not fit.
    m_tabs->setUsesScrollButtons(true);
    m_tabs->tabBar()->setExpanding(false);
    m_tabs->setIconSize(QSize(12, 15));
    m_tabs->setDocumentMode(false);

    BuildMenu();
    BuildButtons();

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(m_menuBar);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->addWidget(m_tabs, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_alwaysOnTop);
    buttons->addStretch(1);
    buttons->addWidget(m_minimize);
    buttons->addSpacing(m_exit->sizeHint().width() + 6);
    buttons->addWidget(m_exit);
    layout->addLayout(buttons);

    m_timer->setObjectName(QStringLiteral("startupTimer"));
    m_timer->setInterval(50);
    m_timer->setSingleShot(false);

    // Message map.
    connect(m_timer, &QTimer::timeout, this, &CAll::OnTimer);
    m_minimize->installEventFilter(this);
    connect(m_alwaysOnTop, &QCheckBox::clicked, this, &CAll::OnAlwaysOnTop);
    connect(m_minimize, &QPushButton::clicked, this, &CAll::OnMinimizeToTray);
    connect(m_exit, &QPushButton::clicked, this, &CAll::reject);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (PropertyPage *shown = page(index))
            shown->EnsureInitialized();
    });

    AddPages();
    m_jobs = new JobController(this, m_menu);
    m_help = new HelpController(this, m_menu);
    AddUserDataMenu();

    // A job file dropped anywhere on the sheet, the boxes that take dropped text included.
    setAcceptDrops(true);
    qApp->installEventFilter(this);
}

void CAll::AddUserDataMenu()
{
    // Before the recent jobs, which the job controller keeps at the end of the menu.
    QAction *before = nullptr;
    for (QAction *action : m_menu->actions()) {
        if (action->objectName() == QLatin1String("separatorRecentJobs"))
            before = action;
    }
    const auto add = [this, before](const QString &text, const char *name) {
        auto *action = new QAction(text, m_menu);
        action->setObjectName(QString::fromLatin1(name));
        m_menu->insertAction(before, action);
        return action;
    };
    m_menu->insertSeparator(before);
    QAction *import = add(QStringLiteral("导入标准表…"), "actionImportTable");
    QAction *remove = add(QStringLiteral("移除本机导入的表…"), "actionRemoveTable");
    QAction *ring = add(QStringLiteral("导入补强圈数据…"), "actionImportRing");
    connect(import, &QAction::triggered, this, [this]() { RunTableImport(this, CurrentTableOf(activePage())); });
    connect(remove, &QAction::triggered, this, [this]() { RunTableRemoval(this); });
    connect(ring, &QAction::triggered, this, &CAll::OnImportRing);
    // The button on a table page's empty grid.
    SetTableImporter([this](QWidget *, const QString &table) { RunTableImport(this, table); });
}

void CAll::OnImportRing()
{
    if (!RunRingImport(this))
        return;
    for (PropertyPage *shown : std::as_const(m_pages)) {
        if (auto *pad = qobject_cast<CRing *>(shown))
            pad->ReloadRingTable();
    }
}

void CAll::done(int result)
{
    if (m_jobs && !m_jobs->MayEnd())
        return;
    QDialog::done(result);
}

CAll::~CAll()
{
    SetTableImporter({});
    // The data source goes first; the pages close their connections after it, as they are destroyed.
    if (m_dataSourceCreated)
        RemoveDataSource();
}

void CAll::AddPages()
{
    // Each page builds its controls when its tab is first shown.
    const PropertyPage::BuildWhenShownScope buildWhenShown;
    AddPage(new CTube);
    AddPage(new CRing);
    AddPage(new CEllipse);
    AddPage(new CVolumn);
    AddPage(new CFlange);
    AddPage(new CMan);
    AddPage(new CBrase);
    AddPage(new CStandardDlg);
    AddPage(new CTankTopDlg);
    AddPage(new CPanTi);
    AddPage(new CQTKDLG);
    AddPage(new CAboutPage);
}

void CAll::BuildMenu()
{
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    m_menu = m_menuBar->addMenu(QStringLiteral("功 能 表[&D] ↓"));
    m_menu->setObjectName(QStringLiteral("menuFunctions"));
    for (const MenuItem &item : kMenuItems) {
        QAction *action = m_menu->addAction(QString::fromUtf8(item.text));
        action->setData(item.commandId);
        const int id = item.commandId;
        connect(action, &QAction::triggered, this, [this, id]() { OnCommand(id); });
    }
    AddSheetMenu();
}

void CAll::BuildButtons()
{
    m_alwaysOnTop->setObjectName(QStringLiteral("checkAlwaysOnTop"));
    m_alwaysOnTop->setProperty("controlId", 9);
    m_alwaysOnTop->setText(QStringLiteral("总在最前面 "));
    m_alwaysOnTop->setChecked(false);
    m_minimize->setObjectName(QStringLiteral("buttonMinimize"));
    m_minimize->setProperty("controlId", 1);
    m_minimize->setText(QStringLiteral("最小化"));
    // Button 1 is the sheet's default button, as the OK button it replaces was.
    m_minimize->setDefault(true);
    m_minimize->setAutoDefault(false);
    m_exit->setObjectName(QStringLiteral("buttonExit"));
    m_exit->setProperty("controlId", 2);
    m_exit->setText(QStringLiteral("退  出"));
    m_exit->setAutoDefault(false);
}

void CAll::AddPage(PropertyPage *page)
{
    // A focused auto-default button would take the default from the sheet's, and give it back to
    // "最小化" alone: the pages that answer Enter with their own button would lose it for good.
    const auto noAutoDefault = [page]() {
        for (QPushButton *button : page->findChildren<QPushButton *>())
            button->setAutoDefault(false);
    };
    noAutoDefault();
    connect(page, &PropertyPage::Built, this, noAutoDefault);
    m_pages.append(page);
    if (m_tabIcon.isNull())
        m_tabIcon = QIcon(QStringLiteral(":/app/tab.svg"));
    m_tabs->addTab(new PageScroller(page), m_tabIcon, page->caption());
}

int CAll::pageCount() const
{
    return static_cast<int>(m_pages.size());
}

PropertyPage *CAll::page(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index) : nullptr;
}

PropertyPage *CAll::activePage() const
{
    return page(m_tabs->currentIndex());
}

void CAll::SetActivePage(int index)
{
    if (index < 0 || index >= pageCount())
        return;
    m_tabs->setCurrentIndex(index);
    page(index)->EnsureInitialized();
}

int CAll::PageIndexOfCommand(int commandId)
{
    int index = 0;
    for (const MenuItem &item : kMenuItems) {
        if (item.commandId == commandId)
            return item.pageClass ? index : -1;
        ++index;
    }
    return -1;
}

void CAll::OnPageCommand(int commandId)
{
    if (commandId == kCommandOptions) {
        OnOptions();
        return;
    }
    // The menu names the page by its class; the sheet shows whichever pages exist.
    const int item = PageIndexOfCommand(commandId);
    if (item < 0)
        return;
    const char *wanted = kMenuItems[item].pageClass;
    for (int i = 0; i < pageCount(); ++i) {
        if (qstrcmp(page(i)->metaObject()->className(), wanted) == 0) {
            SetActivePage(i);
            return;
        }
    }
}

bool CAll::OnCreate()
{
    QStringList messages;
    const bool created = CreateDataSource(&messages);
    for (const QString &text : std::as_const(messages))
        ShowMessage(text);
    if (!created)
        return false;
    m_dataSourceCreated = true;
    m_timer->start();
    return true;
}

int CAll::exec()
{
    if (!m_dataSourceCreated && !OnCreate())
        return QDialog::Rejected;
    if (PropertyPage *first = page(0))
        first->EnsureInitialized();
    if (!m_startJobs.isEmpty()) {
        // Inside the loop, so the sheet is shown and its messages have a window to belong to.
        QTimer::singleShot(0, this, [this]() { OpenJobs(std::exchange(m_startJobs, {})); });
    }
    // QDialog::exec ends its loop whenever the dialog is hidden, but the sheet hides into the
    // notification area and lives on: the run lasts until done() ("退  出", Esc, the close box).
    setResult(QDialog::Rejected);
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    FitToScreen();
    m_running = true;
    show();
    KeepFrameOnScreen(40);
    loop.exec(QEventLoop::DialogExec);
    m_running = false;
    return result();
}

void CAll::SetPagesScroll(bool scroll)
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (auto *scroller = dynamic_cast<PageScroller *>(m_tabs->widget(i)))
            scroller->SetScrolls(scroll);
    }
    // The sheet's least size follows now, before it is shown or resized.
    m_tabs->updateGeometry();
    if (layout()) {
        layout()->invalidate();
        layout()->activate();
    }
}

void CAll::FitToScreen()
{
    const QScreen *shownOn = screen();
    if (!shownOn)
        return;
    // The manager's frame is known once the window has been shown; before, a title bar and borders.
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull()) {
        const int border = 4;
        frame = QMargins(border, style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border);
    }
    FitToScreen(shownOn->availableGeometry(), frame);
}

void CAll::FitToScreen(const QRect &available, const QMargins &frame)
{
    const QSize room = available.size().shrunkBy(frame);
    SetPagesScroll(false);
    const QSize least = minimumSizeHint();
    if (least.width() <= room.width() && least.height() <= room.height())
        return;
    // The sheet's own size stays what the pages grow from, so they keep their template sizes here.
    const QSize natural = sizeHint().expandedTo(least);
    if (!m_defaultSize.isValid())
        m_defaultSize = natural;
    SetPagesScroll(true);
    resize(natural.boundedTo(room));
    move(available.topLeft());
}

void CAll::KeepFrameOnScreen(int triesLeft)
{
    const QWindow *window = windowHandle();
    if (!window || !isVisible() || !screen())
        return;
    if (window->frameMargins().isNull()) {
        if (triesLeft > 0)
            QTimer::singleShot(50, this, [this, triesLeft]() { KeepFrameOnScreen(triesLeft - 1); });
        return;
    }
    const QRect available = screen()->availableGeometry();
    const QRect outer = frameGeometry();
    QPoint shift;
    if (outer.top() < available.top())
        shift.setY(available.top() - outer.top());
    else if (outer.bottom() > available.bottom())
        shift.setY(std::max(available.top() - outer.top(), available.bottom() - outer.bottom()));
    if (outer.left() < available.left())
        shift.setX(available.left() - outer.left());
    else if (outer.right() > available.right())
        shift.setX(std::max(available.left() - outer.left(), available.right() - outer.right()));
    if (!shift.isNull())
        move(pos() + shift);
}

void CAll::OpenJobs(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    m_jobs->Open(paths.first());
    if (paths.size() < 2)
        return;
    QStringList others;
    for (qsizetype i = 1; i < paths.size(); ++i)
        others.append(QDir::toNativeSeparators(paths.at(i)));
    ShowMessage(QStringLiteral("一次只打开一个作业：已打开 %1，以下文件没有打开：\n%2")
                    .arg(QDir::toNativeSeparators(paths.first()), others.join(QLatin1Char('\n'))));
}

void CAll::OnLaterStart(const QStringList &jobFiles)
{
    // Before the run (a start-up message still open) or after it, the files wait for the next run.
    if (!m_running) {
        m_startJobs += jobFiles;
        return;
    }
    ShowInFront();
    OpenHandedJobs(jobFiles);
}

void CAll::OpenHandedJobs(const QStringList &jobFiles)
{
    if (jobFiles.isEmpty())
        return;
    // A dialog of the sheet that is open (a question, the options, work in progress) is finished
    // first; the files wait for it.
    const QWidget *modal = QApplication::activeModalWidget();
    if (BackgroundWorkRunning() || (modal && modal != this)) {
        QTimer::singleShot(200, this, [this, jobFiles]() { OpenHandedJobs(jobFiles); });
        return;
    }
    if (m_jobs->MayEnd())
        OpenJobs(jobFiles);
}

void CAll::ShowInFront()
{
    if (m_trayIcon->m_bIconShown)
        OnShowFromTray();
    else if (!isVisible())
        show();
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    // A dialog of the sheet that is open stays in front of it.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this) {
        modal->raise();
        modal->activateWindow();
    }
}

QStringList CAll::JobFilesOf(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls()) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && QFileInfo(path).suffix().compare(QLatin1String("davaro"), Qt::CaseInsensitive) == 0)
            files.append(path);
    }
    return files;
}

bool CAll::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // The button clicks on this release (or not, released elsewhere); the mark goes with it.
        if (watched == m_minimize && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_minimizeByMouse = true;
            QTimer::singleShot(0, this, [this]() { m_minimizeByMouse = false; });
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        const auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != this)
            break;
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList files = JobFilesOf(drop->mimeData());
        if (files.isEmpty())
            break;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (event->type() == QEvent::Drop) {
            // Once the drop has ended: the question about unsaved changes and the job's messages are
            // boxes of their own.
            QTimer::singleShot(0, this, [this, files]() { OpenHandedJobs(files); });
        }
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void CAll::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The first size is the default one; what the user adds to it, the pages' growing controls take.
    if (!m_defaultSize.isValid())
        m_defaultSize = event->size();
    for (PropertyPage *shown : std::as_const(m_pages))
        shown->SetSheetGrowth(event->size() - m_defaultSize);
}

void CAll::OnTimer()
{
    m_timer->stop();
    m_timerFired = true;
    if (!CurrentSwitches().m_bSound)
        return;
    m_soundRequested = true;
    // The sound plays without holding up the window; without an audio device it is skipped.
    PlayStartSound(this, "qrc:/app/startup.wav");
}

void CAll::OnAlwaysOnTop()
{
    const bool onTop = m_alwaysOnTop->isChecked();
    // setWindowFlag would re-create the window, hiding it on the way. The flag goes to the window
    // as it is instead, and the window manager moves it in or out of the topmost band; position,
    // size, focus and the current tab stay as they are.
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    overrideWindowFlags(flags);
    if (QWindow *window = windowHandle())
        window->setFlags(flags);
    if (!onTop) {
        // Out of the band and in front of the ordinary windows.
        raise();
        activateWindow();
    }
}

void CAll::OnCommand(int commandId)
{
    if (commandId == kCommandShow)
        OnShowFromTray();
    else if (commandId >= kCommandFirst && commandId <= kCommandLast)
        OnPageCommand(commandId);
}

void CAll::OnMinimizeToTray()
{
    const QIcon icon(QStringLiteral(":/app/davaro2000.svg"));
    const bool added = m_trayIcon->AddIcon(
        this, kTrayCallbackMessage, windowTitle(), icon, kTrayIconId, [this](int commandId) { OnCommand(commandId); });
    // Without a tray the sheet stays, so it is never left without a way back.
    if (!added)
        return;
    const bool byKey = !std::exchange(m_minimizeByMouse, false);
    // Where the frame stood: the manager places a window shown again by its client area.
    m_trayPosition = pos();
    hide();
    // The sheet did not vanish, it is in the tray: said once per run after a click on the button,
    // and after every hide by the default-button key, which a user presses in a box without meaning
    // to hide anything.
    if (byKey || !m_trayBalloonShown) {
        m_trayBalloonShown = true;
        m_trayIcon->ShowBalloon(windowTitle(), QString::fromUtf8(kTrayBalloonText));
    }
}

void CAll::OnShowFromTray()
{
    if (m_trayPosition)
        move(*m_trayPosition);
    show();
    m_trayPosition.reset();
    m_trayIcon->DeleteIcon();
}

int CAll::OnTrayMessage(int wParam, int lParam)
{
    return m_trayIcon->OnIconMessage(wParam, lParam);
}

void CAll::SetTrayBackend(std::unique_ptr<TrayBackend> backend)
{
    m_trayIcon = std::make_unique<CTrayIcon>(std::move(backend));
}

void CAll::OnOptions()
{
    COptionsDlg dialog;
    dialog.exec();
}
