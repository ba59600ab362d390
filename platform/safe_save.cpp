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
#include <string>
#include <vector>

namespace zhidu {
namespace {

// The file a save replaces: the end of a chain of symbolic links, so that every link survives and
// a dangling link gets its file.
bool SaveTarget(std::string path, std::string& target, FileError* error) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = std::move(path);
            return true;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t n = readlink(path.c_str(), link.data(), link.size());
        if (n < 0) return Failed(error, errno);
        link.resize(static_cast<std::size_t>(n));
        path = link.starts_with('/') ? link : detail::FolderOf(path) + "/" + link;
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
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Failed(error, errno);
    const bool ok = FileIo::Current().Sync(fd) == 0 || errno == EINVAL || Failed(error, errno);
    close(fd);
    return ok;
}

// The one name a save of `target` writes under before the rename; the next save of the same target
// removes what a crash left there.
std::string StagingName(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    return target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".zhidu-save";
}

// A new file for the save, with no name while it is written where the file system allows it: a
// killed save then leaves nothing behind. Otherwise it is made under the staging name.
int CreateSaveFile(const std::string& folder, const std::string& staging, bool& named, FileError* error) {
    named = false;
    int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) { // no unnamed files here
        named = true;
        unlink(staging.c_str());
        fd = open(staging.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) return fd;
    }
    Failed(error, errno);
    return -1;
}

// Gives an unnamed file the staging name, replacing what an earlier crash left there.
bool NameSaveFile(int fd, const std::string& staging, FileError* error) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    unlink(staging.c_str());
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, staging.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
           Failed(error, errno);
}

bool WriteBuffers(int fd, std::initializer_list<std::string_view> buffers, FileError* error) {
    off_t at = 0;
    for (const std::string_view buffer : buffers) {
        int code = 0;
        if (!WriteFully(fd, buffer.data(), buffer.size(), at, &code)) return Failed(error, code);
        at += static_cast<off_t>(buffer.size());
    }
    return FileIo::Current().Sync(fd) == 0 || Failed(error, errno);
}

// A new file written in full and flushed under its staging name, not yet in its target's place.
struct StagedSave {
    std::string target;
    std::string staging;
};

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

bool Stage(std::string_view name, std::initializer_list<std::string_view> buffers, StagedSave& save,
           FileError* error) {
    if (name.empty()) return Failed(error, ENOENT);
    if (detail::HasWildcard(name)) return Failed(error, EINVAL, detail::kWildcardNote);
    struct stat old {};
    bool exists = false;
    if (!SaveTarget(GbkToLocalPath(name), save.target, error) ||
        !CheckTarget(save.target, old, exists, error)) {
        return false;
    }
    save.staging = StagingName(save.target);
    bool named = false;
    const int fd = CreateSaveFile(detail::FolderOf(save.target), save.staging, named, error);
    if (fd < 0) return false;
    bool ok = (!exists || CopyAttributes(fd, old, error)) && WriteBuffers(fd, buffers, error);
    ok = ok && (named || NameSaveFile(fd, save.staging, error));
    if (close(fd) != 0 && ok) ok = Failed(error, errno);
    if (!ok && named) unlink(save.staging.c_str());
    return ok;
}

bool Commit(const StagedSave& save, FileError* error) {
    if (rename(save.staging.c_str(), save.target.c_str()) != 0) {
        Failed(error, errno);
        unlink(save.staging.c_str());
        return false;
    }
    return SyncFolder(detail::FolderOf(save.target), error); // the new file is in place: make it last
}

} // namespace

bool WriteFile(std::string_view name, std::initializer_list<std::string_view> buffers, FileError* error) {
    StagedSave save;
    return Stage(name, buffers, save, error) && Commit(save, error);
}

bool WriteFiles(std::initializer_list<NamedBytes> files, FileError* error) {
    std::vector<StagedSave> staged;
    for (const NamedBytes& file : files) {
        if (!Stage(file.name, {file.bytes}, staged.emplace_back(), error)) {
            staged.pop_back();
            for (const StagedSave& save : staged)
                unlink(save.staging.c_str());
            return false;
        }
    }
    bool ok = true;
    for (const StagedSave& save : staged)
        ok = Commit(save, ok ? error : nullptr) && ok;
    return ok;
}

} // namespace zhidu
