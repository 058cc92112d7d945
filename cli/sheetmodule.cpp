// davaro2000 - engineering calculator for process plant design.
#include "cli/sheetmodule.h"
#include "core/filewrite.h"

#include "platform/programmodule.h"

#include <ostream>
#include <string>

const CliSheetModule *CliLoadSheetModule(std::ostream &err)
{
    static const CliSheetModule *loaded = nullptr;
    if (loaded)
        return loaded;
    std::string reason;
    if (void *module = OpenProgramModule(kCliSheetModuleFile, reason)) {
        const auto entry = reinterpret_cast<CliSheetModuleEntry>(ProgramModuleEntry(module, kCliSheetModuleEntry));
        const CliSheetModule *table = entry ? entry() : nullptr;
        if (table && table->build == kCliSheetModuleBuild) {
            table->shareSignalCleanup(SignalCleanupListOfProcess());
            return loaded = table;
        }
        reason = std::string(kCliSheetModuleFile) + " is of another build of davaro-calc";
    }
    err << "davaro-calc: the sheet and XLSX writer could not be loaded (" << reason
        << "); reinstall davaro2000 to write PDF or XLSX files\n";
    return nullptr;
}

QCoreApplication *CliMakeSheetApplication(int &argc, char **argv, std::ostream &err)
{
    const CliSheetModule *module = CliLoadSheetModule(err);
    return module ? module->makeApplication(argc, argv) : nullptr;
}
