// The system calls behind every read and write of the file services, and the reason a service
// failed. A test replaces the calls with ones that fail (a failing disk, a full disk) to reach every
// failure path without root.
#pragma once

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
    // The note, or else the system's text, such as "No space left on device".
    std::string Reason() const;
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
