// davaro2000 - engineering calculator for process plant design.
// Runs the built davaro-calc as a process of its own, in the test's environment, as a script would.
#pragma once

#include "tests/common/testenv.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>

struct CalcProcessRun
{
    int status = -1; // -1: it did not end within the bound, or crashed
    QByteArray out;
    QByteArray err;
};

inline CalcProcessRun RunCalcProcess(const QStringList &args, int boundMs = 120000)
{
    QProcess process;
    process.start(BuildBinFolder() + QStringLiteral("/davaro-calc"), args);
    CalcProcessRun run;
    if (!process.waitForFinished(boundMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
