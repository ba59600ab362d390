// A regular file opened for reading by its GBK name, for reading a large file once in pieces,
// from any thread, without holding it whole.
#pragma once

#include "platform/file_io.h"

#include <sys/stat.h>

#include <atomic>
#include <cstddef>
#include <optional>
#include <string_view>

#include <sys/stat.h>

namespace zhidu {

// What tells a file's contents apart over time without reading them: which file it is, its size
// and the time of its last change. A rewrite in place (a save, a copy over it, a cut) changes it.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified {};

    bool operator==(const FileStamp& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

class InputFile {
  public:
    // nullopt when the file cannot be opened for reading or is not a regular file; `error` says why.
    static std::optional<InputFile> Open(std::string_view name, FileError* error = nullptr);
    // As Open, for a path in the system's own encoding; a final symbolic link is refused (ELOOP)
    // rather than followed when `link` says so.
    enum class FinalLink { Follow, Refuse };
    static std::optional<InputFile> OpenPath(const char* path, FinalLink link, FileError* error = nullptr);

    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // The size the system reported at the open: 0 also for a file that makes its text as it is read
    // (/proc/cpuinfo), which a caller reads whole, to its end, through the numbered files instead.
    std::size_t Size() const { return size_; }
    // Reads `count` bytes at `offset` into `into`; returns how many it read, fewer only at the end
    // of the file or on a read error. Safe to call from several threads at once.
    std::size_t ReadAt(std::size_t offset, char* into, std::size_t count) const;
    // The open file's stamp now; nullopt when the system cannot tell.
    std::optional<FileStamp> Stamp() const;
    // Why a read came back short: the system's error, or a file that ended before its size.
    FileError ReadError() const;
    // The file as the open found it: its owner, times, device and number.
    const struct stat& Status() const { return status_; }

  private:
    InputFile(int fd, const struct stat& status)
        : fd_(fd), size_(static_cast<std::size_t>(status.st_size)), status_(status) {}

    int fd_ = -1;
    std::size_t size_ = 0;
    struct stat status_ {};
    mutable std::atomic<int> readError_ = 0;
};

} // namespace zhidu
