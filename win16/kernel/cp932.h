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
// rest of the desktop names its files), and the way back.
[[nodiscard]] bool PathToFileSystem(std::string_view cp932_path, std::string& out);
[[nodiscard]] bool PathFromFileSystem(std::string_view fs_path, std::string& out);

}  // namespace win16
