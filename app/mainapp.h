// davaro2000 - engineering calculator for process plant design.
// The application object: refuses a second running copy, reads the three switches and runs the main
// sheet; the program lives exactly as long as that sheet.
#pragma once

#include "platform/settings.h"

#include <QApplication>

class QLocale;
class QTranslator;

class CMainApp : public QApplication, public SwitchSettings
{
    Q_OBJECT

public:
    CMainApp(int &argc, char **argv);
    ~CMainApp() override;

    // False when another copy is running (after its message); true once the sheet has run and gone.
    bool InitInstance();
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

// The message of a second start.
inline constexpr const char *kAlreadyRunningMessage = "你已经运行了本程序!";
