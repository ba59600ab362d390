/*
 * Sends every file system call through a replaceable FileIo object, held by a function-local
 * static pointer, and builds retrying read and write loops on top of it. Override swaps that
 * pointer and restores the previous one when it is destroyed, so nested overrides unwind in
 * reverse order. ReadFully and WriteFully fetch Current() once per call, so an override must be in
 * place before the call begins.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zhidu {
namespace {

// The pointer starts at a base-class object whose methods call the system directly; returning a
// reference lets Override reassign it.
FileIo*& InPlace() {
    static FileIo system;
    static FileIo* current = &system;
    return current;
}

} // namespace

std::string FileError::Reason() const {
    return note != nullptr ? note : SystemText();
}

std::string FileError::SystemText() const {
    char buffer[256];
    return strerror_r(code, buffer, sizeof buffer); // the GNU form returns the text
}

bool Failed(FileError* error, int code, const char* note) {
    if (error != nullptr) *error = {code, note};
    return false;
}

ssize_t FileIo::ReadAt(int fd, char* into, std::size_t count, off_t offset) {
    return pread(fd, into, count, offset);
}

ssize_t FileIo::WriteAt(int fd, const char* from, std::size_t count, off_t offset) {
    return pwrite(fd, from, count, offset);
}

int FileIo::Sync(int fd) {
    return fsync(fd);
}

int FileIo::Open(const char* path, int flags, mode_t mode) {
    return open(path, flags, mode);
}

int FileIo::Close(int fd) {
    return close(fd);
}

int FileIo::Fstat(int fd, struct stat* st) {
    return fstat(fd, st);
}

int FileIo::Lstat(const char* path, struct stat* st) {
    return lstat(path, st);
}

int FileIo::Unlink(const char* path) {
    return unlink(path);
}

int FileIo::Rename(const char* from, const char* to) {
    return rename(from, to);
}

int FileIo::Link(const char* from, const char* to) {
    return linkat(AT_FDCWD, from, AT_FDCWD, to, AT_SYMLINK_FOLLOW);
}

FileIo& FileIo::Current() {
    return *InPlace();
}

// The previous pointer is captured before the swap, so each destructor restores what was in place
// when its own override began.
FileIo::Override::Override(FileIo& io) : previous_(InPlace()) {
    InPlace() = &io;
}

FileIo::Override::~Override() {
    InPlace() = previous_;
}

std::size_t ReadFully(int fd, char* into, std::size_t count, off_t offset, int* errorCode) {
    FileIo& io = FileIo::Current();
    std::size_t done = 0;
    while (done < count) {
        const ssize_t r = io.ReadAt(fd, into + done, count - done, offset + static_cast<off_t>(done));
        // An interrupted call is retried at the same offset, since it moved nothing.
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && errorCode != nullptr) *errorCode = errno;
        // Zero means end of file: the loop stops short with errorCode untouched. For example,
        // asking for 10 bytes with 6 left gives a read of 6, then 0, and a result of 6.
        if (r <= 0) break;
        done += static_cast<std::size_t>(r);
    }
    return done;
}

bool WriteFully(int fd, const char* from, std::size_t count, off_t offset, int* errorCode) {
    FileIo& io = FileIo::Current();
    for (std::size_t done = 0; done < count;) {
        const ssize_t w = io.WriteAt(fd, from + done, count - done, offset + static_cast<off_t>(done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            // A write that takes nothing without an error is a full disk by another name.
            if (errorCode != nullptr) *errorCode = w < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(w);
    }
    return true;
}

} // namespace zhidu
