// Atomic whole-file saves: each file is written in full beside its target, flushed, and renamed
// over it, so that a crash, a kill or a full disk leaves either the old file or the new one.
#include "platform/file_io.h"
#include "platform/file_table.h"
#include "platform/files.h"
#include "platform/gbk_unicode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <span>
#include <string>
#include <vector>

namespace zhidu {
namespace {

// The kernel's rule for links in shared folders (fs.protected_symlinks), kept whatever the
// system's setting: in a sticky folder that anyone may write, a link is followed only when it
// belongs to the follower or to the folder's owner, so that another user cannot aim a save of ours
// at one of our files.
bool MayFollow(const std::string& link, const struct stat& st, FileError* error) {
    struct stat folder {};
    if (stat(detail::FolderOf(link).c_str(), &folder) != 0) return Failed(error, errno);
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    if (!shared || st.st_uid == geteuid() || st.st_uid == folder.st_uid) return true;
    return Failed(error, EACCES, "a link in a shared folder owned by another user");
}

// The path the link at `path` points to, relative links taken from the link's folder.
bool ReadLink(std::string& path, FileError* error) {
    std::string link(PATH_MAX, '\0');
    const ssize_t n = readlink(path.c_str(), link.data(), link.size());
    if (n < 0) return Failed(error, errno);
    link.resize(static_cast<std::size_t>(n));
    path = link.starts_with('/') ? link : detail::FolderOf(path) + "/" + link;
    return true;
}

// The file a save replaces: the end of a chain of symbolic links, so that every link survives and
// a dangling link gets its file. A name the system cannot look up is a failure: it may be a link.
bool SaveTarget(std::string path, std::string& target, FileError* error) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        FileError lookup;
        const Existence found = detail::LookUp(path, st, lookup);
        if (found == Existence::Unknown) return Failed(error, lookup.code, lookup.note);
        if (found == Existence::Missing || !S_ISLNK(st.st_mode)) {
            target = std::move(path);
            return true;
        }
        if (!MayFollow(path, st, error) || !ReadLink(path, error)) return false;
    }
    return Failed(error, ELOOP);
}

// Gives the new file the owner and permissions of the file it replaces; a new file keeps those it
// was created with (the process's umask applied by the system).
bool CopyAttributes(int fd, const struct stat& old, FileError* error) {
    struct stat now {};
    if (fstat(fd, &now) != 0) return Failed(error, errno);
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && fchown(fd, old.st_uid, old.st_gid) != 0) {
        return Failed(error, errno, "cannot keep the owner of the file it replaces");
    }
    return fchmod(fd, old.st_mode & 07777) == 0 || Failed(error, errno);
}

bool SyncFolder(const std::string& folder, FileError* error) {
    FileIo& io = FileIo::Current();
    const int fd = io.Open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return Failed(error, errno);
    const bool ok = io.Sync(fd) == 0 || errno == EINVAL || Failed(error, errno);
    close(fd);
    return ok;
}

// The one name a save of `target` writes under before the rename; the next save of the same target
// removes what a crash left there.
std::string StagingName(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    return target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".zhidu-save";
}

// A new file for the save, with no name while it is written where the file system allows it (and
// `unnamed` asks for it): a killed save then leaves nothing behind. Otherwise it is made under the
// staging name, and `named` is set.
int CreateSaveFile(const std::string& folder, const std::string& staging, bool unnamed, bool& named,
                   FileError* error) {
    FileIo& io = FileIo::Current();
    named = false;
    if (unnamed) {
        const int fd = io.Open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return Failed(error, errno), -1;
    }
    named = true;
    unlink(staging.c_str());
    const int fd = io.Open(staging.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) Failed(error, errno);
    return fd;
}

enum class Staged { Done, Failed, CannotName };

// Gives an unnamed file the staging name, replacing what an earlier crash left there. The file is
// reached by its /proc/self/fd path; where that names nothing (no /proc in a chroot or a bare
// container), the file cannot be named at all.
Staged NameSaveFile(int fd, const std::string& staging, FileError* error) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    unlink(staging.c_str());
    if (FileIo::Current().Link(self.c_str(), staging.c_str()) == 0) return Staged::Done;
    const FileError failure{errno};
    if (NamesNoFile(failure)) return Staged::CannotName;
    Failed(error, failure.code);
    return Staged::Failed;
}

// The contents in order from the start of the file, then flushed.
bool WriteContents(int fd, const ContentsWriter& write, FileError* error) {
    off_t at = 0;
    bool putFailed = false;
    const PutBytes put = [&](std::string_view bytes) {
        int code = 0;
        if (!WriteFully(fd, bytes.data(), bytes.size(), at, &code)) {
            putFailed = true;
            return Failed(error, code);
        }
        at += static_cast<off_t>(bytes.size());
        return true;
    };
    if (!write(put) || putFailed) return false;
    return FileIo::Current().Sync(fd) == 0 || Failed(error, errno);
}

