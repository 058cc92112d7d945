// davaro2000 - engineering calculator for process plant design.
#include "platform/singleinstance.h"

#include <QDir>
#include <QLockFile>

SingleInstance::SingleInstance(const QString &lockFolder)
{
    const QString folder = lockFolder.isEmpty() ? QDir::tempPath() : lockFolder;
    m_path = QDir(folder).filePath(QStringLiteral("vivedo2000.zez.lock"));
    m_lock = std::make_unique<QLockFile>(m_path);
    // Never treat a live copy's mark as stale by its age: the program runs for hours. A mark whose
    // process is gone is still recognised as stale by QLockFile (it checks the process id).
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::TryAcquire()
{
    return m_lock->isLocked() || m_lock->tryLock(0);
}

QString SingleInstance::lockFilePath() const
{
    return m_path;
}

bool SingleInstance::AnotherCopyRunning(const QString &lockFolder)
{
    SingleInstance probe(lockFolder);
    return !probe.TryAcquire();
}
