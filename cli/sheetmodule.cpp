// davaro2000 - engineering calculator for process plant design.
#include "cli/sheetmodule.h"

#include <cstdlib>
#include <dlfcn.h>
#include <limits.h>
#include <ostream>
#include <string>
#include <unistd.h>

namespace {

// The folder of the running program.
std::string ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t size = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (size <= 0)
        return {};
    const std::string program(path, static_cast<std::size_t>(size));
    return program.substr(0, program.rfind('/'));
}

} // namespace

const CliSheetModule *CliLoadSheetModule(std::ostream &err)
{
    static const CliSheetModule *loaded = nullptr;
    if (loaded)
        return loaded;
    std::vector<std::string> candidates;
    if (const char *named = std::getenv("DAVARO_CALC_MODULE"); named && *named) {
        candidates.emplace_back(named);
    } else {
        const std::string folder = ProgramFolder();
        candidates.push_back(folder + '/' + kCliSheetModuleFile);
        // The install layout's folder, its "../" taken off the program's folder.
        std::string installed = folder;
        std::string relative = DAVARO_MODULE_FOLDER;
        while (relative.rfind("../", 0) == 0 && installed.find('/') != std::string::npos) {
            installed.erase(installed.rfind('/'));
            relative.erase(0, 3);
        }
        candidates.push_back(installed + '/' + relative + '/' + kCliSheetModuleFile);
    }
    std::string reason;
    for (const std::string &candidate : candidates) {
        if (::access(candidate.c_str(), F_OK) != 0)
            continue;
        void *handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char *why = ::dlerror();
            reason = why ? why : candidate;
            break;
        }
        const auto entry = reinterpret_cast<CliSheetModuleEntry>(::dlsym(handle, kCliSheetModuleEntry));
        const CliSheetModule *module = entry ? entry() : nullptr;
        if (!module || module->build != kCliSheetModuleBuild) {
            reason = candidate + " is of another build of davaro-calc";
            break;
        }
        loaded = module;
        return loaded;
    }
    if (reason.empty())
        reason = candidates.back() + " is missing";
    err << "davaro-calc: the sheet and XLSX writer could not be loaded (" << reason
        << "); reinstall davaro2000 to write PDF or XLSX files\n";
    return nullptr;
}

QCoreApplication *CliMakeSheetApplication(int &argc, char **argv, std::ostream &err)
{
    const CliSheetModule *module = CliLoadSheetModule(err);
    return module ? module->makeApplication(argc, argv) : nullptr;
}
