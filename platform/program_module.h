// The program's modules (the web view, the text recogniser), loaded on first use and only from the
// program's own places: beside the program (the build tree, where tests get a copy too), then
// lib/zhidu/ beside its bin/ folder (the installed tree). Both are found from the program's real
// file; when the system does not say where that is (no /proc), no module is loaded at all: a bare
// name or a path relative to the working folder would load whatever lies there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zhidu {

// The folder of the running program's file, symbolic links resolved; nullopt when the system
// does not say.
std::optional<std::filesystem::path> ProgramFolder();

struct ProgramModule {
    // Never closed: objects the module made (a widget, an engine) may live until the program ends.
    void* handle = nullptr;
    std::filesystem::path path; // where it was loaded from
    // Why it could not be loaded, or why a symbol is missing: the loader's own reason for every
    // place tried.
    std::string error;

    explicit operator bool() const { return handle != nullptr; }
    // The address of `symbol`; null, with the reason in `error`, when it is missing.
    void* Find(const char* symbol);
};

// Loads the module file `fileName` from the first of the program's places that holds it.
ProgramModule LoadProgramModule(std::string_view fileName,
                                const std::optional<std::filesystem::path>& programFolder = ProgramFolder());

} // namespace zhidu
