// The system calls behind every open, read, write and save of the file services, and the reason a
// service failed. A test replaces the calls with ones that fail (a failing disk, a full disk, a file
// that cannot be opened, a system without /proc) to reach every failure path without root.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace zhidu {

// Why a file service failed: the system's error number, 0 when nothing failed, and the program's
// own words where the system has none that fit (a name with a wildcard, a folder where a file is due).
struct FileError {
    int code = 0;
    const char* note = nullptr;

    explicit operator bool() const { return code != 0; }
    // The note, or else the system's text.
    std::string Reason() const;
    // The system's text for the code, such as "No space left on device".
    std::string SystemText() const;
};

// Sets `*error` (when given); returns false, so that a failing service can end with it.
bool Failed(FileError* error, int code, const char* note = nullptr);

class FileIo {
  public:
    virtual ~FileIo() = default;
    // As pread, pwrite and fsync: -1 and errno set on an error.
    virtual ssize_t ReadAt(int fd, char* into, std::size_t count, off_t offset);
    virtual ssize_t WriteAt(int fd, const char* from, std::size_t count, off_t offset);
    virtual int Sync(int fd);
    // As open, close, fstat, lstat, rename and unlink; Link as linkat(AT_FDCWD, from, AT_FDCWD, to,
    // AT_SYMLINK_FOLLOW), which names a file by its /proc/self/fd path.
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual int Close(int fd);
    virtual int Fstat(int fd, struct stat* st);
    virtual int Lstat(const char* path, struct stat* st);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);
    virtual int Link(const char* from, const char* to);

    // The calls in use: the system's own unless a test has put others in place.
    static FileIo& Current();

    // Puts `io` in place for the lifetime of the object (tests; not while another thread reads).
    class Override {
      public:
        explicit Override(FileIo& io);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

      private:
        FileIo* previous_;
    };
};

// Reads up to `count` bytes at `offset`, retrying interrupted and short reads; returns how many it
// read, fewer only at the end of the file or on an error, which then sets `*errorCode`.
std::size_t ReadFully(int fd, char* into, std::size_t count, off_t offset, int* errorCode);
// Writes all `count` bytes at `offset`; false with `*errorCode` set when the system refused.
bool WriteFully(int fd, const char* from, std::size_t count, off_t offset, int* errorCode);

} // namespace zhidu
