// davaro2000 - engineering calculator for process plant design.
//
// CAll is the program's one window, and this is where to start reading.
//
// The sheet owns the twelve pages (one PropertyPage each, in tab order), its menu "功 能 表[&D] ↓", the
// tab image and the row of three buttons. When it opens it adds the ODBC data source "flange" over
// flange.dat (data/datasource.h); when it goes it removes it again, before its pages close their
// connections.
//
// A lookup travels: tab or menu -> the page's first showing runs its OnInitDialog (lists, its
// TableLoader connects over the data source) -> a selection forms "select all * from <table>" from the
// page's own fixed texts -> the loader reads the rows as text into the page's GridCtrl, sized and
// coloured by the switches of the running CMainApp.
// A calculation travels: the page's button -> UpdateData takes the edit boxes into the fields
// (platform/dataexchange.h) -> the page's UI-free Compute... function (pages/<page>/<page>calc.h,
// also used by davaro-calc) -> the returned texts into the result box, fields or list.
#pragma once

#include "app/pagesheet.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class PropertyPage;
class CTrayIcon;
class HelpController;
class JobController;
class QAction;
class QCheckBox;
class QMenu;
class QMenuBar;
class QMargins;
class QMimeData;
class QPrintPreviewDialog;
struct SheetHeader;
class QPushButton;
class QRect;
class QTabWidget;
class QTimer;
class TrayBackend;

class CAll : public QDialog, public PageSheet
{
    Q_OBJECT

public:
    explicit CAll(QWidget *parent = nullptr);
    ~CAll() override;

    // Creates the data source, then runs the sheet until it is done ("退  出", Esc, the close box);
    // hiding it into the notification area does not end the run. Returns Rejected at once, without
    // showing the sheet, when the data source cannot be created.
    int exec() override;

    // Window creation: the data source, then the 50 ms start-up timer. False: creation aborted.
    bool OnCreate();

    void AddPage(PropertyPage *page);
    QWidget *sheetWindow() override { return this; }
    int pageCount() const override;
    PropertyPage *page(int index) const override;
    PropertyPage *activePage() const override;
    void SetActivePage(int index);

    // A command of the menu bar (ids 32771 to 49998); ids without a page do nothing.
    void OnPageCommand(int commandId);
    void OnAlwaysOnTop();

    // Every command of the sheet's menus: the page commands, and "show" (49999) of the icon's menu.
    void OnCommand(int commandId);
    // "最小化": hides the sheet into the notification area, where there is one.
    void OnMinimizeToTray();
    // "show": the sheet again, the icon removed.
    void OnShowFromTray();
    // The icon's callback message (1034).
    int OnTrayMessage(int wParam, int lParam);
    CTrayIcon *trayIcon() const { return m_trayIcon.get(); }
    // Tests put a tray of their own in place of the platform's.
    void SetTrayBackend(std::unique_ptr<TrayBackend> backend);

    QMenuBar *menuBar() const { return m_menuBar; }
    QMenu *functionMenu() const { return m_menu; }
    QTabWidget *tabs() const { return m_tabs; }
    QCheckBox *alwaysOnTopButton() const { return m_alwaysOnTop; }
    QPushButton *minimizeButton() const { return m_minimize; }
    QPushButton *exitButton() const { return m_exit; }
    // Whether the start-up timer has fired (it fires once).
    bool startupTimerFired() const { return m_timerFired; }
    // Whether the timer asked for the start-up sound (the sound setting was on).
    bool startupSoundRequested() const { return m_soundRequested; }

    // The tab index each menu command shows, -1 for none.
    static int PageIndexOfCommand(int commandId);

    // Saved jobs: the menu entries, the caption, the question before ending with unsaved changes.
    JobController *jobs() const { return m_jobs; }
    // The manual and F1 (app/helpwindow).
    HelpController *help() const { return m_help; }
    // Jobs to open once the sheet runs (davaro2000 FILE...).
    void OpenJobAtStart(const QString &path) { m_startJobs = QStringList { path }; }
    void OpenJobsAtStart(const QStringList &paths) { m_startJobs = paths; }
    // Opens the first job file; the others are named in one message, unopened.
    void OpenJobs(const QStringList &paths);
    // Another start of the program (davaro2000 [FILE...] while this copy runs): the sheet comes to the
    // front, out of the tray as "show" brings it, and opens the files as "打开作业…" would, asking
    // about unsaved changes first.
    void OnLaterStart(const QStringList &jobFiles);
    void ShowInFront();
    // The job files among dragged data: local files named *.davaro.
    static QStringList JobFilesOf(const QMimeData *data);

