#pragma once

// The file side of profile files: reading one whole, the lock that orders
// writers, and the atomic replace. Paths are in the file system's bytes.

#include <cstddef>
#include <string>
#include <string_view>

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
};

FileContents ReadProfileFile(const std::string& path);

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

// Writes bytes to a new file beside target, flushes it to disk and renames it
// over target. On any failure the new file is removed and target is as it
// was.
[[nodiscard]] bool ReplaceFile(const std::string& target, std::string_view bytes, unsigned mode);

}  // namespace win16::profile
