#pragma once

// Private profile files: INI files in code page 932 with CRLF line ends.
//
// A file name without a directory lives in the settings directory,
// $XDG_CONFIG_HOME/mirtea/ (default ~/.config/mirtea/), which the first write
// creates. Sections and keys compare without regard to the case of their
// letters; blanks around keys and values are dropped. Outside a ProfileBatch
// every call reads the file anew. A write replaces the file atomically under a
// lock, so two processes writing at once lose neither's key and a crash never
// leaves a torn file; lines the write does not change stay byte for byte.
// A file larger than 16 MiB is not a settings file: reads treat it as absent
// and writes refuse to replace it; no write makes a file that large. A file
// whose section or key names are not code page 932 (a file saved as UTF-8)
// is read as it stands but never written, so the two encodings never mix.
// Each such file, and one that cannot be read, is reported on stderr once.
//
// A name with a "/" is a path as it stands (relative to the current
// directory); the directory of such a path must exist.

#include <cstddef>
#include <memory>
#include <string>

#include "win16/kernel/types.h"

// The number at the start of the value (an optional sign and its leading
// digits), clamped to the 16-bit range the program stores numbers in. A
// missing key, an empty value, or a value with no leading digit gives
// default_value.
int GetPrivateProfileInt(LPCSTR section, LPCSTR key, int default_value, LPCSTR file);

// Copies the value into buffer, cut to size - 1 bytes at a character boundary,
// and returns the number of bytes copied. A missing key gives default_value.
// A null key lists the section's keys, a null section the file's sections,
// each name once, terminated by NUL and the list by a second NUL; a list that
// does not fit is cut after a whole name, still ends in two NULs, and counts
// size - 2. A null buffer or a size below 1 gets nothing and 0.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer,
                            int size, LPCSTR file);

// Sets key to value, adding the section or key when missing. A null value
// deletes the key, a null key the whole section. Returns FALSE when the file
// cannot be written (nothing is changed then), and for texts that would change
// the file's structure: a section name holding "]", a key holding "=" or
// starting with ";" or "[", a line break in any of them.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

namespace win16 {

// The settings directory in the file system's bytes, without a trailing "/".
std::string SettingsDirectory();

// The file system path of a profile file named in code page 932; false when
// the name is empty or cannot be converted, or names a file of the settings
// directory when no home directory can be told.
[[nodiscard]] bool ProfilePath(LPCSTR file, std::string& fs_path);

// Why the last write of this thread failed: WritePrivateProfileString, or the
// end of a batch or transaction. None after one that worked.
enum class ProfileError {
    None,
    BadName,          // the name gives no file: empty, no code page 932 form, no home
    BadText,          // a section, key or value that would change the file's structure
    NotAFile,         // a directory, device or FIFO is where the file should be
    Unreadable,       // the file cannot be read
    TooLarge,         // the file is past the 16 MiB a settings file may have
    WouldBeTooLarge,  // the write would take the file past 16 MiB
    NotCp932,         // the file's names are in another encoding (UTF-8 ...)
    ReadOnly,         // the file, or its directory, may not be written
    WriteFailed,      // the new file could not be written or put in place
};
ProfileError LastProfileError();
// A short sentence that says what went wrong, without the file's name.
const char* ProfileErrorText(ProfileError error);

namespace profile {
struct BatchEntry;
}

// Many calls on one file as one. While a batch lives, the three functions on
// its file work on a copy it read once under the file's lock (reads see the
// batch's writes, other processes' writers wait), and the file is replaced
// once, atomically, when the batch ends, only if something changed: all of
// the batch's writes land, or none. A batch on a file that already has one
// joins it; only the outermost replaces the file.
//
// For one thread: a batch is found by the file's name alone, so another
// thread's calls on that file would work on the batch's copy unordered.
class ProfileBatch {
public:
    explicit ProfileBatch(LPCSTR file);
    // Commits unless Commit or Discard ended the batch.
    ~ProfileBatch();
    ProfileBatch(const ProfileBatch&) = delete;
    ProfileBatch& operator=(const ProfileBatch&) = delete;

    // Ends the batch. The outermost batch replaces the file when something
    // changed and tells whether that worked; a nested one leaves its writes to
    // the outer batch. After it the functions work on the file again.
    [[nodiscard]] bool Commit();
    // Ends the batch and drops its writes (a nested batch drops only its own).
    void Discard();

private:
    std::shared_ptr<profile::BatchEntry> entry_;
    std::size_t depth_ = 0;  // 0 for the outermost batch
};

// A read-modify-write of one file: a batch that takes the file's lock at once
// (making the settings directory when the file lives there) and holds it until
// it ends, so that what its reads saw is what its writes change and no other
// writer comes between. Every load-edit-store of settings runs in one.
// Nested in a batch, it takes the lock for the outer one; batches and
// transactions inside it join it.
class ProfileTransaction {
public:
    explicit ProfileTransaction(LPCSTR file);
    ProfileTransaction(const ProfileTransaction&) = delete;
    ProfileTransaction& operator=(const ProfileTransaction&) = delete;

    // False when the lock could not be had: the writes will fail then (see
    // LastProfileError after Commit).
    bool Held() const { return held_; }
    // As ProfileBatch's: the end of scope commits too.
    [[nodiscard]] bool Commit() { return batch_.Commit(); }
    void Discard() { batch_.Discard(); }

private:
    ProfileBatch batch_;
    bool held_ = false;
};

}  // namespace win16
