// davaro2000 - engineering calculator for process plant design.
#include "app/mainapp.h"

#include "app/call.h"
#include "platform/message.h"
#include "platform/singleinstance.h"

#include "core/filewrite.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QSocketNotifier>
#include <QTranslator>
#include <clocale>
#include <csignal>
#include <fcntl.h>
#include <memory>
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

bool CMainApp::InitInstance(const QStringList &jobFiles)
{
    // The mark lives until the process ends, like the running copy it marks.
    static SingleInstance mark;
    if (!mark.TryAcquire()) {
        // Files go to the running copy, which opens the first; a start without any says the copy
        // runs, then brings its sheet to the front (out of the tray where it waits there).
        if (jobFiles.isEmpty()) {
            ShowMessage(QString::fromUtf8(kAlreadyRunningMessage));
            SingleInstance::TellRunningCopy({});
        } else if (!SingleInstance::TellRunningCopy(jobFiles)) {
            ShowMessage(QString::fromUtf8(kAlreadyRunningMessage));
        }
        return false;
    }
    // Listening at once: a later start that comes while the sheet is being made waits in the socket's
    // queue, and its request is taken once the sheet runs.
    auto sheetRunning = std::make_shared<QPointer<CAll>>();
    mark.Listen([sheetRunning](const QStringList &files) {
        if (*sheetRunning)
            (*sheetRunning)->OnLaterStart(files);
    });
    LoadSettings();
    CAll sheet;
    *sheetRunning = &sheet;
    sheet.OpenJobsAtStart(jobFiles);
    sheet.exec();
    return true;
}

CommandLine ParseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("FILE"), QString(), QStringLiteral("[FILE...]"));
    CommandLine line;
    if (!parser.parse(arguments)) {
        line.action = CommandLine::Action::Refuse;
        // Named as typed: the first argument that is an option of none of ours, or one of ours with
        // a value.
        for (qsizetype i = 1; i < arguments.size() && line.error.isEmpty(); ++i) {
            const QString &argument = arguments.at(i);
            if (argument == QLatin1String("--"))
                break;
            const QString name = argument.section(QLatin1Char('='), 0, 0);
            if (!name.startsWith(QLatin1Char('-')) || name == QLatin1String("-"))
                continue;
            const bool ours
                = name == QLatin1String("-h") || name == QLatin1String("--help") || name == QLatin1String("--version");
            if (!ours)
                line.error = QStringLiteral("davaro2000: unknown option '%1'; see davaro2000 --help").arg(name);
            else if (name != argument)
                line.error = QStringLiteral("davaro2000: option '%1' takes no value").arg(name);
        }
        if (line.error.isEmpty())
            line.error = QStringLiteral("davaro2000: %1").arg(parser.errorText());
        return line;
    }
    if (parser.isSet(help)) {
        line.action = CommandLine::Action::Help;
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::Version;
        return line;
    }
    // Absolute: a running copy that is handed them works in a folder of its own.
    for (const QString &file : parser.positionalArguments())
        line.jobFiles.append(QFileInfo(file).absoluteFilePath());
    return line;
}
