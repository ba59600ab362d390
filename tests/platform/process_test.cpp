// The run directory and the random generator.
#include "platform/process.h"
#include "platform/run_directory.h"

#include "platform/gbk_codec.h"
#include "tests/platform/file_fixtures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>

namespace zhidu {
namespace {

namespace fs = std::filesystem;

TEST(Random, RangesClampAndSwap) {
    EXPECT_EQ(RandomInRange(5, 5), 5);
    // Both bounds below zero come out as 0, whichever order they are given in.
    EXPECT_EQ(RandomInRange(-4, -9), 0);
    std::set<int> swapped, clamped;
    // Each value of a seven-value range is missed by 2000 draws with a chance of about (6/7)^2000,
    // so the sets below are complete in practice.
    for (int i = 0; i < 2000; ++i) {
        swapped.insert(RandomInRange(9, 3));
        clamped.insert(RandomInRange(-4, 2));
    }
    EXPECT_EQ(swapped, (std::set<int>{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(clamped, (std::set<int>{0, 1, 2}));
    // Without bounds, every draw is still zero or more.
    for (int i = 0; i < 1000; ++i)
        EXPECT_GE(RandomInRange(), 0);
}

TEST(Random, FiveDigitRangeReachesBothEnds) {
    // The fixed seed makes this run repeat exactly; 3,000,000 draws over 90,000 values give each
    // end about 33 hits.
    SeedRandom(12345);
    int low = 0, high = 0;
    for (int i = 0; i < 3'000'000; ++i) {
        const int r = RandomInRange(10000, 99999);
        ASSERT_GE(r, 10000);
        ASSERT_LE(r, 99999);
        low += r == 10000;
        high += r == 99999;
    }
    EXPECT_GT(low, 0);
    EXPECT_GT(high, 0);
}

TEST(Random, SeedsRepeatAndClockSeedsDiffer) {
    const auto draws = [] {
        std::vector<int> out;
        for (int i = 0; i < 8; ++i)
            out.push_back(RandomInRange(100, 999));
        return out;
    };
    SeedRandom(42);
    const std::vector<int> first = draws();
    SeedRandom(42);
    EXPECT_EQ(draws(), first);
    // Eight draws from 900 values make it unlikely that two seeds give the same list by chance.
    SeedRandom();
    const std::vector<int> clockA = draws();
    SeedRandom(); // within the same millisecond, most likely
    EXPECT_NE(draws(), clockA);
}

TEST(RunDirectory, IsTheProgramsFolderWhenWritable) {
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(GbkToLocalPath(QueryRunDirectory()), program.string());
    const fs::path before = fs::current_path();
    // Starting from / shows that EnterRunDirectory moves to the program's folder, not that it
    // stays where it was.
    fs::current_path("/");
    EnterRunDirectory();
    EXPECT_EQ(fs::current_path(), program);
    fs::current_path(before);
}

TEST(RunDirectory, FallsBackToTheUsersDataFolder) {
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path();
    // Root may write anywhere, but the child runs as another user, so for root only a folder that
    // others may write counts as writable.
    if (getuid() != 0) {
        if (access(program.c_str(), W_OK) == 0) GTEST_SKIP() << "the test program's folder is writable";
    } else if ((fs::status(program).permissions() & fs::perms::others_write) != fs::perms::none) {
        GTEST_SKIP() << "the test program's folder is writable for everyone";
    }
    test::TempFolder home;
    // The unprivileged child must be able to create zhidu inside this folder.
    ASSERT_EQ(chmod(home.Path().c_str(), 0777), 0);
    // The child returns 1 for a wrong path and 2 when the folder was not made; a negative result
    // means it could not run.
    const int result = test::RunUnprivileged([&] {
        setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
        const std::string expected = home.Path() + "/zhidu";
        if (GbkToLocalPath(QueryRunDirectory()) != expected) return 1;
        return fs::is_directory(expected) ? 0 : 2;
    });
    if (result < 0) GTEST_SKIP() << "cannot run a child process as user 65534";
    EXPECT_EQ(result, 0);
}

} // namespace
} // namespace zhidu
