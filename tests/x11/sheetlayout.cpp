// davaro2000 - engineering calculator for process plant design.
#include "tests/x11/sheetlayout.h"

#include "platform/propertypage.h"
#include "platform/singleinstance.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

SheetLayout::SheetLayout()
    : m_sheet(std::make_unique<CAll>())
{
    // Its pages fill their lists as the real ones do, from a data source of the test's own.
    m_sheet->OnCreate();
    m_sheet->show();
    QCoreApplication::processEvents();
}

SheetLayout::~SheetLayout() = default;

void SheetLayout::Follow(const QSize &size, int tab)
{
    if (m_sheet->size() != size)
        m_sheet->resize(size);
    if (m_sheet->tabs()->currentIndex() != tab)
        m_sheet->SetActivePage(tab);
    QCoreApplication::processEvents();
}

QPoint SheetLayout::Centre(const QWidget *control) const
{
    return control->mapTo(m_sheet.get(), control->rect().center());
}

QPoint SheetLayout::AlwaysOnTop() const
{
    const QCheckBox *box = m_sheet->alwaysOnTopButton();
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    return box->mapTo(m_sheet.get(), indicator.center());
}

QPoint SheetLayout::Minimize() const
{
    return Centre(m_sheet->minimizeButton());
}

QPoint SheetLayout::Exit() const
{
    return Centre(m_sheet->exitButton());
}

namespace {

// The bar's scroll arrows, left then right, where it shows them.
QList<QToolButton *> ScrollArrows(const QTabBar *bar)
{
    QList<QToolButton *> arrows;
    for (QToolButton *arrow : bar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        if (arrow->isVisible())
            arrows.append(arrow);
    }
    std::sort(arrows.begin(), arrows.end(), [](QToolButton *a, QToolButton *b) { return a->x() < b->x(); });
    return arrows;
}

} // namespace

QPoint SheetLayout::Tab(int index) const
{
    const QTabBar *bar = m_sheet->tabs()->tabBar();
    QRect inView = bar->tabRect(index) & bar->rect();
    const QList<QToolButton *> arrows = ScrollArrows(bar);
    if (!arrows.isEmpty())
        inView &= QRect(0, 0, arrows.first()->x(), bar->height());
    // Only a tab shown wide enough to hit safely.
    if (inView.width() < 12)
        return {};
    return bar->mapTo(m_sheet.get(), inView.center());
}

bool SheetLayout::TabIsRightOfView(int index) const
{
    const QTabBar *bar = m_sheet->tabs()->tabBar();
    return bar->tabRect(index).center().x() > bar->width() / 2;
}

QPoint SheetLayout::ScrollArrow(bool right) const
{
    const QList<QToolButton *> arrows = ScrollArrows(m_sheet->tabs()->tabBar());
    return arrows.size() < 2 ? QPoint() : Centre(right ? arrows.last() : arrows.first());
}

void SheetLayout::ClickTab(const QPoint &at)
{
    QTabBar *bar = m_sheet->tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->mapFrom(m_sheet.get(), at));
    QCoreApplication::processEvents();
}

void SheetLayout::ClickScrollArrow(bool right)
{
    const QList<QToolButton *> arrows = ScrollArrows(m_sheet->tabs()->tabBar());
    if (arrows.size() == 2)
        QTest::mouseClick(right ? arrows.last() : arrows.first(), Qt::LeftButton);
    QCoreApplication::processEvents();
}

QPoint SheetLayout::Box(int tab, const QString &objectName) const
{
    const PropertyPage *page = m_sheet->page(tab);
    for (const QLineEdit *box : page->findChildren<QLineEdit *>()) {
        const bool wanted = objectName.isEmpty() ? box->isVisible() && box->isEnabled() && !box->isReadOnly()
                                                 : box->objectName() == objectName;
        if (wanted)
            return Centre(box);
    }
    return {};
}

RunningSheet::RunningSheet(const XSession &session)
    : m_session(session)
    , m_run(session)
{
}

bool RunningSheet::Start(const QStringList &arguments)
{
    // The copy of the flow before may still be ending: its mark would refuse this one.
    const QString runtime = m_run.environment().value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (!WaitUntil([&]() { return !SingleInstance::AnotherCopyRunning(runtime); }, kStartBoundMs)
        || !m_run.Start(arguments))
        return false;
    m_window = m_run.WaitForSheet();
    if (!m_window)
        return false;
    m_layout.Follow(m_session.Geometry(m_window).size(), m_tab);
    return true;
}

bool RunningSheet::Click(const QPoint &at, int times)
{
    return !at.isNull() && m_session.Click(m_window, at, 1, times);
}