    // Where the screen's room (its available area less the manager's frame) is smaller than the
    // sheet, the sheet is made to fit: its pages scroll in their tabs, so the tab bar, the buttons
    // and every control of a page stay in reach. Elsewhere the sheet keeps its own size. exec()
    // fits the sheet before it shows it.
    void FitToScreen();
    // The same for a screen area and frame given (the window's place is that area's corner).
    void FitToScreen(const QRect &available, const QMargins &frame);
    // Once the manager has framed the sheet: a frame that reaches past the screen's free area is
    // moved inside it (a title bar above the screen cannot be taken to move the window). Tries again
    // while the frame is not known yet.
    void KeepFrameOnScreen(int triesLeft);
    // Every way the sheet ends comes here: with unsaved changes of a job, the user is asked first.
    void done(int result) override;

    // Calculation sheets (app/callsheet.cpp): "打印计算书…" and "导出计算书 PDF…" act on the current
    // page's last calculation; printing goes through a print preview, painted as the PDF is. The
    // dialogs can be replaced, for tests: the save dialog returns the chosen path (empty: cancelled);
    // the preview is run on the dialog made and wired (its paintRequested paints the sheet) and
    // returns whether it printed.
    void OnPrintSheet();
    void OnExportSheet();
    using SheetPathChooser = std::function<QString(QWidget *parent, const QString &proposedPath)>;
    using SheetPrintChooser = std::function<bool(QPrintPreviewDialog &preview)>;
    void SetSheetPathChooser(SheetPathChooser chooser) { m_chooseSheetPath = std::move(chooser); }
    void SetSheetPrintChooser(SheetPrintChooser chooser) { m_choosePrinter = std::move(chooser); }
    QAction *printSheetAction() const { return m_printSheet; }
    QAction *exportSheetAction() const { return m_exportSheet; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Drags of job files onto any part of the sheet, and how "最小化" was pressed.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OnTimer();
    void OnOptions();
    void BuildMenu();
    void BuildButtons();
    void AddPages();
    void AddSheetMenu();
    // The entries that add the desk's own tables and ring.lib, after the job entries.
    void AddUserDataMenu();
    void OnImportRing();
    SheetHeader SheetHeaderOfJob();
    void SetPagesScroll(bool scroll);
    // Job files from outside (a later start, a drop), opened as "打开作业…" would.
    void OpenHandedJobs(const QStringList &jobFiles);

    QMenuBar *m_menuBar;
    QMenu *m_menu;
    QTabWidget *m_tabs;
    QCheckBox *m_alwaysOnTop;
    QPushButton *m_minimize;
    QPushButton *m_exit;
    QTimer *m_timer;
    QList<PropertyPage *> m_pages;
    std::unique_ptr<CTrayIcon> m_trayIcon;
    QIcon m_tabIcon; // every tab's, read once
    bool m_dataSourceCreated = false;
    bool m_trayBalloonShown = false;
    bool m_minimizeByMouse = false; // "最小化" is being clicked, not pressed by the default-button key
    bool m_running = false; // inside exec()'s loop
    std::optional<QPoint> m_trayPosition; // the frame's place while the sheet is in the tray
    bool m_timerFired = false;
    bool m_soundRequested = false;
    QSize m_defaultSize; // the size the sheet first took: the templates' own
    JobController *m_jobs = nullptr;
    HelpController *m_help = nullptr;
    QStringList m_startJobs;
    QAction *m_printSheet = nullptr;
    QAction *m_exportSheet = nullptr;
    SheetPathChooser m_chooseSheetPath;
    SheetPrintChooser m_choosePrinter;
};

// Command ids of the menu bar.
inline constexpr int kCommandFirst = 32771;
inline constexpr int kCommandLast = 49998;
inline constexpr int kCommandOptions = 32780;
