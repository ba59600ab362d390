/*
 * Finds the folder of the running program's own file and loads a shared module from it or from its
 * lib/zhidu sibling, keeping the first that opens. Each failed place adds the loader's reason to
 * the module's error text, and Find reports a missing symbol through that same text.
 */
#include "platform/program_module.h"

#include <dlfcn.h>

namespace zhidu {

std::optional<std::filesystem::path> ProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute()) return std::nullopt;
    return program.parent_path();
}

void* ProgramModule::Find(const char* symbol) {
    if (!handle) return nullptr;
    // Clears any pending loader error, so the dlerror after a failed dlsym reports this lookup and
    // not an older one.
    dlerror();
    void* address = dlsym(handle, symbol);
    if (!address) {
        const char* reason = dlerror();
        error = reason ? reason : path.string() + ": no symbol " + symbol;
    }
    return address;
}

ProgramModule LoadProgramModule(std::string_view fileName,
                                const std::optional<std::filesystem::path>& programFolder) {
    ProgramModule module;
    if (!programFolder) {
        module.error = "the program's own folder is unknown (is /proc mounted?), so no module is loaded";
        return module;
    }
    for (const std::filesystem::path& candidate :
         {*programFolder / fileName, (*programFolder / "../lib/zhidu" / fileName).lexically_normal()}) {
        if (void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            module.handle = handle;
            module.path = candidate;
            // Drops the reasons gathered from earlier places, so a loaded module has an empty
            // error.
            module.error.clear();
            return module;
        }
        const char* reason = dlerror();
        if (!module.error.empty()) module.error += "; ";
        module.error += reason ? reason : candidate.string() + ": cannot be loaded";
    }
    return module;
}

} // namespace zhidu
