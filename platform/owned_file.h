// A numbered open file owned by one scope: closed when its owner ends, so that no return and no
// exception can leave it open. Move-only; release() hands the number over to a new owner.
#pragma once

#include "platform/files.h"

#include <utility>

namespace zhidu {

class OwnedFile {
  public:
    OwnedFile() = default;
    explicit OwnedFile(FileNumber file) noexcept : file_(file) {}
    OwnedFile(OwnedFile&& other) noexcept : file_(other.release()) {}
    OwnedFile& operator=(OwnedFile&& other) noexcept {
        reset(other.release());
        return *this;
    }
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;
    ~OwnedFile() { CloseFile(file_); }

    // The number, still owned here; 0 when nothing is.
    FileNumber get() const noexcept { return file_; }
    // The number, no longer owned here: the caller closes it.
    FileNumber release() noexcept { return std::exchange(file_, 0); }
    // Closes what is owned and owns `file` instead.
    void reset(FileNumber file = 0) noexcept {
        if (file != file_) CloseFile(std::exchange(file_, file));
    }
    explicit operator bool() const noexcept { return file_ != 0; }

  private:
    FileNumber file_ = 0;
};

} // namespace zhidu
