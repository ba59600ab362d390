// Started as root, the test program becomes the unprivileged user nobody before any test runs,
// with a home and runtime folder of its own: the web engine's sandbox, which the program never
// switches off, starts only for a normal user. The program and its web view module may lie below a
// folder closed to others (a checkout in a private temporary folder), so they are copied into that
// home first and the copy runs again, with the same arguments, as nobody.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
// Names the home the copy runs in, so that the copy removes it when its tests are over.
constexpr char kHomeVariable[] = "ZHIDU_TEST_HOME";

// This process's arguments as it was started.
std::vector<std::string> Arguments() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = all.find('\0', start);
        arguments.push_back(all.substr(start, end - start));
        start = end == std::string::npos ? all.size() : end + 1;
    }
    return arguments;
}

// Copies the program and the modules beside it into `home`, owned by nobody; returns the copy.
fs::path CopyProgram(const fs::path& home) {
    const fs::path program = fs::read_symlink("/proc/self/exe");
    for (const fs::directory_entry& entry : fs::directory_iterator(program.parent_path())) {
        if (entry.path() != program && entry.path().extension() != ".so") continue;
        const fs::path copy = home / entry.path().filename();
        fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);
        if (chown(copy.c_str(), kNobody, kNobody) != 0)
            ADD_FAILURE() << "cannot hand " << copy << " to nobody";
    }
    return home / program.filename();
}

class UnprivilegedUser : public ::testing::Environment {
  public:
    void SetUp() override {
        if (const char* home = std::getenv(kHomeVariable)) {
            home_ = home;
            prctl(PR_SET_DUMPABLE, 1); // keeps /proc/self readable for the engine
        }
        if (geteuid() != 0) return;
        char folder[] = "/tmp/zhidu-test-home-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        ASSERT_EQ(chown(folder, kNobody, kNobody), 0);
        ASSERT_EQ(chmod(folder, 0700), 0);
        const fs::path copy = CopyProgram(folder);
        ASSERT_EQ(setgroups(0, nullptr), 0);
        ASSERT_EQ(setresgid(kNobody, kNobody, kNobody), 0);
        ASSERT_EQ(setresuid(kNobody, kNobody, kNobody), 0);
        const std::string home = folder;
        setenv(kHomeVariable, home.c_str(), 1);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
        setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        ASSERT_EQ(chdir(folder), 0);
        std::vector<std::string> arguments = Arguments();
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(copy.c_str(), argv.data());
        FAIL() << "cannot run the copy " << copy;
    }
    void TearDown() override {
        if (!home_.empty()) fs::remove_all(home_);
    }

  private:
    std::string home_;
};

const auto* const kUnprivileged = ::testing::AddGlobalTestEnvironment(new UnprivilegedUser);

} // namespace
