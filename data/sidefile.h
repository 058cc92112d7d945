// davaro2000 - engineering calculator for process plant design.
// Where a data file a page read came from, said on its calculation sheet: the file itself, whether it
// came with the program or is the user's own, and when it was last changed.
#pragma once

#include <QString>

#include <string>

// "ring.lib：/path/ring.lib（用户自己的文件，修改于 2026-12-20 10:00）" (UTF-8), for the file at path as
// it was read; a file that is gone says so.
std::string DescribeDataFile(const QString &path);
// The standards database the lookups of this process read: the office server or the file.
std::string DescribeDatabase();
