// davaro2000 - engineering calculator for process plant design.
// Where the controls of the running sheet are. Qt draws its controls inside the one X window of the
// sheet, so X tools cannot see them; a second sheet, built offscreen in the test with the same code
// and fonts and kept at the real window's size and tab, tells where each control lies in that
// window. Every action given to the real sheet that changes the layout (a tab chosen) is given to
// this one too.
#pragma once

#include "app/call.h"
#include "platform/message.h"
#include "tests/x11/xsession.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <memory>

class QWidget;

class SheetLayout
{
public:
    SheetLayout();
    ~SheetLayout();

    // The real window's client size, and the tab it shows.
    void Follow(const QSize &size, int tab);

    CAll &sheet() { return *m_sheet; }

    // Centres, in the sheet window's coordinates.
    QPoint Centre(const QWidget *control) const;
    QPoint AlwaysOnTop() const; // the check box itself, not its text
    QPoint Minimize() const;
    QPoint Exit() const;
    // A point of the tab's button that is in view; a null point when the tab is scrolled out of
    // view (click the bar's arrow towards it, ScrollArrow(TabIsRightOfView()), and ask again).
    QPoint Tab(int index) const;
    bool TabIsRightOfView(int index) const;
    QPoint ScrollArrow(bool right) const;
    // Mirror a click on the tab bar (at a point in the sheet's coordinates) and on one of its arrows.
    void ClickTab(const QPoint &at);
    void ClickScrollArrow(bool right);
    // The first edit box of the tab's page, by object name (empty: the first that takes input);
    // a null point when the page has none.
    QPoint Box(int tab, const QString &objectName = QString()) const;

private:
    MessageCapture m_messages; // what its pages would say goes nowhere
    std::unique_ptr<CAll> m_sheet;
};

// The running program's sheet, driven as a user drives it: clicks in its window, keys, the menu.
class RunningSheet
{
public:
    explicit RunningSheet(const XSession &session);

    // Starts the program (with these arguments) and waits until its sheet is shown. False: no sheet came.
    bool Start(const QStringList &arguments = {});

    ProgramRun &run() { return m_run; }
    WindowId window() const { return m_window; }
    SheetLayout &layout() { return m_layout; }
    int tab() const { return m_tab; }

    // A click at a point of the sheet window.
    bool Click(const QPoint &at, int times = 1);
    // Through the tab bar: scrolls it as far as needed, clicks the tab's button, then Sync().
    bool ChooseTab(int index);
    // Through the menu "功 能 表[&D] ↓": Alt+D, then the item's access key. tab: the tab the item
    // shows, then Sync(); -1: an item that opens a dialog, left open.
    bool Command(const QString &accessKey, int tab);
    // Returns once the program has handled every input given before: it opens the menu and closes
    // it again. A message box that a page shows on the way (a table or side file this data set
    // lacks) is answered with Enter and counted. False when the sheet does not answer.
    bool Sync();
    int messagesAnswered() const { return m_messagesAnswered; }
    // Visible drop-down and pop-up menus of the program, and its dialogs and message boxes.
    QList<WindowId> Menus() const;
    QList<WindowId> Dialogs() const;
    // The sheet mapped (shown) or not, waited for.
    bool WaitShown(bool shown, int boundMs = kStepBoundMs);
    // The icon in the tray, waited for; 0 when none came.
    WindowId WaitTrayIcon(int boundMs = kStepBoundMs);
    // The icon's menu opened with a right click, and the sheet shown with a double click; a click
    // whose effect did not come is given again.
    bool OpenTrayMenu(WindowId icon);
    bool ShowFromTray(WindowId icon);
    // Visible windows of the program besides the sheet and its icon (menus, dialogs, message boxes).
    QList<WindowId> OtherWindows() const;
    // "退  出", and the end of the run.
    bool Exit();

private:
    const XSession &m_session;
    ProgramRun m_run;
    SheetLayout m_layout;
    WindowId m_window = 0;
    int m_tab = 0;
    int m_messagesAnswered = 0;
};
