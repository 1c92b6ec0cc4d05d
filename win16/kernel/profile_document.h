#pragma once

// The text of a profile file as bytes: its lines, what each line is, lookups
// and edits. Pure functions over the bytes, so everything a profile call does
// to a file can be tested without one.
//
// Lines end at LF; a CR just before the LF belongs to the line end, any other
// CR to the line. Edits write every line back with CRLF and keep the bytes of
// each line they do not change.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "win16/kernel/types.h"

namespace win16::profile {

enum class LineKind { Other, Comment, Section, Key };

// What a line is. name is the section name or the key, value the key's value,
// both without the blanks around them and viewing the line's bytes.
struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;
    std::string_view value;
};

ParsedLine ParseLine(std::string_view line);

// Walks the lines of a file's bytes, without their line ends.
class LineReader {
public:
    explicit LineReader(std::string_view bytes) : rest_(bytes) {}
    [[nodiscard]] bool Next(std::string_view& line);

private:
    std::string_view rest_;
};

// Names compare as lstrcmpi does. A stored name holding a NUL byte can never
// equal a name that came in as a C string.
[[nodiscard]] bool SameName(std::string_view stored, std::string_view wanted);

// Drops the blanks (space, tab) at both ends.
std::string_view TrimBlanks(std::string_view text);

// The value of the first key of that name in the first section of that name.
std::optional<std::string_view> FindValue(std::string_view bytes, std::string_view section,
                                          std::string_view key);

// FindValue for many lookups in one text: one pass builds it, then each
// lookup costs about one comparison of names. The text must outlive it.
class ValueIndex {
public:
    explicit ValueIndex(std::string_view bytes);
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

private:
    struct Entry {
        std::string_view section;
        std::string_view key;
        std::string_view value;
    };
    std::unordered_multimap<std::size_t, Entry> entries_;
};

// The names a listing shows: the sections of the file, or the keys of the
// first section of that name. A name appears once, as first spelt; names that
// are empty or hold a NUL byte are left out, as they cannot be listed.
// Collection stops at the first name that would not fit in limit bytes with
// the NUL after each name; complete tells whether every name fitted.
struct NameList {
    std::vector<std::string_view> names;
    bool complete = true;
};
NameList SectionNames(std::string_view bytes, std::size_t limit);
NameList KeyNames(std::string_view bytes, std::string_view section, std::size_t limit);

// What a file's names (its sections and keys) say of its encoding. Values are
// not judged: the stored password may be any bytes.
enum class NameEncoding {
    Cp932,  // every name is a code page 932 sequence
    Utf8,   // a UTF-8 byte order mark, or a name that reads as UTF-8 Japanese
    Stray,  // a name holds bytes that are no code page 932 sequence
};
NameEncoding JudgeNames(std::string_view bytes);

// False when WritePrivateProfileString(section, key, value) would change the
// file's structure: a section name that would not read back as itself, a key
// that would read as a comment, a section or another key, a value holding a
// line end, or no section at all.
[[nodiscard]] bool ValidWrite(LPCSTR section, LPCSTR key, LPCSTR value);

enum class EditResult { Refused, Unchanged, Changed };

// The bytes after WritePrivateProfileString(section, key, value): a null
// value deletes the key, a null key the section. Refused when ValidWrite
// refuses the texts. out is set only when the result is Changed.
EditResult ApplyWrite(std::string_view bytes, LPCSTR section, LPCSTR key, LPCSTR value,
                      std::string& out);

}  // namespace win16::profile
