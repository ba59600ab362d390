// The loader of the program's modules: the program's two places in their order, the loader's own
// reason when a module or a symbol is missing, and nothing loaded when the program's folder is
// unknown, whatever lies in the working folder.
#include "platform/program_module.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zhidu {
namespace {

namespace fs = std::filesystem;

constexpr char kName[] = "libzhidu_loadable_module.so";

// An installed tree in a fresh folder: bin/ for the program, lib/zhidu/ beside it. The loader
// hands back an already loaded module for a path it loaded before, so every case has a tree of its
// own.
class ProgramModuleTest : public ::testing::Test {
  protected:
    // A new tree below the folder; returns its bin/.
    fs::path Tree(const std::string& name) const {
        fs::create_directories(dir.Path() / name / "bin");
        fs::create_directories(dir.Path() / name / "lib/zhidu");
        return dir.Path() / name / "bin";
    }
    // A copy of the module at `place` below `root`.
    static void Plant(const fs::path& root, const std::string& place) {
        fs::copy_file(ZHIDU_LOADABLE_MODULE, root / place / kName);
    }

    static int Answer(ProgramModule& module) {
        auto* answer = reinterpret_cast<int (*)()>(module.Find("zhidu_loadable_module_answer"));
        return answer ? answer() : 0;
    }

    test::TempDir dir;
};

TEST_F(ProgramModuleTest, LoadsFromBesideTheProgramFirstThenFromLibZhidu) {
    struct Row {
        const char* name;
        std::vector<std::string> planted;
        const char* loadedFrom;
    };
    const Row rows[] = {
        {"both places", {"bin", "lib/zhidu"}, "bin"},
        {"beside the program", {"bin"}, "bin"},
        {"installed", {"lib/zhidu"}, "lib/zhidu"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path bin = Tree(row.name);
        for (const std::string& place : row.planted)
            Plant(bin.parent_path(), place);
        ProgramModule module = LoadProgramModule(kName, bin);
        ASSERT_TRUE(module) << module.error;
        EXPECT_EQ(module.path, bin.parent_path() / row.loadedFrom / kName);
        EXPECT_EQ(Answer(module), 42);
    }
}

TEST_F(ProgramModuleTest, AMissingModuleOrSymbolGivesTheLoadersReason) {
    const fs::path bin = Tree("missing");
    ProgramModule missing = LoadProgramModule(kName, bin);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.Find("zhidu_loadable_module_answer"), nullptr);
    // Both places are named, each with the system's reason.
    EXPECT_NE(missing.error.find((bin / kName).string() + ": cannot open shared object file: No such file"),
              std::string::npos)
        << missing.error;
    EXPECT_NE(missing.error.find((bin.parent_path() / "lib/zhidu" / kName).string()), std::string::npos)
        << missing.error;

    dir.Write(std::string("missing/bin/") + kName, "not a library");
    EXPECT_NE(LoadProgramModule(kName, bin).error.find("file too short"), std::string::npos);

    const fs::path other = Tree("symbol");
    Plant(other.parent_path(), "bin");
    ProgramModule loaded = LoadProgramModule(kName, other);
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.Find("zhidu_no_such_function"), nullptr);
    EXPECT_NE(loaded.error.find("undefined symbol: zhidu_no_such_function"), std::string::npos)
        << loaded.error;
}

// Without /proc the program's folder is unknown: a module planted in the working folder, or in
// ../lib/zhidu/ from it, is never loaded.
TEST_F(ProgramModuleTest, NothingLoadsWhenTheProgramsFolderIsUnknown) {
    const fs::path bin = Tree("unknown");
    Plant(bin.parent_path(), "bin");
    Plant(bin.parent_path(), "lib/zhidu");
    const fs::path before = fs::current_path();
    fs::current_path(bin);
    ProgramModule module = LoadProgramModule(kName, std::nullopt);
    fs::current_path(before);
    EXPECT_FALSE(module) << "loaded " << module.path;
    EXPECT_NE(module.error.find("the program's own folder is unknown"), std::string::npos) << module.error;
}

} // namespace
} // namespace zhidu
