// davaro2000 - engineering calculator for process plant design.
// The module davaro-calc loads for calculation sheets and XLSX files (cli/sheetmodule.h).
#include "cli/sheetmodule.h"
#include "core/filewrite.h"
#include "sheet/sheetwriter.h"

#include <QGuiApplication>

namespace {

QCoreApplication *MakeApplication(int &argc, char **argv)
{
    return new QGuiApplication(argc, argv);
}

const CliSheetModule kModule {
    kCliSheetModuleBuild,
    MakeApplication,
    WriteSheetPdf,
    WriteSheetsPdf,
    WriteFillXlsx,
    ShareSignalCleanupList,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const CliSheetModule *davaro_calc_sheet_module()
{
    return &kModule;
}
