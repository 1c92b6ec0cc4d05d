#pragma once

// The form in which a file-system path is held as code page 932 text (the
// settings file, every path buffer above the kernel). A path that code page
// 932 holds is its code page 932 text, unchanged. Everything else is written
// between "<" and ">":
//   <C3A9>  file-system bytes in upper-case hex, for characters code page 932
//           has no form for and bytes that are not UTF-8 at all;
//   <～>    one of the characters that code page 932 maps two ways, in the
//           form that plain text does not read back as (here 〜, U+301C);
//   <3C>    the "<" itself.
// A "<" that begins none of these is an ordinary character, so a path written
// by hand keeps its meaning. docs/settings-file.md gives the rule in full.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace win16 {

// The stored form of a file-system path; false for a path holding a NUL.
// No two paths share a stored form.
[[nodiscard]] bool StorePath(std::string_view fs_path, std::string& stored);

// A stored path read back. Plain text of a doubly mapped character leaves
// open which of its two forms the file system uses, so a reading is a list of
// forms: first the one every character's usual form gives, then the others.
class StoredPathReading {
public:
    // At most this many forms are offered, however many characters are open.
    static constexpr std::size_t kMaxForms = 32;

    // False, with the reading empty, for text that is not code page 932 or
    // that names a NUL byte.
    [[nodiscard]] bool Read(std::string_view stored);

    std::size_t FormCount() const;
    // Form 0 takes each open character's usual form, form 1 the other form of
    // each; later forms mix them.
    std::string Form(std::size_t number) const;

private:
    struct Open {
        std::string usual;
        std::string other;
    };
    // fixed_[i] comes before open_[i]; fixed_ has one more entry than open_.
    std::vector<std::string> fixed_;
    std::vector<Open> open_;
};

}  // namespace win16
