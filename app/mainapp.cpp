// davaro2000 - engineering calculator for process plant design.
#include "app/mainapp.h"

#include "app/call.h"
#include "platform/message.h"
#include "platform/singleinstance.h"

#include "core/filewrite.h"

#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QTranslator>
#include <clocale>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_endPipe[2] = { -1, -1 };

// Only a byte into the pipe here; the event loop does the rest.
void OnEndSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_endPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

CMainApp::CMainApp(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // QApplication takes the user's locale for the C library; numbers in boxes and reports are
    // always written with a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    IgnoreFileSizeSignal();
    InstallEndSignals();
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

void CMainApp::InstallEndSignals()
{
    if (::pipe2(g_endPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_endPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, []() {
        char bytes[16];
        while (::read(g_endPipe[0], bytes, sizeof bytes) > 0) { }
        // Every loop ends, the sheet's and any box's, and no new one starts: the program goes as by
        // "退  出" (data source removed, settings and the mark released) without asking about an
        // unsaved job, whose file stays as it was.
        QCoreApplication::exit(0);
    });
    struct sigaction action
    {
    };
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : { SIGTERM, SIGHUP, SIGINT })
        ::sigaction(signal, &action, nullptr);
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
