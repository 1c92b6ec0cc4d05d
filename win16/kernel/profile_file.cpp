/*
 * Reads a profile file whole, decides whether it may be written, and replaces it through a
 * temporary file and a rename. ReadProfileFile delivers the bytes with any problem found, and
 * WriteProblem turns that into the reason to refuse a write. FollowLinks has to come before
 * ReplaceFile, as a rename onto a symbolic link would replace the link and not the file behind it.
 * FileLock locks a separate file beside the target, because every replace gives the target a new
 * inode. An edit keeps other writers' changes only if the lock is held from the read to the
 * replace.
 */
#include "win16/kernel/profile_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "win16/kernel/profile_document.h"

namespace win16::profile {

namespace {

// Links followed before a name counts as a loop, as the kernel counts them.
constexpr int MaxLinks = 40;

struct PathParts {
    std::string directory;
    std::string name;
};

// "a.ini" gives "." and "a.ini", "/a.ini" gives "/" and "a.ini". A path that ends in a slash gives
// an empty name, which Acquire and ReplaceFile refuse.
PathParts Split(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string Join(const std::string& directory, const std::string& name) {
    return directory == "/" ? "/" + name : directory + "/" + name;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting the error a late write may leave for close.
    bool Close() {
        // The member is cleared first, so the destructor does not close the same number again
        // after it may have been given to another file.
        int fd = std::exchange(fd_, -1);
        return close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take only part of the bytes; the rest goes round again.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void SyncDirectory(const std::string& directory) {
    FileDescriptor fd(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot sync a directory; the rename has happened by
    // then, so the new file is in place either way.
    if (fd.get() >= 0)
        static_cast<void>(fsync(fd.get()));
}

// The end of the name of a temporary file: what mkostemp puts for XXXXXX.
constexpr std::size_t TemporarySuffixLength = 6;

std::string TemporaryPrefix(const std::string& name) {
    return "." + name + ".";
}

bool IsTemporaryName(std::string_view entry, const std::string& prefix) {
    // For "a.ini" the prefix is ".a.ini." with 7 bytes, so only names of 13 bytes match. The lock
    // file ".a.ini.lock" has 11 and is never swept up.
    if (entry.size() != prefix.size() + TemporarySuffixLength || !entry.starts_with(prefix))
        return false;
    return std::all_of(
        entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        });
}

// Only this user's regular files of exactly the temporary names go; anything
// else of a like name is left alone.
void RemoveLeftoverTemporaries(const PathParts& parts) {
    struct CloseDirectory {
        void operator()(DIR* directory) const { closedir(directory); }
    };
    std::unique_ptr<DIR, CloseDirectory> directory(opendir(parts.directory.c_str()));
    if (!directory)
        return;
    const std::string prefix = TemporaryPrefix(parts.name);
    while (const dirent* entry = readdir(directory.get())) {
        if (!IsTemporaryName(entry->d_name, prefix))
            continue;
        struct stat info {};
        // The entry is looked at without following links, so a symbolic link fails S_ISREG and
        // stays.
        if (fstatat(dirfd(directory.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == geteuid())
            unlinkat(dirfd(directory.get()), entry->d_name, 0);
    }
}

// Once for each file and text: a saver reads its file at every picture.
void Report(const std::string& path, const char* text, const char* consequence) {
    static std::mutex mutex;
    // The text is compared by its address, so callers must pass string literals or other pointers
    // that stay valid and the same.
    static std::set<std::pair<std::string, const char*>> reported;
    std::lock_guard<std::mutex> hold(mutex);
    if (!reported.emplace(path, text).second)
        return;
    std::fprintf(stderr, "%s: %s: %s; %s\n", program_invocation_short_name, path.c_str(), text,
                 consequence);
}

// The show reads the same unchanged file for every picture: its names are
// judged once. A replace always makes a new inode.
NameEncoding CachedJudgement(const struct stat& info, std::string_view bytes) {
    struct Judged {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        timespec modified{};
        NameEncoding names = NameEncoding::Cp932;
    };
    thread_local Judged last;
    // The initial size of -1 matches no file, so the first call judges. The last test sets the
    // size from fstat against the bytes really read: a file that grew in between is judged anew.
    if (last.device != info.st_dev || last.inode != info.st_ino || last.size != info.st_size ||
        last.modified.tv_sec != info.st_mtim.tv_sec ||
        last.modified.tv_nsec != info.st_mtim.tv_nsec || last.size != std::ssize(bytes)) {
        last = {info.st_dev, info.st_ino, info.st_size, info.st_mtim, JudgeNames(bytes)};
    }
    return last.names;
}

FileContents Unusable(ProfileError problem) {
    FileContents contents;
    contents.state = FileState::Unusable;
    contents.problem = problem;
    return contents;
}

FileContents ReadWhole(const std::string& path) {
    FileContents contents;
    // Non-blocking, so that a FIFO in the file's place cannot hang the read.
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        // A missing file is no error: contents goes back as constructed, with no problem set here.
        if (errno == ENOENT || errno == ENOTDIR)
            return contents;
        // Opening a socket fails with ENXIO, for example, so these errors say that something is
        // there but it is not a file.
        return Unusable(errno == ENXIO || errno == ENODEV || errno == EISDIR
                            ? ProfileError::NotAFile
                            : ProfileError::Unreadable);
    }
    struct stat info {};
    // Asks the open descriptor and not the path, so the status belongs to the file being read even
    // if the name is replaced meanwhile.
    if (fstat(fd.get(), &info) != 0)
        return Unusable(ProfileError::Unreadable);
    if (!S_ISREG(info.st_mode))
        return Unusable(ProfileError::NotAFile);
    if (static_cast<unsigned long long>(info.st_size) > MaxFileSize)
        return Unusable(ProfileError::TooLarge);
    contents.mode = info.st_mode & 07777;
    contents.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t used = 0;
    for (;;) {
        // The file may grow while it is read; one byte past the limit tells.
        if (contents.bytes.size() - used < 4096)
            contents.bytes.resize(std::min(used + 65536, MaxFileSize + 1));
        std::size_t room = contents.bytes.size() - used;
        // Room runs out only when MaxFileSize + 1 bytes have been read, which the check after the
        // loop reports as TooLarge.
        if (room == 0)
            break;
        ssize_t got = read(fd.get(), contents.bytes.data() + used, room);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Unusable(ProfileError::Unreadable);
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    if (used > MaxFileSize)
        return Unusable(ProfileError::TooLarge);
    contents.bytes.resize(used);
    contents.state = FileState::Present;
    // A rename needs rights on the directory only, so a write-protected file would be replaced all
    // the same if its own permission were not asked for here.
    contents.writable = access(path.c_str(), W_OK) == 0;
    contents.names = CachedJudgement(info, contents.bytes);
    // Unlike the results of Unusable, this one stays Present with its bytes: the settings can be
    // read, and only writing is refused.
    if (contents.names == NameEncoding::Utf8)
        contents.problem = ProfileError::NotCp932;
    return contents;
}

}  // namespace

FileContents ReadProfileFile(const std::string& path) {
    FileContents contents = ReadWhole(path);
    if (contents.problem == ProfileError::NotCp932) {
        Report(path, ProfileErrorText(contents.problem),
               "it is not written, so that no code page 932 text is mixed into it");
    } else if (contents.problem != ProfileError::None) {
        Report(path, ProfileErrorText(contents.problem),
               "its settings are not read and it is not written");
    } else if (contents.names == NameEncoding::Stray) {
        Report(path, "a section or key name holds bytes that are no code page 932 text",
               "they are kept as they stand");
    }
    return contents;
}

ProfileError WriteProblem(const FileContents& contents) {
    if (contents.problem != ProfileError::None)
        return contents.problem;
    // Only a file that is Present is held to writable, so a missing one may be created.
    if (contents.state == FileState::Present && !contents.writable)
        return ProfileError::ReadOnly;
    return ProfileError::None;
}

bool FollowLinks(const std::string& path, std::string& target) {
    std::string current = path;
    // After the fortieth link one more pass is needed to see that it leads to something other than
    // a link, hence "<=".
    for (int hops = 0; hops <= MaxLinks; ++hops) {
        struct stat info {};
        // A name that does not exist ends the search as well, so a new file, or the missing end of
        // a link, becomes the target.
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            target = current;
            return true;
        }
        std::string link(PATH_MAX, '\0');
        ssize_t length = readlink(current.c_str(), link.data(), link.size());
        // readlink cuts a long text without an error, so a full buffer may hold only part of the
        // link and is refused.
        if (length <= 0 || static_cast<std::size_t>(length) >= link.size())
            return false;
        link.resize(static_cast<std::size_t>(length));
        // A relative link starts from the directory that holds it: "/etc/a" pointing to "b/c"
        // leads to "/etc/b/c".
        current = link.front() == '/' ? link : Join(Split(current).directory, link);
    }
    return false;
}

// Gives one spelling for paths to the same place: from the directory /d, "a.ini" and "/d/./a.ini"
// both become "/d/a.ini" if /d is no link. Only the directory is resolved, since the file need not
// exist yet; if that fails, the absolute path is used as it is.
std::string FileIdentity(const std::string& target) {
    std::string absolute = target;
    if (absolute.empty() || absolute.front() != '/') {
        std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), &free);
        if (cwd)
            absolute = Join(cwd.get(), target);
    }
    PathParts parts = Split(absolute);
    std::unique_ptr<char, decltype(&free)> directory(realpath(parts.directory.c_str(), nullptr),
                                                     &free);
    return directory ? Join(directory.get(), parts.name) : absolute;
}

bool MakeDirectories(const std::string& path, unsigned mode) {
    // Makes each prefix in turn: "/a/b" gives "/a", then "/a/b". Starting at 1 keeps a leading
    // slash from giving an empty prefix.
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/')
            continue;
        std::string prefix = path.substr(0, at);
        if (mkdir(prefix.c_str(), mode) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info {};
    // EEXIST also comes when a plain file has the name, so only this check tells that a directory
    // is there.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

FileLock::~FileLock() {
    Release();
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool FileLock::Acquire(const std::string& target) {
    // The old lock has to go first. flock treats a second open of the same file as another owner,
    // so taking the same target again would wait for itself forever.
    Release();
    PathParts parts = Split(target);
    if (parts.name.empty())
        return false;
    std::string lock_path = Join(parts.directory, "." + parts.name + ".lock");
    int fd = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            close(fd);
            return false;
        }
    }
    fd_ = fd;
    return true;
}

void FileLock::Release() {
    if (fd_ < 0)
        return;
    // Unlocking by hand, not by closing: a child forked meanwhile shares the
    // open lock file and would keep the lock alive.
    flock(fd_, LOCK_UN);
    // The lock file itself stays. If it were removed, a waiter on the old inode and a newcomer
    // with a fresh file could both hold a lock.
    close(std::exchange(fd_, -1));
}

ProfileError ReplaceFile(const std::string& target, std::string_view bytes, unsigned mode) {
    PathParts parts = Split(target);
    if (parts.name.empty())
        return ProfileError::BadName;
    if (bytes.size() > MaxFileSize)
        return ProfileError::WouldBeTooLarge;
    // Any matching temporary is taken for a leftover, which is true only while the caller holds
    // the lock on target and no other writer is filling one.
    RemoveLeftoverTemporaries(parts);
    // The temporary lies in the target's own directory because rename cannot cross file systems.
    std::string temporary = Join(
        parts.directory, TemporaryPrefix(parts.name) + std::string(TemporarySuffixLength, 'X'));
    // mkostemp opens with O_CREAT | O_EXCL and mode 0600.
    FileDescriptor fd(mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return errno == EACCES || errno == EROFS || errno == EPERM ? ProfileError::ReadOnly
                                                                   : ProfileError::WriteFailed;
    // The bytes are synced before the rename, so that a crash does not leave the target's name on
    // a file with unwritten contents.
    bool done =
        fchmod(fd.get(), mode & 07777) == 0 && WriteAll(fd.get(), bytes) && fsync(fd.get()) == 0;
    // Close comes first in the expression so that it runs even when an earlier step failed.
    done = fd.Close() && done;
    // The rename swaps the file in one step: a reader opens either the old contents or the new. On
    // any failure before it the target is untouched.
    done = done && rename(temporary.c_str(), target.c_str()) == 0;
    if (!done) {
        unlink(temporary.c_str());
        return ProfileError::WriteFailed;
    }
    SyncDirectory(parts.directory);
    return ProfileError::None;
}

}  // namespace win16::profile
