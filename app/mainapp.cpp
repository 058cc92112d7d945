// davaro2000 - engineering calculator for process plant design.
#include "app/mainapp.h"

#include "app/call.h"
#include "platform/message.h"
#include "platform/singleinstance.h"

#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>

CMainApp::CMainApp(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // QApplication takes the user's locale for the C library; numbers in boxes and reports are
    // always written with a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    InstallSwitches(this);
    setApplicationName(QStringLiteral("davaro2000"));
    setOrganizationName(QString::fromLatin1(kSettingsOrganisation));
    setWindowIcon(QIcon(QStringLiteral(":/app/davaro2000.svg")));
    LoadQtTranslations(QLocale::system());
    // The templates are laid out for a 12 px font (one dialog unit = 1.5 px across, 1.625 px down).
    QFont font = QApplication::font();
    font.setPixelSize(12);
    setFont(font);
}

CMainApp::~CMainApp()
{
    InstallSwitches(nullptr);
}

bool CMainApp::LoadQtTranslations(const QLocale &locale)
{
    // Qt's own dialogs and standard buttons speak the user's language (Debian's Qt translations).
    if (!m_qtTranslator) {
        m_qtTranslator = new QTranslator(this);
        installTranslator(m_qtTranslator);
    }
    return m_qtTranslator->load(
        locale, QStringLiteral("qt"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

CMainApp *CMainApp::instance()
{
    return qobject_cast<CMainApp *>(QCoreApplication::instance());
}

void CMainApp::LoadSettings()
{
    m_bAutoCellSize = ReadSwitchSetting(QString::fromLatin1(kKeyAutoCellSize));
    m_bFillColor = ReadSwitchSetting(QString::fromLatin1(kKeyFillColor));
    m_bSound = ReadSwitchSetting(QString::fromLatin1(kKeySound));
}

bool CMainApp::InitInstance()
{
    // The mark lives until the process ends, like the running copy it marks.
    static SingleInstance mark;
    if (!mark.TryAcquire()) {
        ShowMessage(QString::fromUtf8(kAlreadyRunningMessage));
        return false;
    }
    LoadSettings();
    CAll sheet;
    // davaro2000 FILE opens a saved job.
    const QStringList args = arguments();
    if (args.size() > 1)
        sheet.OpenJobAtStart(args.at(1));
    sheet.exec();
    return true;
}
