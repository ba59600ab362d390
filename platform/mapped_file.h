// A regular file's bytes mapped read-only into memory: a large file read once, with nothing
// copied and no buffer to fault in. The name is a GBK text, as for the numbered files.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zhidu {

class MappedFile {
public:
    // nullopt when the file cannot be opened for reading or is not a regular file.
    static std::optional<MappedFile> Open(std::string_view name);

    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    std::string_view Bytes() const { return {static_cast<const char*>(data_), size_}; }

private:
    MappedFile(void* data, std::size_t size) : data_(data), size_(size) {}

    void* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace zhidu
