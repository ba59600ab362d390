// Services that work on a file by its name: the existence test and the atomic whole-file write.
#include "platform/file_table.h"
#include "platform/files.h"
#include "platform/gbk_unicode.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace zhidu {
namespace {

std::size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Matches a directory entry against a pattern with '*' (any run of characters) and '?' (one
// character), both over UTF-8 names; letters are compared exactly, as the file system does.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") return true; // the classic "every file", dotted or not
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += Utf8Length(static_cast<unsigned char>(name[n]));
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size() && n == name.size();
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool AnyEntryMatches(const std::string& folder, std::string_view pattern) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return false;
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && WildcardMatch(pattern, name)) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

// The file a save replaces: the file a symbolic link points to, so that the link survives.
std::string SaveTarget(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t w = write(fd, data.data(), data.size());
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(w));
    }
    return true;
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Gives the temporary file the permissions (and, where allowed, the owner) of the file it
// replaces, or those of a newly created file.
void CopyAttributes(int fd, const struct stat* old) {
    if (old == nullptr) {
        fchmod(fd, NewFileMode());
        return;
    }
    if (fchown(fd, old->st_uid, old->st_gid) != 0) {
        // Only root may give a file away; the file then keeps this process's owner.
    }
    fchmod(fd, old->st_mode & 07777);
}

bool SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return ok;
}

// Writes the buffers to a new file in the target's folder, flushes it to disk and renames it over
// the target, so that a crash, a kill or a full disk leaves either the old file or the new one.
bool ReplaceFile(const std::string& target, const struct stat* old,
                 std::initializer_list<std::string_view> buffers) {
    const std::string folder = FolderOf(target);
    std::string temp = folder + "/.zhidu-save-XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    CopyAttributes(fd, old);
    bool ok = true;
    for (const std::string_view buffer : buffers)
        ok = ok && WriteAll(fd, buffer);
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder); // the new file is complete either way; this only makes the rename durable
    return true;
}

} // namespace

bool FileExists(std::string_view name) {
    if (name.empty()) return false;
    const std::string path = GbkToLocalPath(name);
    const std::size_t slash = path.rfind('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!detail::HasWildcard(last)) {
        struct stat st {};
        return lstat(path.c_str(), &st) == 0;
    }
    return AnyEntryMatches(FolderOf(path), last);
}

bool WriteFile(std::string_view name, std::initializer_list<std::string_view> buffers) {
    if (name.empty() || detail::HasWildcard(name)) return false;
    const std::string target = SaveTarget(GbkToLocalPath(name));
    struct stat st {};
    const bool exists = stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists) {
        // Like an exclusive open: a folder, a read-only file or a file one of our own open file
        // numbers holds is refused.
        if (!S_ISREG(st.st_mode) || access(target.c_str(), W_OK) != 0 ||
            detail::HeldByOpenFile(st.st_dev, st.st_ino)) {
            return false;
        }
    }
    return ReplaceFile(target, exists ? &st : nullptr, buffers);
}

} // namespace zhidu
