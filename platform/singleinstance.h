// davaro2000 - engineering calculator for process plant design.
// Marks the running copy of the program, one per user, and lets a later start talk to it. The mark
// is a lock file named after the program's mark "vivedo2000.zez" in the user's runtime folder
// ($XDG_RUNTIME_DIR); where that is unset, in the temporary folder under a name that carries the
// user's id. Beside it the running copy listens on a local socket: a later start asks it there to
// show its sheet, and hands it the job files it was given.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

class SingleInstance
{
public:
    // lockFolder empty: the user's runtime folder, else the temporary folder (per-user names).
    explicit SingleInstance(const QString &lockFolder = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when no other live copy holds the mark; the mark is then ours until destruction.
    // A mark left by a copy that died does not count.
    bool TryAcquire();

    QString lockFilePath() const;
    QString socketPath() const;

    // The running copy (the mark held): listens for later starts. Each request comes to onRequest
    // from the event loop, with the job files of that start (none: it only asks to be shown). A
    // socket left by a copy that was killed is taken over. False when nothing can listen there.
    bool Listen(std::function<void(const QStringList &jobFiles)> onRequest);

    // A later start: hands the request to the copy that holds the mark. True once that copy has taken
    // it; false when none answers within boundMs (none listens, or it does not read).
    static bool TellRunningCopy(const QStringList &jobFiles, const QString &lockFolder = QString(), int boundMs = 5000);

    // Whether a live copy holds the mark now (the mark is taken and given back at once).
    static bool AnotherCopyRunning(const QString &lockFolder = QString());

private:
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
    QString m_path;
    QString m_socketPath;
};
