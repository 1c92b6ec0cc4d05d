#pragma once

// One profile file held for writing: locked, read once, edited in memory and
// replaced at most once. A single write is a session of one edit; a batch
// keeps one open while it lives.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "win16/kernel/profile_document.h"
#include "win16/kernel/profile_file.h"
#include "win16/kernel/types.h"

namespace win16::profile {

class ProfileSession {
public:
    // Reads file under its lock. With make_directory the settings directory
    // is made first when file lives there; without it (a batch that may only
    // read) a missing directory leaves the session unlocked until Commit.
    ProfileSession(LPCSTR file, bool make_directory);
    ProfileSession(const ProfileSession&) = delete;
    ProfileSession& operator=(const ProfileSession&) = delete;

    // False when the name gives no usable path: every write then fails.
    bool Valid() const { return valid_; }
    // Which file this is, whatever path named it.
    const std::string& Identity() const { return identity_; }

    // The text as the calls so far have left it; empty for a file that is
    // absent or unusable.
    std::string_view Bytes() const { return bytes_; }
    // FindValue over Bytes(), indexed once for the many reads of a batch.
    std::optional<std::string_view> Find(LPCSTR section, LPCSTR key);
    BOOL Write(LPCSTR section, LPCSTR key, LPCSTR value);

    // Replaces the file when a write changed the text and releases the lock.
    [[nodiscard]] bool Commit();
    // Drops the changes and releases the lock.
    void Discard();
    // Why the last Write or Commit failed; None when it worked.
    ProfileError Error() const { return error_; }

    // The edits since a point, for a nested batch that is discarded.
    struct Mark {
        std::string bytes;
        bool changed = false;
        std::size_t writes = 0;
    };
    Mark Save() const { return {bytes_, changed_, writes_.size()}; }
    void Restore(Mark mark);

    // Takes the lock now when the session has none yet, making the settings
    // directory when the file lives there, and reads the file anew under it
    // with the session's writes so far made again on what it finds, and so
    // for the marks of the nested batches open. False when the lock cannot
    // be had.
    [[nodiscard]] bool Lock(std::span<Mark> marks = {});
    bool Locked() const { return lock_.Held(); }

private:
    // The edits of a session that could not lock at once, replayed on the
    // file as Commit finds it if another writer changed it meanwhile.
    struct Edit {
        std::string section;
        std::optional<std::string> key;
        std::optional<std::string> value;
    };

    // Write and Commit note why they failed through these.
    BOOL Fail(ProfileError error);
    bool Replace();

    bool valid_ = false;
    bool in_settings_directory_ = false;
    std::string target_;
    std::string identity_;
    FileLock lock_;
    FileContents base_;  // as first read; its bytes are kept only while unlocked
    std::string bytes_;
    std::optional<ValueIndex> index_;  // of bytes_, until they change
    bool changed_ = false;
    std::vector<Edit> writes_;
    ProfileError error_ = ProfileError::None;
};

// The session of the batch open on file, or nullptr. Defined with
// ProfileBatch.
ProfileSession* BatchSession(LPCSTR file);

}  // namespace win16::profile
