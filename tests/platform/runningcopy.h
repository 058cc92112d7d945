// davaro2000 - engineering calculator for process plant design.
// A running copy of the program for tests of a later start: a thread of its own holds the mark and
// answers on its socket, as the running program's event loop would, while the test makes the later
// start on its own thread (which waits for the answer).
#pragma once

#include "platform/singleinstance.h"

#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QThread>

class RunningCopy : public QThread
{
public:
    // lockFolder as SingleInstance takes it (empty: the user's own place).
    explicit RunningCopy(const QString &lockFolder = QString())
        : m_folder(lockFolder)
    {
        start();
        m_ready.acquire();
    }
    ~RunningCopy() override
    {
        quit();
        wait();
    }

    bool listening() const { return m_listening; }
    QList<QStringList> requests() const
    {
        QMutexLocker locker(&m_mutex);
        return m_requests;
    }

protected:
    void run() override
    {
        SingleInstance mark(m_folder);
        m_listening = mark.Listen([this](const QStringList &files) {
            QMutexLocker locker(&m_mutex);
            m_requests.append(files);
        });
        m_ready.release();
        exec();
    }

private:
    QString m_folder;
    QSemaphore m_ready;
    bool m_listening = false;
    mutable QMutex m_mutex;
    QList<QStringList> m_requests;
};
