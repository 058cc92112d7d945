// davaro2000 - engineering calculator for process plant design.
// FileWrite as a QIODevice, for Qt's writers (PDF, PNG, SVG, JSON bytes): the device is open for
// writing once made; Commit() puts the file in place by the rule of FileWrite.
#pragma once

#include "core/filewrite.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Reads a whole regular file of at most maxBytes; a FIFO, a device or a folder is refused at once.
// False with reason (the system's text, or why the file was refused) otherwise.
bool ReadRegularFile(const QString &path, qint64 maxBytes, QByteArray &bytes, QString *reason = nullptr);

class FileWriteDevice : public QIODevice
{
public:
    explicit FileWriteDevice(const QString &path, QObject *parent = nullptr);

    // False if the file could not be opened (message() says why).
    bool opened() const { return isOpen(); }
    bool Commit();
    // "path: reason" of the first failure, the path as given.
    QString message() const;
    // The system's text of the first failure.
    QString reason() const;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    QString m_path;
    FileWrite m_file;
};
