// davaro2000 - engineering calculator for process plant design.
// Marks the running copy of the program. The lock file lives in the temporary folder (the runtime
// folder may be unset) and is named after the program's mark "vivedo2000.zez".
#pragma once

#include <QString>
#include <memory>

class QLockFile;

class SingleInstance
{
public:
    // lockFolder empty: QDir::tempPath().
    explicit SingleInstance(const QString &lockFolder = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when no other live copy holds the mark; the mark is then ours until destruction.
    // A mark left by a copy that died does not count.
    bool TryAcquire();

    QString lockFilePath() const;

    // Whether a live copy holds the mark now (the mark is taken and given back at once).
    static bool AnotherCopyRunning(const QString &lockFolder = QString());

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_path;
};
