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

#include <QCheckBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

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
    for (QPushButton *button : page->findChildren<QPushButton *>())
        button->setAutoDefault(false);
    m_pages.append(page);
    m_tabs->addTab(page, QIcon(QStringLiteral(":/app/tab.svg")), page->caption());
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
    if (!m_startJob.isEmpty()) {
        // Inside the loop, so the sheet is shown and its messages have a window to belong to.
        QTimer::singleShot(0, this, [this]() { m_jobs->Open(m_startJob); });
    }
    // QDialog::exec ends its loop whenever the dialog is hidden, but the sheet hides into the
    // notification area and lives on: the run lasts until done() ("退  出", Esc, the close box).
    setResult(QDialog::Rejected);
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    loop.exec(QEventLoop::DialogExec);
    return result();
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
    // Where the frame stood: the manager places a window shown again by its client area.
    m_trayPosition = pos();
    hide();
    // Once per run: the sheet did not vanish, it is in the tray.
    if (!m_trayBalloonShown) {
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
