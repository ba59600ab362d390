// Test helper: makes a file unwritable for this process, root included (which ignores permission
// bits): chmod 444, and for root the immutable attribute, taken off again at the end.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace zhidu::test {

class ReadOnlyFile {
  public:
    explicit ReadOnlyFile(const std::filesystem::path& path) : path_(path) {
        chmod(path.c_str(), 0444);
        if (geteuid() == 0) immutable_ = SetImmutable(true);
    }
    ~ReadOnlyFile() {
        if (immutable_) SetImmutable(false);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool Unwritable() const { return access(path_.c_str(), W_OK) != 0 || immutable_; }

  private:
    bool SetImmutable(bool on) const {
        const int fd = open(path_.c_str(), O_RDONLY);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return done;
    }

    std::filesystem::path path_;
    bool immutable_ = false;
};

} // namespace zhidu::test
