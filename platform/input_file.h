// A regular file opened for reading by its GBK name, for reading a large file once: in pieces
// from any thread, or mapped read-only into memory whole, with nothing copied.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zhidu {

class InputFile {
public:
    // nullopt when the file cannot be opened for reading or is not a regular file.
    static std::optional<InputFile> Open(std::string_view name);

    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    std::size_t Size() const { return size_; }
    // Reads `count` bytes at `offset` into `into`; returns how many it read, fewer only at the end
    // of the file or on a read error. Safe to call from several threads at once.
    std::size_t ReadAt(std::size_t offset, char* into, std::size_t count) const;
    // The whole file, mapped on the first call; nullopt when it cannot be mapped. The bytes live as
    // long as this object (a file cut short meanwhile by another program is not supported).
    std::optional<std::string_view> Bytes();

private:
    InputFile(int fd, std::size_t size) : fd_(fd), size_(size) {}
    void Release();

    int fd_ = -1;
    std::size_t size_ = 0;
    void* map_ = nullptr;
};

} // namespace zhidu
