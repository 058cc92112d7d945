// davaro2000 - engineering calculator for process plant design.
// Runs davaro-calc's command frame in the test process (link davaro_cli_core and the command files).
#pragma once

#include "cli/command.h"

#include <QString>
#include <QStringList>
#include <sstream>
#include <string>
#include <vector>

struct CliRun
{
    int status;
    QString out;
    QString err;
};

// command: put before the arguments unless empty.
inline CliRun RunCli(const QString &command, const QStringList &args)
{
    std::vector<std::string> argv;
    if (!command.isEmpty())
        argv.push_back(command.toStdString());
    for (const QString &arg : args)
        argv.push_back(arg.toStdString());
    std::ostringstream out;
    std::ostringstream err;
    const int status = CliMain(argv, out, err);
    return { status, QString::fromStdString(out.str()), QString::fromStdString(err.str()) };
}
