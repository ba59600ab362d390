/*
 * Opens a regular file read-only and reads it by offset. OpenPath checks the file type through the
 * descriptor it has just opened, so the check and the reads concern the same file. ReadAt reads at
 * an explicit offset and keeps the last nonzero error code in an atomic, which ReadError turns
 * into a reason after a short read.
 */
#include "platform/input_file.h"

#include "platform/gbk_unicode.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace zhidu {

std::optional<InputFile> InputFile::Open(std::string_view name, FileError* error) {
    return OpenPath(GbkToLocalPath(name).c_str(), FinalLink::Follow, error);
}

std::optional<InputFile> InputFile::OpenPath(const char* path, FinalLink link, FileError* error) {
    // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below like any non-regular file.
    FileIo& io = FileIo::Current();
    const int flags =
        O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (link == FinalLink::Refuse ? O_NOFOLLOW : 0);
    const int fd = io.Open(path, flags, 0);
    // The comma expression records the error before returning nullopt.
    if (fd < 0) return Failed(error, errno), std::nullopt;
    struct stat st {};
    bool regular = false;
    // The status comes from the open descriptor, not the path, so a file swapped in after the open
    // cannot pass the type check.
    if (io.Fstat(fd, &st) != 0) {
        Failed(error, errno);
    } else if (S_ISDIR(st.st_mode)) {
        Failed(error, EISDIR);
    } else if (!S_ISREG(st.st_mode)) {
        Failed(error, EINVAL, "not a regular file");
    } else {
        regular = true;
    }
    if (!regular) {
        // No InputFile owns the descriptor yet, so it has to be closed here.
        close(fd);
        return std::nullopt;
    }
    return InputFile(fd, st);
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(std::exchange(other.size_, 0)), status_(other.status_),
      readError_(other.readError_.load()) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this != &other) {
        // The self check matters: closing first on self-assignment would close the descriptor
        // about to be kept.
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = std::exchange(other.size_, 0);
        status_ = other.status_;
        readError_ = other.readError_.load();
    }
    return *this;
}

InputFile::~InputFile() {
    if (fd_ >= 0) close(fd_);
}

std::size_t InputFile::ReadAt(std::size_t offset, char* into, std::size_t count) const {
    int code = 0;
    const std::size_t done = ReadFully(fd_, into, count, static_cast<off_t>(offset), &code);
    // Only a failure writes the code, so a later good read does not clear an earlier error.
    if (code != 0) readError_ = code;
    return done;
}

std::optional<FileStamp> InputFile::Stamp() const {
    struct stat st {};
    if (fstat(fd_, &st) != 0) return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

FileError InputFile::ReadError() const {
    const int code = readError_;
    // With no system error recorded, a short read can only mean the file ended before the size
    // seen at the open.
    return code != 0 ? FileError{code}
                     : FileError{EIO, "the file ended before its size: it changed while it was read"};
}

} // namespace zhidu
