// Started as root, the test program becomes the unprivileged user nobody before any test runs,
// with a home and runtime folder of its own: the web engine's sandbox, which the program never
// switches off, starts only for a normal user.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

class UnprivilegedUser : public ::testing::Environment {
  public:
    void SetUp() override {
        if (geteuid() != 0) return;
        constexpr uid_t kNobody = 65534;
        char folder[] = "/tmp/zhidu-test-home-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        ASSERT_EQ(chown(folder, kNobody, kNobody), 0);
        ASSERT_EQ(chmod(folder, 0700), 0);
        home_ = folder;
        ASSERT_EQ(setgroups(0, nullptr), 0);
        ASSERT_EQ(setresgid(kNobody, kNobody, kNobody), 0);
        ASSERT_EQ(setresuid(kNobody, kNobody, kNobody), 0);
        prctl(PR_SET_DUMPABLE, 1); // keeps /proc/self readable for the engine after the change of user
        setenv("HOME", home_.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", home_.c_str(), 1);
        setenv("XDG_CACHE_HOME", (home_ + "/cache").c_str(), 1);
        setenv("XDG_DATA_HOME", (home_ + "/data").c_str(), 1);
        ASSERT_EQ(chdir(home_.c_str()), 0);
    }
    void TearDown() override {
        if (!home_.empty()) std::system(("rm -rf '" + home_ + "'").c_str());
    }

  private:
    std::string home_;
};

const auto* const kUnprivileged = ::testing::AddGlobalTestEnvironment(new UnprivilegedUser);

} // namespace
