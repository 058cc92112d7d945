// davaro2000 - engineering calculator for process plant design.
// The application object: refuses a second running copy, reads the three switches and runs the main
// sheet; the program lives exactly as long as that sheet.
#pragma once

#include "platform/settings.h"

#include <QApplication>
#include <QStringList>

class QLocale;
class QTranslator;

class CMainApp : public QApplication, public SwitchSettings
{
    Q_OBJECT

public:
    CMainApp(int &argc, char **argv);
    ~CMainApp() override;

    // False when another copy is running: that copy is asked to show its sheet (after the message)
    // or handed the job files. True once the sheet has run and gone, the first job file opened in it.
    bool InitInstance(const QStringList &jobFiles = {});
    // Reads AutoCellSize, FillColor and Sound, in that order; a missing key is created empty.
    void LoadSettings();

    // Installs Qt's own catalogue for the locale (the user's at start). False where there is none.
    bool LoadQtTranslations(const QLocale &locale);

    static CMainApp *instance();

private:
    // SIGTERM, SIGHUP (a desktop logging out) and SIGINT end the program as its exit button does.
    void InstallEndSignals();

    QTranslator *m_qtTranslator = nullptr;
};

// What davaro2000's command line asks for; read before any window system is reached.
struct CommandLine
{
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    QStringList jobFiles; // Run: the files named, as absolute paths
    QString error; // Refuse: the one line to print
};
// arguments: as main() gets them, the program's name first.
CommandLine ParseCommandLine(const QStringList &arguments);

// The message of a second start.
inline constexpr const char *kAlreadyRunningMessage = "你已经运行了本程序!";
