// The table of numbered open files. Disk files are POSIX descriptors used with pread/pwrite at the
// file's own position; memory files are byte strings. All of it runs on the GUI thread.
#include "platform/files.h"

#include "platform/file_table.h"
#include "platform/gbk_unicode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <new>

namespace zhidu {
namespace {

struct Access {
    bool read = false;
    bool write = false;
};

// Linux has no mandatory sharing locks, so the sharing modes are enforced among the program's own
// open file numbers only: the table knows every file this process holds open. Another process is
// not kept out.
struct Sharing {
    bool denyRead = false;
    bool denyWrite = false;
};

Sharing SharingOf(int share) {
    return {share == 2 || share == 4, share == 3 || share == 4};
}

struct OpenEntry {
    int fd = -1; // -1 for a memory file
    std::string memory;
    TextPos position = 0;
    dev_t device = 0;
    ino_t inode = 0;
    Access access;
    Sharing sharing;

    bool IsMemory() const { return fd < 0; }
};

std::map<FileNumber, OpenEntry>& Table() {
    static std::map<FileNumber, OpenEntry> table;
    return table;
}

// Numbers are never reused, so a number kept after CloseFile can never reach another file.
FileNumber NextNumber() {
    static FileNumber next = 0;
    return ++next;
}

OpenEntry* Find(FileNumber file) {
    auto& table = Table();
    const auto it = table.find(file);
    return it == table.end() ? nullptr : &it->second;
}

bool Conflicts(const OpenEntry& held, Access access, Sharing sharing) {
    return (access.read && held.sharing.denyRead) || (access.write && held.sharing.denyWrite) ||
           (held.access.read && sharing.denyRead) || (held.access.write && sharing.denyWrite);
}

bool SharingAllows(const struct stat& st, Access access, Sharing sharing) {
    for (const auto& [number, held] : Table()) {
        if (!held.IsMemory() && held.device == st.st_dev && held.inode == st.st_ino &&
            Conflicts(held, access, sharing)) {
            return false;
        }
    }
    return true;
}

struct ModeInfo {
    int flags;
    Access access;
};

ModeInfo ModeOf(int mode) {
    switch (mode) {
    case 1:
        return {O_RDONLY, {true, false}};
    case 2:
        return {O_WRONLY, {false, true}};
    case 3:
        return {O_RDWR, {true, true}};
    case 4:
        return {O_WRONLY | O_CREAT, {false, true}}; // emptied only once sharing allows it
    case 5:
        return {O_WRONLY | O_CREAT, {false, true}};
    default:
        return {O_RDWR | O_CREAT, {true, true}};
    }
}

TextPos SizeOf(const OpenEntry& entry) {
    if (entry.IsMemory()) return static_cast<TextPos>(entry.memory.size());
    struct stat st {};
    return fstat(entry.fd, &st) == 0 ? static_cast<TextPos>(st.st_size) : -1;
}

// Appends up to `count` bytes read at `offset` to `out` (fewer when the file ends first). Disk
// files are read through a small buffer, so the large result is written once, never zero-filled.
bool AppendAt(const OpenEntry& entry, TextPos offset, std::size_t count, std::string& out) {
    if (entry.IsMemory()) {
        const auto at = static_cast<std::size_t>(offset);
        if (at < entry.memory.size()) out.append(entry.memory, at, count);
        return true;
    }
    out.reserve(out.size() + count);
    std::string chunk(std::min<std::size_t>(count, 256 * 1024), '\0');
    for (std::size_t done = 0; done < count;) {
        const std::size_t want = std::min(chunk.size(), count - done);
        const ssize_t r = pread(entry.fd, chunk.data(), want, static_cast<off_t>(offset + done));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return false;
        if (r == 0) break;
        out.append(chunk.data(), static_cast<std::size_t>(r));
        done += static_cast<std::size_t>(r);
    }
    return true;
}

bool WriteAt(OpenEntry& entry, TextPos offset, std::string_view data) {
    if (entry.IsMemory()) {
        const auto at = static_cast<std::size_t>(offset);
        if (entry.memory.size() < at + data.size()) entry.memory.resize(at + data.size());
        std::memcpy(entry.memory.data() + at, data.data(), data.size());
        return true;
    }
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t w =
            pwrite(entry.fd, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        done += static_cast<std::size_t>(w);
    }
    return true;
}

GbkText Joined(std::initializer_list<std::string_view> texts, std::string_view after) {
    GbkText data;
    for (const std::string_view t : texts) {
        data += t;
        data += after;
    }
    return data;
}

// Writes `data` at the current position; on an error the position goes back to where it was.
bool WriteHere(OpenEntry& entry, std::string_view data) {
    try {
        if (!WriteAt(entry, entry.position, data)) return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    entry.position += static_cast<TextPos>(data.size());
    return true;
}

// Moves the bytes from `from` to the end of the file `by` bytes towards the end, last chunk first
// so that no byte is overwritten before it has been moved.
bool ShiftTail(OpenEntry& entry, TextPos from, TextPos by) {
    if (entry.IsMemory()) {
        entry.memory.insert(static_cast<std::size_t>(from), static_cast<std::size_t>(by), '\0');
        return true;
    }
    constexpr TextPos kChunk = 1 << 20;
    const TextPos size = SizeOf(entry);
    if (size < 0) return false;
    std::string buffer;
    for (TextPos end = size; end > from;) {
        const TextPos start = std::max(from, end - kChunk);
        buffer.clear();
        if (!AppendAt(entry, start, static_cast<std::size_t>(end - start), buffer) ||
            static_cast<TextPos>(buffer.size()) != end - start) {
            return false;
        }
        if (!WriteAt(entry, start + by, buffer)) return false;
        end = start;
    }
    return true;
}

} // namespace

namespace detail {

bool HeldByOpenFile(dev_t device, ino_t inode) {
    for (const auto& [number, held] : Table()) {
        if (!held.IsMemory() && held.device == device && held.inode == inode) return true;
    }
    return false;
}

} // namespace detail

FileNumber OpenFile(std::string_view name, int mode, int share) {
    if (name.empty() || mode < 1 || mode > 6 || share < 1 || share > 4 || detail::HasWildcard(name)) return 0;
    const ModeInfo info = ModeOf(mode);
    const Sharing sharing = SharingOf(share);
    // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below like any non-regular file.
    const int fd =
        open(GbkToLocalPath(name).c_str(), info.flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) return 0;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !SharingAllows(st, info.access, sharing) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 || (mode == 4 && ftruncate(fd, 0) != 0)) {
        close(fd);
        return 0;
    }
    OpenEntry entry;
    entry.fd = fd;
    entry.device = st.st_dev;
    entry.inode = st.st_ino;
    entry.access = info.access;
    entry.sharing = sharing;
    const FileNumber number = NextNumber();
    Table().emplace(number, std::move(entry));
    return number;
}

FileNumber OpenMemoryFile() {
    OpenEntry entry;
    entry.access = {true, true};
    const FileNumber number = NextNumber();
    Table().emplace(number, std::move(entry));
    return number;
}

void CloseFile(FileNumber file) {
    auto& table = Table();
    const auto it = table.find(file);
    if (it == table.end()) return;
    if (!it->second.IsMemory()) close(it->second.fd);
    table.erase(it);
}

bool SeekToStart(FileNumber file) {
    OpenEntry* entry = Find(file);
    if (entry == nullptr) return false;
    entry->position = 0;
    return true;
}

GbkText ReadText(FileNumber file, std::optional<TextPos> count) {
    OpenEntry* entry = Find(file);
    if (entry == nullptr) return {};
    const TextPos size = SizeOf(*entry);
    const TextPos limit = count.value_or(size);
    if (limit <= 0) return {};
    const TextPos available = std::max<TextPos>(size - entry->position, 0);
    try {
        std::string bytes;
        const auto count = static_cast<std::size_t>(std::min(limit, available));
        if (entry->access.read && AppendAt(*entry, entry->position, count, bytes)) {
            const TextEnd scan = FindTextEnd(bytes);
            entry->position += static_cast<TextPos>(scan.stop);
            bytes.resize(scan.length);
            return bytes;
        }
    } catch (const std::bad_alloc&) {
    }
    // A read error, or a file too large for memory: the position goes to the end of the file.
    entry->position = std::max<TextPos>(size, 0);
    return {};
}

ByteBuffer ReadRawBytes(FileNumber file) {
    OpenEntry* entry = Find(file);
    if (entry == nullptr) return {};
    const TextPos size = SizeOf(*entry);
    const TextPos available = std::max<TextPos>(size - entry->position, 0);
    ByteBuffer bytes;
    try {
        if (entry->access.read && AppendAt(*entry, entry->position, static_cast<std::size_t>(available), bytes)) {
            entry->position += static_cast<TextPos>(bytes.size());
            return bytes;
        }
    } catch (const std::bad_alloc&) {
    }
    entry->position = std::max<TextPos>(size, 0);
    return {};
}

GbkText TextBeforeEndMark(ByteBuffer bytes) {
    bytes.resize(FindTextEnd(bytes).length);
    return bytes;
}

bool WriteText(FileNumber file, std::initializer_list<std::string_view> texts) {
    OpenEntry* entry = Find(file);
    return entry != nullptr && WriteHere(*entry, Joined(texts, {}));
}

bool WriteLine(FileNumber file, std::initializer_list<std::string_view> texts) {
    OpenEntry* entry = Find(file);
    return entry != nullptr && WriteHere(*entry, Joined(texts, "\r\n"));
}

bool InsertText(FileNumber file, std::initializer_list<std::string_view> texts) {
    OpenEntry* entry = Find(file);
    if (entry == nullptr) return false;
    const GbkText data = Joined(texts, {});
    if (data.empty()) return true;
    try {
        if (!ShiftTail(*entry, entry->position, static_cast<TextPos>(data.size()))) return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return WriteHere(*entry, data);
}

} // namespace zhidu
