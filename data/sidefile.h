// davaro2000 - engineering calculator for process plant design.
// The side files ring.lib and ft.lib: where a page finds them, and where the one it read came from,
// said on its calculation sheet (the file itself, whether it came with the program or is the user's
// own, and when it was last changed).
#pragma once

#include "data/connectionsettings.h"

#include <QByteArray>
#include <QString>

#include <string>

// ring.lib and ft.lib are a few kilobytes: a larger file is not one of them.
inline constexpr qint64 kSideFileMaxBytes = 16 << 20;

// ring.lib or ft.lib: the user folder's copy when there is one, else the data folder's.
QString SideFilePath(const QString &fileName);

// Reads the side file at path whole. A failure leaves problem empty where there is no file (the
// page's own question then), else "PATH: the system's reason" (a FIFO, a folder, no permission).
bool ReadSideFile(const QString &path, QByteArray &bytes, QString &problem);

// "ring.lib：/path/ring.lib（用户自己的文件，修改于 2026-12-20 10:00）" (UTF-8), for the file at path as
// it was read; a file that is gone says so.
std::string DescribeDataFile(const QString &path);
// The standards database the lookups of this process read: the office server or the file.
std::string DescribeDatabase();
