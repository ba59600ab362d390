// The existence test, with the wildcard patterns of a directory search, and what counts as no file;
// a file's modification time, the names in a folder, and the removal of a file.
#include "platform/file_io.h"
#include "platform/file_table.h"
#include "platform/files.h"
#include "platform/gbk_unicode.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// A failure that says nothing is there is Missing; any other leaves the answer Unknown.
Existence FromFailure(int code, FileError& error) {
    const FileError failure{code};
    if (NamesNoFile(failure)) return Existence::Missing;
    error = failure;
    return Existence::Unknown;
}

Existence AnyEntryMatches(const std::string& folder, std::string_view pattern, FileError& error) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return FromFailure(errno, error);
    Existence found = Existence::Missing;
    errno = 0; // readdir leaves it alone at the end of the folder and sets it on an error
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && WildcardMatch(pattern, name)) {
            found = Existence::Exists;
            break;
        }
    }
    if (found == Existence::Missing && errno != 0) {
        error = {errno};
        found = Existence::Unknown;
    }
    closedir(dir);
    return found;
}

} // namespace

namespace detail {

Existence LookUp(const std::string& path, struct stat& st, FileError& error) {
    return FileIo::Current().Lstat(path.c_str(), &st) == 0 ? Existence::Exists : FromFailure(errno, error);
}

} // namespace detail

bool NamesNoFile(const FileError& error) {
    return error.code == ENOENT || error.code == ENOTDIR || error.note == detail::kWildcardNote;
}

Existence FileExists(std::string_view name, FileError& error) {
    if (name.empty()) return Existence::Missing;
    const std::string path = GbkToLocalPath(name);
    const std::size_t slash = path.rfind('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!detail::HasWildcard(last)) {
        struct stat st {};
        return detail::LookUp(path, st, error);
    }
    return AnyEntryMatches(detail::FolderOf(path), last, error);
}

std::optional<std::int64_t> ModificationTime(std::string_view name, FileError* error) {
    struct stat st {};
    if (stat(GbkToLocalPath(name).c_str(), &st) != 0) return Failed(error, errno), std::nullopt;
    return static_cast<std::int64_t>(st.st_mtim.tv_sec);
}

std::optional<std::vector<std::string>> AsciiNameEnds(std::string_view folder, std::string_view prefix,
                                                      FileError* error) {
    const std::string path = folder.empty() ? std::string(".") : GbkToLocalPath(folder);
    const std::string start = GbkToLocalPath(prefix);
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) return Failed(error, errno), std::nullopt;
    std::vector<std::string> ends;
    errno = 0; // readdir leaves it alone at the end of the folder and sets it on an error
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(start)) continue;
        const std::string_view end = name.substr(start.size());
        if (std::all_of(end.begin(), end.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            ends.emplace_back(end);
    }
    const int readError = errno;
    closedir(dir);
    if (readError != 0) return Failed(error, readError), std::nullopt;
    return ends;
}

bool RemoveFile(std::string_view name, FileError* error) {
    return unlink(GbkToLocalPath(name).c_str()) == 0 || Failed(error, errno);
}

} // namespace zhidu
