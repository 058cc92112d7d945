// davaro2000 - engineering calculator for process plant design.
// The sheet writer (Qt Gui, Qt Svg) and the XLSX writer (libxlsxwriter) of davaro-calc live in a
// module of their own, loaded the first time pdf= or an XLSX file is asked for, so that every other
// command starts with Qt Core, Qt Sql and ODBC alone. Where it is looked for: platform/programmodule.h.
#pragma once

#include "pages/fill/fillexport.h"

#include <QString>

#include <iosfwd>
#include <vector>

class QCoreApplication;
struct CalcSheet;
struct SignalCleanupList;
struct SheetHeader;
class WorkProgress;

struct CliSheetModule
{
    int build; // kCliSheetModuleBuild of the module
    QCoreApplication *(*makeApplication)(int &argc, char **argv);
    bool (*writeSheetPdf)(
        const CalcSheet &sheet, const SheetHeader &header, const QString &path, QString *error, WorkProgress *progress);
    bool (*writeSheetsPdf)(const std::vector<CalcSheet> &sheets, const SheetHeader &header, const QString &path,
        QString *error, WorkProgress *progress);
    FillXlsxWriter writeFillXlsx;
    // The files the module writes beside their targets go on davaro-calc's list, which its signal
    // handler removes.
    void (*shareSignalCleanup)(SignalCleanupList *list);
};

// Changed whenever CliSheetModule or a type it passes changes: a module of another build is refused.
inline constexpr int kCliSheetModuleBuild = 2;
inline constexpr const char *kCliSheetModuleFile = "libdavaro-calc-sheets.so";
// The module's one entry point.
inline constexpr const char *kCliSheetModuleEntry = "davaro_calc_sheet_module";
using CliSheetModuleEntry = const CliSheetModule *(*)();

// The module, loaded on first use; null, with one line on err, when it is missing or of another build.
const CliSheetModule *CliLoadSheetModule(std::ostream &err);

// The Qt Gui application a sheet is laid out with, from the module; null (the reason on err) without it.
QCoreApplication *CliMakeSheetApplication(int &argc, char **argv, std::ostream &err);