bool RunningSheet::ChooseTab(int index)
{
    m_layout.Follow(m_session.Geometry(m_window).size(), m_tab);
    for (int arrows = 0; m_layout.Tab(index).isNull(); ++arrows) {
        const bool right = m_layout.TabIsRightOfView(index);
        if (arrows > 12 || !Click(m_layout.ScrollArrow(right)))
            return false;
        m_layout.ClickScrollArrow(right);
    }
    const QPoint at = m_layout.Tab(index);
    if (!Click(at))
        return false;
    m_layout.ClickTab(at);
    m_tab = index;
    return m_layout.sheet().tabs()->currentIndex() == index && Sync();
}

QList<WindowId> RunningSheet::OtherWindows() const
{
    QList<WindowId> others;
    const WindowId icon = m_run.TrayIcon();
    for (const WindowId window : m_session.Windows(m_run.pid())) {
        if (window != m_window && window != icon)
            others.append(window);
    }
    return others;
}

bool RunningSheet::Command(const QString &accessKey, int tab)
{
    if (!m_session.Key(QStringLiteral("alt+d")) || !WaitUntil([this]() { return !Menus().isEmpty(); }))
        return false;
    if (!m_session.Key(accessKey) || !WaitUntil([this]() { return Menus().isEmpty(); }))
        return false;
    if (tab < 0)
        return true;
    m_tab = tab;
    m_layout.Follow(m_session.Geometry(m_window).size(), m_tab);
    return Sync();
}

QList<WindowId> RunningSheet::Menus() const
{
    QList<WindowId> menus;
    for (const WindowId window : OtherWindows()) {
        if (m_session.OverrideRedirect(window))
            menus.append(window);
    }
    return menus;
}

QList<WindowId> RunningSheet::Dialogs() const
{
    QList<WindowId> dialogs;
    for (const WindowId window : OtherWindows()) {
        if (!m_session.OverrideRedirect(window))
            dialogs.append(window);
    }
    return dialogs;
}

bool RunningSheet::Sync()
{
    for (int round = 0; round < 20; ++round) {
        if (!m_session.Key(QStringLiteral("alt+d")))
            return false;
        bool menu = false;
        bool dialog = false;
        if (!WaitUntil([&]() {
                menu = !Menus().isEmpty();
                dialog = !Dialogs().isEmpty();
                return menu || dialog;
            }))
            return false;
        // Escape closes the drop-down and leaves the menu bar in its keyboard mode (where Enter
        // would open it again); a second Escape, taken by the bar, ends that mode.
        if (menu)
            return m_session.Key(QStringLiteral("Escape")) && WaitUntil([this]() { return Menus().isEmpty(); })
                && m_session.Key(QStringLiteral("Escape"));
        // A page may say several things in a row: the box answered has to go, the next one (a
        // new window) is answered in the next round.
        const QList<WindowId> answered = Dialogs();
        if (answered.isEmpty())
            continue;
        ++m_messagesAnswered;
        if (!m_session.Key(QStringLiteral("Return"))
            || !WaitUntil([&]() { return !m_session.Mapped(answered.first()); }))
            return false;
    }
    return false;
}

bool RunningSheet::WaitShown(bool shown, int boundMs)
{
    return WaitUntil([&]() { return m_session.Mapped(m_window) == shown; }, boundMs);
}

WindowId RunningSheet::WaitTrayIcon(int boundMs)
{
    // The icon is mapped before the tray host has placed it: a click then lands where it no longer
    // is. It is ready once it has kept one place for two looks in a row.
    WindowId icon = 0;
    QRect last;
    const bool placed = WaitUntil(
        [&]() {
            const WindowId now = m_run.TrayIcon();
            const QRect geometry = now ? m_session.Geometry(now) : QRect();
            const bool same = now != 0 && now == icon && geometry == last;
            icon = now;
            last = geometry;
            return same;
        },
        boundMs);
    return placed ? icon : 0;
}

bool RunningSheet::OpenTrayMenu(WindowId icon)
{
    // A click the icon got before it was ready to answer is given again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!m_session.Click(icon, QPoint(8, 8), 3))
            return false;
        if (WaitUntil([this]() { return !Menus().isEmpty(); }, kStepBoundMs / 2))
            return true;
    }
    return false;
}

bool RunningSheet::ShowFromTray(WindowId icon)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!m_session.Click(icon, QPoint(8, 8), 1, 2))
            return false;
        if (WaitShown(true, kStepBoundMs / 2))
            return true;
    }
    return false;
}

bool RunningSheet::Exit()
{
    return Click(m_layout.Exit()) && m_run.WaitForExit();
}
