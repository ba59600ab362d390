// File calls that fail on purpose, put in place of the system's for as long as the object lives:
// a disk that fails to read after some bytes, one that fills up after some bytes, a flush, an open,
// a close, a look-up, a rename or a naming that fails. Every failure path of the file services runs
// this way without root.
#pragma once

#include "platform/file_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <limits>

namespace zhidu::test {

class FailingFileIo : public FileIo {
  public:
    static constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

    std::size_t readsFailAfter = kNever; // bytes read before every read fails with readError
    int readError = EIO;
    std::size_t writesFailAfter = kNever; // bytes written before every write fails with writeError
    int writeError = ENOSPC;
    // Each of these: calls that succeed before every call fails with its error.
    std::size_t syncsFailAfter = kNever;
    int syncError = EIO;
    std::size_t opensFailAfter = kNever;
    int openError = EACCES;
    std::size_t closesFailAfter = kNever; // the file is closed all the same, as the system does
    int closeError = EIO;
    std::size_t lookupsFailAfter = kNever; // lstat
    int lookupError = EIO;
    std::size_t renamesFailAfter = kNever;
    std::size_t renamesThatFail = kNever; // then the renames work again
    int renameError = EIO;
    std::size_t linksFailAfter = kNever;
    int linkError = ENOENT; // what naming a file through /proc/self/fd gives without /proc
    // Called after every write that went through, with the bytes written so far.
    std::function<void(std::size_t written)> afterWrite;

    std::size_t Links() const { return links_; }

    ssize_t ReadAt(int fd, char* into, std::size_t count, off_t offset) override {
        if (read_ >= readsFailAfter) return Fail(readError);
        const ssize_t r = FileIo::ReadAt(fd, into, Limit(count, readsFailAfter - read_), offset);
        if (r > 0) read_ += static_cast<std::size_t>(r);
        return r;
    }

    ssize_t WriteAt(int fd, const char* from, std::size_t count, off_t offset) override {
        if (written_ >= writesFailAfter) return Fail(writeError);
        const ssize_t w = FileIo::WriteAt(fd, from, Limit(count, writesFailAfter - written_), offset);
        if (w > 0) written_ += static_cast<std::size_t>(w);
        if (w > 0 && afterWrite) afterWrite(written_);
        return w;
    }

    int Sync(int fd) override { return syncs_++ >= syncsFailAfter ? Fail(syncError) : FileIo::Sync(fd); }
    int Open(const char* path, int flags, mode_t mode) override {
        return opens_++ >= opensFailAfter ? Fail(openError) : FileIo::Open(path, flags, mode);
    }
    int Close(int fd) override {
        const int closed = FileIo::Close(fd);
        return closes_++ >= closesFailAfter ? Fail(closeError) : closed;
    }
    int Lstat(const char* path, struct stat* st) override {
        return lookups_++ >= lookupsFailAfter ? Fail(lookupError) : FileIo::Lstat(path, st);
    }
    int Rename(const char* from, const char* to) override {
        const std::size_t n = renames_++;
        const bool fails = n >= renamesFailAfter && n - renamesFailAfter < renamesThatFail;
        return fails ? Fail(renameError) : FileIo::Rename(from, to);
    }
    int Link(const char* from, const char* to) override {
        return links_++ >= linksFailAfter ? Fail(linkError) : FileIo::Link(from, to);
    }

  private:
    static int Fail(int code) {
        errno = code;
        return -1;
    }
    static std::size_t Limit(std::size_t count, std::size_t left) { return count < left ? count : left; }

    std::size_t read_ = 0;
    std::size_t written_ = 0;
    std::size_t syncs_ = 0;
    std::size_t opens_ = 0;
    std::size_t closes_ = 0;
    std::size_t lookups_ = 0;
    std::size_t renames_ = 0;
    std::size_t links_ = 0;
};

// Puts a FailingFileIo in place for the scope: `test::FailingFiles io; io.calls.writesFailAfter = 10;`.
struct FailingFiles {
    FailingFileIo calls;
    FileIo::Override inPlace{calls};
};

} // namespace zhidu::test