// The lambda keeps its own list of the buffers: an initializer list's items live only as long as
// the list it was made from.
ContentsWriter BuffersWriter(std::vector<std::string_view> buffers) {
    return [buffers = std::move(buffers)](const PutBytes& put) {
        for (const std::string_view buffer : buffers) {
            if (!put(buffer)) return false;
        }
        return true;
    };
}

// A new file written in full and flushed under its staging name, not yet in its target's place.
struct StagedSave {
    std::string target;
    std::string staging;
};

// Writes and flushes the new file with the attributes of `old` (when there is an old file) and
// leaves it under the staging name; on a failure nothing of it is left.
Staged WriteSaveFile(const StagedSave& save, const struct stat* old, const ContentsWriter& write,
                     bool unnamed, FileError* error) {
    bool named = false;
    const int fd = CreateSaveFile(detail::FolderOf(save.target), save.staging, unnamed, named, error);
    if (fd < 0) return Staged::Failed;
    const bool written =
        (old == nullptr || CopyAttributes(fd, *old, error)) && WriteContents(fd, write, error);
    Staged result = written ? Staged::Done : Staged::Failed;
    if (written && !named) {
        result = NameSaveFile(fd, save.staging, error);
        named = result == Staged::Done;
    }
    if (FileIo::Current().Close(fd) != 0 && result == Staged::Done) {
        Failed(error, errno);
        result = Staged::Failed;
    }
    if (result != Staged::Done && named) unlink(save.staging.c_str());
    return result;
}

// Checks the target as an exclusive open would: a folder, a read-only file or a file one of our
// own open file numbers holds is refused.
bool CheckTarget(const std::string& target, struct stat& st, bool& exists, FileError* error) {
    exists = stat(target.c_str(), &st) == 0;
    if (!exists) return errno == ENOENT || Failed(error, errno);
    if (S_ISDIR(st.st_mode)) return Failed(error, EISDIR);
    if (!S_ISREG(st.st_mode)) return Failed(error, EINVAL, "not a regular file");
    if (access(target.c_str(), W_OK) != 0) return Failed(error, errno);
    return !detail::HeldByOpenFile(st.st_dev, st.st_ino) || Failed(error, EBUSY, "held open by this program");
}

// An unnamed file that cannot be named is written again under the staging name.
bool Stage(std::string_view name, const ContentsWriter& write, StagedSave& save, FileError* error) {
    if (name.empty()) return Failed(error, ENOENT);
    if (detail::HasWildcard(name)) return Failed(error, EINVAL, detail::kWildcardNote);
    struct stat old {};
    bool exists = false;
    if (!SaveTarget(GbkToLocalPath(name), save.target, error) ||
        !CheckTarget(save.target, old, exists, error)) {
        return false;
    }
    save.staging = StagingName(save.target);
    const struct stat* attributes = exists ? &old : nullptr;
    Staged staged = WriteSaveFile(save, attributes, write, true, error);
    if (staged == Staged::CannotName) staged = WriteSaveFile(save, attributes, write, false, error);
    return staged == Staged::Done;
}

// Once the rename is done the save stands: a folder that cannot be flushed afterwards is a warning.
bool Commit(const StagedSave& save, FileError* error) {
    if (FileIo::Current().Rename(save.staging.c_str(), save.target.c_str()) != 0) {
        Failed(error, errno);
        unlink(save.staging.c_str());
        return false;
    }
    FileError flush;
    if (!SyncFolder(detail::FolderOf(save.target), &flush)) Failed(error, flush.code, kFolderNotFlushedNote);
    return true;
}

void RemoveStaged(std::span<const StagedSave> staged) {
    for (const StagedSave& save : staged)
        unlink(save.staging.c_str());
}

} // namespace

bool WriteFile(std::string_view name, std::initializer_list<std::string_view> buffers, FileError* error) {
    return WriteFileFrom(name, BuffersWriter(buffers), error);
}

bool WriteFileFrom(std::string_view name, const ContentsWriter& write, FileError* error) {
    StagedSave save;
    return Stage(name, write, save, error) && Commit(save, error);
}

bool WriteFiles(std::initializer_list<NamedBytes> files, FileError* error) {
    std::vector<NamedContents> contents;
    for (const NamedBytes& file : files)
        contents.push_back({file.name, BuffersWriter({file.bytes})});
    return WriteFilesFrom(contents, error);
}

bool WriteFilesFrom(std::span<const NamedContents> files, FileError* error) {
    std::vector<StagedSave> staged;
    for (const NamedContents& file : files) {
        if (!Stage(file.name, file.write, staged.emplace_back(), error)) {
            staged.pop_back();
            RemoveStaged(staged);
            return false;
        }
    }
    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (!Commit(staged[i], error)) {
            RemoveStaged(std::span(staged).subspan(i + 1));
            return false;
        }
    }
    return true;
}

} // namespace zhidu
