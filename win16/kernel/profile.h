#pragma once

// Private profile files: INI files in code page 932 with CRLF line ends.
//
// A file name without a directory lives in the settings directory,
// $XDG_CONFIG_HOME/mirtea/ (default ~/.config/mirtea/), which the first write
// creates. Sections and keys compare without regard to the case of their
// letters; blanks around keys and values are dropped. Every call reads the
// file anew. A write replaces the file atomically under a lock, so two
// processes writing at once lose neither's key and a crash never leaves a
// torn file; lines the write does not change stay byte for byte.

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
// each name terminated by NUL and the list by a second NUL.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer,
                            int size, LPCSTR file);

// Sets key to value, adding the section or key when missing. A null value
// deletes the key, a null key the whole section. Returns FALSE when the file
// cannot be written (nothing is changed then).
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

namespace win16 {

// The settings directory in the file system's bytes, without a trailing "/".
std::string SettingsDirectory();

// The file system path of a profile file named in code page 932; false when
// the name is empty or cannot be converted.
[[nodiscard]] bool ProfilePath(LPCSTR file, std::string& fs_path);

}  // namespace win16
