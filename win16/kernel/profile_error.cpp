/*
 * Keeps the last profile error of each thread and puts errors into words. SetLastProfileError
 * stores a value and LastProfileError returns it without clearing it, so it stands until the same
 * thread stores another.
 */
#include "win16/kernel/profile.h"
#include "win16/kernel/profile_file.h"

namespace {

thread_local win16::ProfileError last_error = win16::ProfileError::None;

}  // namespace

namespace win16 {

ProfileError LastProfileError() {
    return last_error;
}

// Returns string literals, so the pointer stays valid for good; Report in profile_file.cpp keeps
// it in its set.
const char* ProfileErrorText(ProfileError error) {
    switch (error) {
        case ProfileError::None:
            return "no error";
        case ProfileError::BadName:
            return "the name gives no settings file";
        case ProfileError::BadText:
            return "a section, key or value that cannot be stored as it is";
        case ProfileError::NotAFile:
            return "something other than a file is where the settings file should be";
        case ProfileError::Unreadable:
            return "the settings file cannot be read";
        case ProfileError::TooLarge:
            return "the settings file is larger than 16 MiB";
        case ProfileError::WouldBeTooLarge:
            return "the settings file would grow past 16 MiB";
        case ProfileError::NotCp932:
            return "the settings file is not in code page 932 (it may have been saved as UTF-8)";
        case ProfileError::ReadOnly:
            return "the settings file or its directory may not be written";
        case ProfileError::WriteFailed:
            return "the settings file could not be written (is the disk full?)";
    }
    // Reached only by a value outside the cases. Without a default label, the compiler can warn
    // about an enumerator that has no text.
    return "unknown error";
}

}  // namespace win16

namespace win16::profile {

void SetLastProfileError(ProfileError error) {
    last_error = error;
}

}  // namespace win16::profile
