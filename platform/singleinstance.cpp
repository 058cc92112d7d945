// davaro2000 - engineering calculator for process plant design.
#include "platform/singleinstance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>
#include <unistd.h>

namespace {

// What a later start sends: this word, then its job files. The running copy answers one byte.
constexpr quint32 kRequestMark = 0x44763230; // "Dv20"
constexpr char kTaken = 'k';

struct MarkPlace
{
    QString lock;
    QString socket;
};

MarkPlace PlaceOf(const QString &lockFolder)
{
    QString folder = lockFolder;
    QString name = QStringLiteral("vivedo2000.zez");
    if (folder.isEmpty()) {
        // The runtime folder is the user's own; the temporary folder is shared by every user of the
        // machine, so there the names carry the user's id.
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
            folder = runtime;
        } else {
            folder = QDir::tempPath();
            name += QLatin1Char('-') + QString::number(::getuid());
        }
    }
    const QDir dir(folder);
    return { dir.filePath(name + QStringLiteral(".lock")), dir.filePath(name + QStringLiteral(".socket")) };
}

} // namespace

SingleInstance::SingleInstance(const QString &lockFolder)
{
    const MarkPlace place = PlaceOf(lockFolder);
    m_path = place.lock;
    m_socketPath = place.socket;
    m_lock = std::make_unique<QLockFile>(m_path);
    // Never treat a live copy's mark as stale by its age: the program runs for hours. A mark whose
    // process is gone is still recognised as stale by QLockFile (it checks the process id).
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

bool SingleInstance::TryAcquire()
{
    return m_lock->isLocked() || m_lock->tryLock(0);
}

QString SingleInstance::lockFilePath() const
{
    return m_path;
}

QString SingleInstance::socketPath() const
{
    return m_socketPath;
}

bool SingleInstance::Listen(std::function<void(const QStringList &jobFiles)> onRequest)
{
    if (!TryAcquire())
        return false;
    if (m_server && m_server->isListening())
        return true;
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // With the mark ours, a socket already there is a dead copy's.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath))
        return false;
    QLocalServer *server = m_server.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [server, onRequest]() {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, server, onRequest]() {
                QDataStream in(socket);
                in.setVersion(QDataStream::Qt_6_0);
                in.startTransaction();
                quint32 mark = 0;
                QStringList files;
                in >> mark >> files;
                if (!in.commitTransaction())
                    return; // the rest is still on its way
                if (mark != kRequestMark) {
                    socket->abort();
                    return;
                }
                socket->write(&kTaken, 1);
                socket->flush();
                socket->disconnectFromServer();
                // From the loop: what the request does may ask the user, in a loop of its own.
                QTimer::singleShot(0, server, [onRequest, files]() { onRequest(files); });
            });
        }
    });
    return true;
}

bool SingleInstance::TellRunningCopy(const QStringList &jobFiles, const QString &lockFolder, int boundMs)
{
    const QString path = PlaceOf(lockFolder).socket;
    const QDeadlineTimer deadline(boundMs);
    QLocalSocket socket;
    // The running copy may have taken the mark a moment ago and not yet listen.
    for (;;) {
        socket.connectToServer(path);
        if (socket.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 0))))
            break;
        socket.abort();
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    QByteArray request;
    QDataStream out(&request, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kRequestMark << jobFiles;
    socket.write(request);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 0))))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 0))))
            return false;
    }
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == kTaken;
}

bool SingleInstance::AnotherCopyRunning(const QString &lockFolder)
{
    SingleInstance probe(lockFolder);
    return !probe.TryAcquire();
}
