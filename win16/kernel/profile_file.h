#pragma once

// The file side of profile files: reading one whole, the lock that orders
// writers, and the atomic replace. Paths are in the file system's bytes.

#include <cstddef>
#include <string>
#include <string_view>

#include "win16/kernel/profile.h"
#include "win16/kernel/profile_document.h"

namespace win16::profile {

// Anything larger is not a settings file, and is neither read nor replaced.
inline constexpr std::size_t MaxFileSize = std::size_t{16} << 20;

enum class FileState {
    Absent,    // no such file: reads give defaults, a write creates it
    Present,   // bytes holds the file
    Unusable,  // not a regular file, too large or unreadable: a write must not replace it
};

struct FileContents {
    FileState state = FileState::Absent;
    std::string bytes;
    unsigned mode = 0600;   // the permission bits a replacement gets
    bool writable = false;  // the present file may be written by this user
    // Why the file must not be replaced: NotAFile, Unreadable or TooLarge
    // for an unusable one, NotCp932 for a present one; None otherwise.
    ProfileError problem = ProfileError::None;
    NameEncoding names = NameEncoding::Cp932;  // of a present file
};

// Reads the file whole. A problem is reported on stderr, once for each file
// and problem in the life of the process.
FileContents ReadProfileFile(const std::string& path);

// Why a write must not replace the file as read: ReadOnly or contents'
// problem; None when it may (an absent file may be made).
ProfileError WriteProblem(const FileContents& contents);

// Sets what LastProfileError returns.
void SetLastProfileError(ProfileError error);

// The file that path names once symbolic links in its last part are followed,
// so that a replace writes the file a link points to and keeps the link.
// False on a loop of links or a link that cannot be read.
[[nodiscard]] bool FollowLinks(const std::string& path, std::string& target);

// One spelling for every path of the same file: absolute, with the directory
// resolved when it exists.
std::string FileIdentity(const std::string& target);

// mkdir -p: every missing directory of path is made with mode.
[[nodiscard]] bool MakeDirectories(const std::string& path, unsigned mode);

// An exclusive lock on a lock file beside the target (".NAME.lock"), held
// until the object goes. The lock file stays: removing it would let two
// writers hold locks on different files.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Waits for the lock; false when the lock file cannot be opened.
    [[nodiscard]] bool Acquire(const std::string& target);
    bool Held() const { return fd_ >= 0; }
    void Release();

private:
    int fd_ = -1;
};

// For the holder of target's lock only. Removes the temporary files that
// writers killed before their rename left beside target, then writes bytes to
// a new file there, flushes it to disk and renames it over target. Temporary
// files are made only under the lock, so one found while holding it is a dead
// writer's. On any failure the new file is removed and target is as it was;
// bytes past MaxFileSize are refused (WouldBeTooLarge) before anything is
// written.
[[nodiscard]] ProfileError ReplaceFile(const std::string& target, std::string_view bytes,
                                       unsigned mode);

}  // namespace win16::profile
