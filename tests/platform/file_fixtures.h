// Test helpers for real files: a temporary folder, a small disk, a child process without root.
#pragma once

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace zhidu::test {

// A fresh temporary folder (TempDir) whose paths come as plain strings, as the file services
// take them.
class TempFolder {
  public:
    const std::string& Path() const { return path_; }
    // The full name of a file in the folder (ASCII names: these are also valid GBK texts).
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    TempDir dir_;
    std::string path_ = dir_.Path().string();
};

// A tmpfs of `bytes` bytes mounted on a fresh folder, to fill a disk on purpose. Mounting needs
// root (or CAP_SYS_ADMIN); Mounted() tells whether it worked.
class SmallDisk {
  public:
    explicit SmallDisk(std::size_t bytes) {
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = mount("tmpfs", folder_.Path().c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) umount2(folder_.Path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    std::string operator/(const std::string& name) const { return folder_ / name; }

  private:
    TempFolder folder_;
    bool mounted_ = false;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `body` in a child process as the unprivileged user 65534 (nobody), where file permissions
// apply as they do for a normal user, and returns its result; -1 when the child could not drop root.
// Without root the body runs in a child as the current user.
inline int RunUnprivileged(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                               setresuid(65534, 65534, 65534) != 0)) {
            _exit(255);
        }
        prctl(PR_SET_DUMPABLE, 1); // keeps /proc/self readable after the change of user
        _exit(body());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

} // namespace zhidu::test
