// davaro2000 - engineering calculator for process plant design.
#include "core/filewritedevice.h"

#include <QFile>

bool ReadRegularFile(const QString &path, qint64 maxBytes, QByteArray &bytes, QString *reason)
{
    std::string text;
    std::string why;
    if (!ReadRegularFile(QFile::encodeName(path).toStdString(), static_cast<std::size_t>(maxBytes), text, &why)) {
        if (reason)
            *reason = QString::fromLocal8Bit(why);
        return false;
    }
    bytes = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    return true;
}

FileWriteDevice::FileWriteDevice(const QString &path, QObject *parent)
    : QIODevice(parent)
    , m_path(path)
    , m_file(QFile::encodeName(path).toStdString())
{
    if (m_file.opened())
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 FileWriteDevice::writeData(const char *data, qint64 size)
{
    if (size < 0 || !m_file.Write(data, static_cast<std::size_t>(size))) {
        setErrorString(reason());
        return -1;
    }
    return size;
}

bool FileWriteDevice::Commit()
{
    const bool done = m_file.Commit();
    if (!done)
        setErrorString(reason());
    QIODevice::close();
    return done;
}

QString FileWriteDevice::reason() const
{
    return QString::fromLocal8Bit(m_file.reason());
}

QString FileWriteDevice::message() const
{
    return QStringLiteral("%1: %2").arg(m_path, reason());
}
