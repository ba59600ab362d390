#include "platform/input_file.h"

#include "platform/gbk_unicode.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace zhidu {

std::optional<InputFile> InputFile::Open(std::string_view name) {
    // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below like any non-regular file.
    const int fd = open(GbkToLocalPath(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    return InputFile(fd, static_cast<std::size_t>(st.st_size));
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(std::exchange(other.size_, 0)),
      map_(std::exchange(other.map_, nullptr)) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        size_ = std::exchange(other.size_, 0);
        map_ = std::exchange(other.map_, nullptr);
    }
    return *this;
}

InputFile::~InputFile() { Release(); }

void InputFile::Release() {
    if (map_ != nullptr) munmap(map_, size_);
    if (fd_ >= 0) close(fd_);
    map_ = nullptr;
    fd_ = -1;
}

std::size_t InputFile::ReadAt(std::size_t offset, char* into, std::size_t count) const {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t r = pread(fd_, into + done, count - done, static_cast<off_t>(offset + done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += static_cast<std::size_t>(r);
    }
    return done;
}

std::optional<std::string_view> InputFile::Bytes() {
    if (size_ == 0) return std::string_view();
    if (map_ == nullptr) {
        // Populating the mapping up front costs less than faulting its pages in one by one.
        void* data = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd_, 0);
        if (data == MAP_FAILED) return std::nullopt;
        map_ = data;
    }
    return std::string_view(static_cast<const char*>(map_), size_);
}

} // namespace zhidu
