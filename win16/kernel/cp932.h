#pragma once

// Conversion between code page 932 and UTF-8, through glibc's iconv. Text
// meets Unicode only where it meets Qt or the file system.

#include <cstddef>
#include <string>
#include <string_view>

namespace win16 {

// Each returns false, with out left empty, when the input holds a byte
// sequence that has no counterpart in the other encoding; error_at then
// receives the offset of the first such byte in the input.
[[nodiscard]] bool Cp932ToUtf8(std::string_view cp932, std::string& out,
                               std::size_t* error_at = nullptr);
[[nodiscard]] bool Utf8ToCp932(std::string_view utf8, std::string& out,
                               std::size_t* error_at = nullptr);

// The file system's bytes for a path held in code page 932 (UTF-8, as the
// rest of the desktop names its files, in the stored form of stored_path.h),
// and the way back. Where the stored text leaves open which of its two
// mappings a character takes (〜 or ～ ...), the first of those forms that
// names an existing file is given, or the usual form when none does; false
// for text that is no path.
[[nodiscard]] bool PathToFileSystem(std::string_view cp932_path, std::string& out);
// The stored form; false only for a path holding a NUL.
[[nodiscard]] bool PathFromFileSystem(std::string_view fs_path, std::string& out);

}  // namespace win16
