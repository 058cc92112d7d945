// davaro2000 - engineering calculator for process plant design.
#include "platform/programmodule.h"

#include <cstdlib>
#include <dlfcn.h>
#include <limits.h>
#include <map>
#include <mutex>
#include <unistd.h>
#include <vector>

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

std::vector<std::string> Candidates(const std::string &file)
{
    if (const char *named = std::getenv("DAVARO_MODULE_DIR"); named && *named)
        return { std::string(named) + '/' + file };
    const std::string folder = ProgramFolder();
    // The install layout's folder, its "../" taken off the program's folder.
    std::string installed = folder;
    std::string relative = DAVARO_MODULE_FOLDER;
    while (relative.rfind("../", 0) == 0 && installed.find('/') != std::string::npos) {
        installed.erase(installed.rfind('/'));
        relative.erase(0, 3);
    }
    return { folder + '/' + file, installed + '/' + relative + '/' + file };
}

} // namespace

void *OpenProgramModule(const std::string &file, std::string &reason)
{
    static std::mutex lock;
    static std::map<std::string, void *> opened;
    const std::lock_guard<std::mutex> hold(lock);
    if (const auto found = opened.find(file); found != opened.end())
        return found->second;
    const std::vector<std::string> candidates = Candidates(file);
    for (const std::string &candidate : candidates) {
        if (::access(candidate.c_str(), F_OK) != 0)
            continue;
        void *module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char *why = ::dlerror();
            reason = why ? why : candidate;
            return nullptr;
        }
        opened[file] = module;
        return module;
    }
    reason = candidates.back() + " is missing";
    return nullptr;
}

void *ProgramModuleEntry(void *module, const char *name)
{
    return module ? ::dlsym(module, name) : nullptr;
}
