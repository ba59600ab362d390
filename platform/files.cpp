// The table of numbered open files. Disk files are POSIX descriptors used with pread/pwrite at the
// file's own position; memory files are byte strings. All of it runs on the GUI thread.
#include "platform/files.h"

#include "platform/file_io.h"
#include "platform/file_table.h"
#include "platform/gbk_unicode.h"
#include "text/huge_pages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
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

std::optional<Sharing> SharingOf(ShareMode share) {
    switch (share) {
    case ShareMode::DenyNone:
        return Sharing{false, false};
    case ShareMode::DenyRead:
        return Sharing{true, false};
    case ShareMode::DenyWrite:
        return Sharing{false, true};
    case ShareMode::DenyReadWrite:
        return Sharing{true, true};
    }
    return std::nullopt;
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

std::optional<ModeInfo> ModeOf(OpenMode mode) {
    switch (mode) {
    case OpenMode::Read:
        return ModeInfo{O_RDONLY, {true, false}};
    case OpenMode::Write:
        return ModeInfo{O_WRONLY, {false, true}};
    case OpenMode::ReadWrite:
        return ModeInfo{O_RDWR, {true, true}};
    case OpenMode::WriteEmptied: // emptied only once sharing allows it
    case OpenMode::WriteCreated:
        return ModeInfo{O_WRONLY | O_CREAT, {false, true}};
    case OpenMode::ReadWriteCreated:
        return ModeInfo{O_RDWR | O_CREAT, {true, true}};
    }
    return std::nullopt;
}

TextPos SizeOf(const OpenEntry& entry) {
    if (entry.IsMemory()) return static_cast<TextPos>(entry.memory.size());
    struct stat st {};
    return fstat(entry.fd, &st) == 0 ? static_cast<TextPos>(st.st_size) : -1;
}

// A count of bytes that reads to the end of the file, whatever size the system reports.
constexpr std::size_t kToTheEnd = std::numeric_limits<std::size_t>::max();

// Appends up to `count` bytes read at `offset` to `out` (fewer when the file ends first), through a
// small buffer so that the large result is written once, never zero-filled. With `finder` the
// reading stops after the piece in which the text ends. False with `*error` set on a read error.
bool AppendAt(const OpenEntry& entry, TextPos offset, std::size_t count, std::string& out, FileError* error,
              TextEndFinder* finder = nullptr) {
    if (entry.IsMemory()) {
        const auto at = static_cast<std::size_t>(offset);
        if (at < entry.memory.size()) out.append(entry.memory, at, count);
        return true;
    }
    constexpr std::size_t kPiece = 256 * 1024;
    std::string piece(std::min(count, kPiece), '\0');
    const std::size_t start = out.size();
    for (std::size_t done = 0; done < count;) {
        int code = 0;
        const std::size_t want = std::min(piece.size(), count - done);
        const std::size_t got = ReadFully(entry.fd, piece.data(), want,
                                          static_cast<off_t>(offset) + static_cast<off_t>(done), &code);
        if (code != 0) return Failed(error, code);
        out.append(piece.data(), got);
        done += got;
        if (got < want || (finder != nullptr && finder->Feed(std::string_view(out).substr(start)))) break;
    }
    return true;
}

bool WriteAt(OpenEntry& entry, TextPos offset, std::string_view data, FileError* error = nullptr) {
    if (entry.IsMemory()) {
        const auto at = static_cast<std::size_t>(offset);
        if (entry.memory.size() < at + data.size()) entry.memory.resize(at + data.size());
        std::memcpy(entry.memory.data() + at, data.data(), data.size());
        return true;
    }
    int code = 0;
    return WriteFully(entry.fd, data.data(), data.size(), static_cast<off_t>(offset), &code) ||
           Failed(error, code);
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

TextPos Available(const OpenEntry& entry, TextPos size) {
    return std::max<TextPos>(size - entry.position, 0);
}

// Reads `count` bytes from the entry's position (fewer at the end of the file) and moves the
// position past them; with `finder`, the bytes end where the text ends and the position stops where
// reading the text stops. A file not open for reading, a read error or a file too large for memory
// gives nullopt, with `*error` set and the position at the end of the file (`size`, as reported).
std::optional<ByteBuffer> ReadFromPosition(OpenEntry& entry, TextPos size, std::size_t count,
                                           FileError* error, TextEndFinder* finder = nullptr) {
    try {
        ByteBuffer bytes;
        // A file too large for memory fails here, at once; a text that ends early needs no room.
        if (finder == nullptr) {
            bytes.reserve(std::min(count, static_cast<std::size_t>(Available(entry, size))));
            AdviseHugePages(bytes.data(), bytes.capacity());
        }
        if (!entry.access.read) {
            Failed(error, EBADF);
        } else if (AppendAt(entry, entry.position, count, bytes, error, finder)) {
            TextEnd end{bytes.size(), bytes.size()};
            if (finder != nullptr) end = finder->Feed(bytes).value_or(end);
            entry.position += static_cast<TextPos>(end.stop);
            bytes.resize(end.length);
            return bytes;
        }
    } catch (const std::bad_alloc&) {
        Failed(error, ENOMEM);
    }
    entry.position = std::max<TextPos>(size, 0);
    return std::nullopt;
}

// Whether an open descriptor may join the table as a file of this access; the reason when not.
bool Admissible(int fd, const struct stat& st, const ModeInfo& info, Sharing sharing, FileError* error) {
    if (S_ISDIR(st.st_mode)) return Failed(error, EISDIR);
    if (!S_ISREG(st.st_mode)) return Failed(error, EINVAL, "not a regular file");
    if (!SharingAllows(st, info.access, sharing)) return Failed(error, EBUSY, "held open by this program");
    return fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 || Failed(error, errno);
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

FileNumber OpenFile(std::string_view name, OpenMode mode, ShareMode share, FileError* error) {
    if (name.empty()) return Failed(error, ENOENT), 0;
    const std::optional<ModeInfo> known = ModeOf(mode);
    const std::optional<Sharing> knownSharing = SharingOf(share);
    if (!known || !knownSharing) return Failed(error, EINVAL), 0;
    if (detail::HasWildcard(name)) return Failed(error, EINVAL, detail::kWildcardNote), 0;
    const ModeInfo& info = *known;
    const Sharing sharing = *knownSharing;
    // O_NONBLOCK keeps a FIFO from blocking the open; it is refused below like any non-regular file.
    const int fd = FileIo::Current().Open(GbkToLocalPath(name).c_str(),
                                          info.flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) return Failed(error, errno), 0;
    struct stat st {};
    bool admitted = fstat(fd, &st) == 0 ? Admissible(fd, st, info, sharing, error) : Failed(error, errno);
    if (admitted && mode == OpenMode::WriteEmptied && ftruncate(fd, 0) != 0) admitted = Failed(error, errno);
    if (!admitted) {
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

std::size_t OpenFileCount() {
    return Table().size();
}

bool SeekToStart(FileNumber file) {
    OpenEntry* entry = Find(file);
    if (entry == nullptr) return false;
    entry->position = 0;
    return true;
}

GbkText ReadText(FileNumber file, std::optional<TextPos> count, FileError* error) {
    OpenEntry* entry = Find(file);
    if (entry == nullptr || (count && *count <= 0)) return {};
    TextEndFinder finder;
    const std::size_t limit = count ? static_cast<std::size_t>(*count) : kToTheEnd;
    std::optional<ByteBuffer> text = ReadFromPosition(*entry, SizeOf(*entry), limit, error, &finder);
    return text ? std::move(*text) : GbkText();
}

std::optional<ByteBuffer> ReadRawBytes(FileNumber file, FileError* error) {
    OpenEntry* entry = Find(file);
    if (entry == nullptr) return ByteBuffer(); // no file, nothing to read: not a failure
    return ReadFromPosition(*entry, SizeOf(*entry), kToTheEnd, error);
}

std::string FileFailureMessage(std::string_view verb, std::string_view name, const FileError& error) {
    return "cannot " + std::string(verb) + " '" + GbkToLocalPath(name) + "': " + error.Reason();
}

std::string SaveWarningMessage(std::string_view name, const FileError& error) {
    return "'" + GbkToLocalPath(name) + "': " + error.Reason() + " (" + error.SystemText() + ")";
}

GbkText TextBeforeEndMark(ByteBuffer bytes) {
    bytes.resize(FindTextEnd(bytes).length);
    return bytes;
}

bool WriteText(FileNumber file, std::initializer_list<std::string_view> texts) {
    OpenEntry* entry = Find(file);
    return entry != nullptr && WriteHere(*entry, JoinTexts(texts));
}

bool WriteLine(FileNumber file, std::initializer_list<std::string_view> texts) {
    OpenEntry* entry = Find(file);
    return entry != nullptr && WriteHere(*entry, JoinLines(texts));
}

} // namespace zhidu
