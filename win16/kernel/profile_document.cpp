/*
 * Cuts the bytes of a profile file into lines, looks names up in them and builds the bytes an edit
 * leaves behind. LineReader yields the lines and ParseLine says what each one is; lookups,
 * listings and edits are walks over that pair. FirstSection carries the rule that only the first
 * section of a name counts, both for reading keys and for placing or deleting them. ApplyWrite
 * validates its texts, scans once for line indexes and then copies the lines with Rewrite. The
 * names and values handed out are views into the caller's bytes, which must stay alive and
 * unchanged while those are used.
 */
#include "win16/kernel/profile_document.h"

#include <algorithm>
#include <unordered_set>

#include "win16/kernel/text.h"

namespace win16::profile {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The offset of the first single-byte character wanted, walking characters so
// that a trail byte never matches.
std::size_t FindChar(std::string_view text, char wanted) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = CharLength(text.substr(at));
        // A double-byte character such as 0x83 0x5D has length 2 and is stepped over whole, so its
        // second byte is not taken for a "]".
        if (length == 1 && text[at] == wanted)
            return at;
        at += length;
    }
    return std::string_view::npos;
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// The form two names share when lstrcmpi finds them equal.
std::string FoldedName(std::string_view name) {
    std::string folded(name);
    // AnsiUpper works in place and stops at a NUL. Add calls this only after Listable has ruled
    // NULs out, so the whole name is folded.
    AnsiUpper(folded.data());
    return folded;
}

bool Listable(std::string_view name) {
    return !name.empty() && name.find('\0') == std::string_view::npos;
}

// Collects names once each until they would no longer fit in limit bytes.
class NameCollector {
public:
    explicit NameCollector(std::size_t limit) : limit_(limit) {}

    // False once the list is full.
    bool Add(std::string_view name) {
        // An unlistable name or a repeat is skipped with true, so that the walk goes on. Listable
        // has to be asked first, as FoldedName relies on it.
        if (!Listable(name) || !seen_.insert(FoldedName(name)).second)
            return true;
        // The NUL after each name counts too. With a limit of 10, "alpha" takes 6; "beta" would
        // need 5 more, making 11, and ends the list, while "abc" would just fit.
        if (used_ + name.size() + 1 > limit_) {
            list_.complete = false;
            return false;
        }
        used_ += name.size() + 1;
        list_.names.push_back(name);
        return true;
    }

    // Moves the list out, so this has to be the last call on a collector.
    NameList Take() { return std::move(list_); }

private:
    std::size_t limit_;
    std::size_t used_ = 0;
    std::unordered_set<std::string> seen_;
    NameList list_;
};

// A hash that names lstrcmpi finds equal share: the bytes, with the
// single-byte letters folded.
std::size_t NameHash(std::string_view name) {
    std::size_t hash = 14695981039346656037u;
    for (std::size_t at = 0; at < name.size();) {
        std::size_t length = CharLength(name.substr(at));
        for (std::size_t i = 0; i < length; ++i) {
            auto byte = static_cast<unsigned char>(name[at + i]);
            // A trail byte can also lie between 'a' and 'z', but it is half of another character
            // and goes in as it is. "Key" and "KEY" both hash the bytes of "KEY".
            if (length == 1 && byte >= 'a' && byte <= 'z')
                byte = static_cast<unsigned char>(byte - 'a' + 'A');
            hash = (hash ^ byte) * 1099511628211u;
        }
        at += length;
    }
    return hash;
}

std::size_t EntryHash(std::string_view section, std::string_view key) {
    // The factor makes the order count, so swapping section and key normally gives another hash. A
    // collision costs only an extra SameName, since ValueIndex compares the names of every
    // candidate.
    return NameHash(section) * 31 + NameHash(key);
}

// Where each line of a file stands against the first section of a name:
// only that section counts, so every walk that looks for it tells its lines
// apart the same way. Fed the file's lines in order.
class FirstSection {
public:
    // The state only moves forward. Header lasts for the section line alone, and After is never
    // left, so a second section of the same name stays After.
    enum class Where { Before, Header, Inside, After };
    explicit FirstSection(std::string_view section) : section_(TrimBlanks(section)) {}

    // Looking for a in the lines "[a]", "x=1", "[a]", "y=2" gives Header, Inside, After, After. A
    // section line directly after the header also gives After, so an empty section has no Inside
    // line.
    Where Next(const ParsedLine& parsed) {
        if (parsed.kind == LineKind::Section) {
            if (state_ == Where::Before && SameName(parsed.name, section_))
                state_ = Where::Header;
            else if (state_ != Where::Before)
                state_ = Where::After;
        } else if (state_ == Where::Header) {
            state_ = Where::Inside;
        }
        return state_;
    }

private:
    std::string_view section_;
    Where state_ = Where::Before;
};

bool IsTrailByte(unsigned char byte) {
    // 0x7F falls between the two ranges, as it is no trail byte.
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// Lead and trail bytes where code page 932 has them, single bytes where it
// has single characters.
bool IsCp932Sequence(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        auto byte = static_cast<unsigned char>(text[at]);
        // ASCII and the half-width katakana are characters of one byte.
        if (byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF))
            continue;
        // The end of the text is tested before the next byte is read, so a lead byte in last place
        // is refused rather than read past. An accepted trail byte is then skipped by the extra
        // step below.
        if (!IsDBCSLeadByte(byte) || at + 1 == text.size() ||
            !IsTrailByte(static_cast<unsigned char>(text[at + 1])))
            return false;
        ++at;
    }
    return true;
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Valid UTF-8 holding at least one kana, kanji or full-width form (U+3000 to
// U+9FFF, U+FF00 to U+FFEF): what a Japanese name saved as UTF-8 looks like,
// and what code page 932 names almost never are, as their lead bytes are
// mostly UTF-8 continuation bytes.
bool IsUtf8Japanese(std::string_view text) {
    bool japanese = false;
    for (std::size_t at = 0; at < text.size();) {
        auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // Bytes 0x80 to 0xC1 and those above 0xF4 start no UTF-8 character. A character cut short
        // by the end of the text fails here too, which keeps the loop below inside the text.
        if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || at + length > text.size())
            return false;
        for (std::size_t i = 1; i < length; ++i) {
            if (!IsContinuation(static_cast<unsigned char>(text[at + i])))
                return false;
        }
        // Lead bytes E3 to E9 cover U+3000 to U+9FFF, and EF BC begins at U+FF00. The walk goes on
        // after a hit, because one malformed character later still makes the whole name fail.
        if (length == 3) {
            auto second = static_cast<unsigned char>(text[at + 1]);
            japanese = japanese || (lead >= 0xE3 && lead <= 0xE9) ||
                       (lead == 0xEF && second >= 0xBC && second <= 0xBF);
        }
        at += length;
    }
    return japanese;
}

// Hands each key line of the first section of that name to visit until it
// returns false.
template <typename Visit>
void ForEachKeyOfFirstSection(std::string_view bytes, std::string_view section, Visit visit) {
    FirstSection first(section);
    LineReader reader(bytes);
    std::string_view line;
    while (reader.Next(line)) {
        ParsedLine parsed = ParseLine(line);
        FirstSection::Where where = first.Next(parsed);
        // After is final, so no later line could be Inside and the rest of the file need not be
        // read.
        if (where == FirstSection::Where::After)
            return;
        if (where == FirstSection::Where::Inside && parsed.kind == LineKind::Key && !visit(parsed))
            return;
    }
}

// Where the first section of a name and its lines are, found in one pass.
struct SectionScan {
    std::optional<std::size_t> header;    // the section line
    std::size_t end = 0;                  // the line after its last line
    std::optional<std::size_t> key_line;  // the first line of the key
    std::optional<std::size_t> last_key;  // its last key line of any name
    std::size_t key_count = 0;            // the lines of the key
    std::size_t line_count = 0;
    bool last_blank = false;
    bool any_header = false;  // a section of that name anywhere
};

// Reads to the end of the file even after the section is over, as line_count, last_blank and
// any_header need every line. For the lines "[a]", "x=1", "[b]" and section a it gives header 0,
// last_key 1 and end 2.
SectionScan Scan(std::string_view bytes, std::string_view section, std::string_view key) {
    SectionScan scan;
    FirstSection first(section);
    LineReader reader(bytes);
    std::string_view line;
    bool ended = false;
    for (std::size_t index = 0; reader.Next(line); ++index) {
        ParsedLine parsed = ParseLine(line);
        scan.line_count = index + 1;
        scan.last_blank = TrimBlanks(line).empty();
        scan.any_header =
            scan.any_header || (parsed.kind == LineKind::Section && SameName(parsed.name, section));
        switch (first.Next(parsed)) {
            case FirstSection::Where::Header:
                scan.header = index;
                break;
            case FirstSection::Where::After:
                // Every line from here on reports After; only the first of them marks the end.
                if (!ended)
                    scan.end = index;
                ended = true;
                break;
            case FirstSection::Where::Inside:
                if (parsed.kind != LineKind::Key)
                    break;
                scan.last_key = index;
                // An empty key stands for no key, as when a whole section is deleted; key_line and
                // key_count then stay unset and zero.
                if (!key.empty() && SameName(parsed.name, key)) {
                    if (!scan.key_line)
                        scan.key_line = index;
                    scan.key_count += 1;
                }
                break;
            case FirstSection::Where::Before:
                break;
        }
    }
    // A section that runs to the end of the file meets no After line, so its end is one past the
    // last line.
    if (scan.header && !ended)
        scan.end = scan.line_count;
    return scan;
}

// The last line gets a line end even if the file had none, so text that ApplyWrite appends starts
// on a line of its own.
void AppendLine(std::string& out, std::string_view line) {
    out.append(line);
    out.append("\r\n");
}

// Every line of bytes, with keep deciding by index and parsed line whether it
// stays, and insert adding a line after the line of that index.
template <typename Keep>
std::string Rewrite(std::string_view bytes, Keep keep, std::optional<std::size_t> replace_at,
                    std::optional<std::size_t> insert_after, std::string_view new_line) {
    std::string out;
    // A line that ended in a bare LF grows by one byte; the extra sixteenth leaves room for that.
    // A file with more such lines only costs a reallocation.
    out.reserve(bytes.size() + bytes.size() / 16 + new_line.size() + 8);
    LineReader reader(bytes);
    std::string_view line;
    for (std::size_t index = 0; reader.Next(line); ++index) {
        // An empty optional equals no index, so std::nullopt switches replacing or inserting off.
        // A replaced line is not put to keep.
        if (replace_at == index) {
            AppendLine(out, new_line);
        } else if (keep(index, line)) {
            AppendLine(out, line);
        }
        if (insert_after == index)
            AppendLine(out, new_line);
    }
    return out;
}

bool ValidSection(std::string_view section) {
    if (section.empty() || HasLineBreak(section) ||
        FindChar(section, ']') != std::string_view::npos)
        return false;
    // A name ending in a lead byte would swallow the "]" as its trail.
    std::string line = "[" + std::string(section) + "]";
    ParsedLine parsed = ParseLine(line);
    // The name must come back byte for byte. ParseLine trims names, so callers have to trim before
    // they ask.
    return parsed.kind == LineKind::Section && parsed.name == section;
}

bool ValidKey(std::string_view key) {
    if (key.empty() || HasLineBreak(key) || key.front() == ';' || key.front() == '[' ||
        FindChar(key, '=') != std::string_view::npos) {
        return false;
    }
    std::string line = std::string(key) + "=";
    // Reading the line back has the last word: the key must come out of ParseLine unchanged, with
    // the "=" found behind it.
    ParsedLine parsed = ParseLine(line);
    return parsed.kind == LineKind::Key && parsed.name == key;
}

}  // namespace

ParsedLine ParseLine(std::string_view line) {
    ParsedLine parsed;
    std::size_t start = 0;
    while (start < line.size() && IsBlank(line[start]))
        ++start;
    std::string_view body = line.substr(start);
    if (body.empty())
        return parsed;
    if (body.front() == ';') {
        parsed.kind = LineKind::Comment;
        return parsed;
    }
    // A line that opens with "[" never becomes a key: "[a=b" has no "]" and stays Other. Whatever
    // follows the "]" is ignored, so "[a] x=1" is just the section a.
    if (body.front() == '[') {
        std::string_view inside = body.substr(1);
        std::size_t close = FindChar(inside, ']');
        if (close != std::string_view::npos) {
            parsed.kind = LineKind::Section;
            parsed.name = TrimBlanks(inside.substr(0, close));
        }
        return parsed;
    }
    // The first "=" splits the line, so "path=a=b" gives the key path and the value "a=b". A line
    // such as "=5" has no key and stays Other.
    std::size_t equals = FindChar(body, '=');
    if (equals == std::string_view::npos)
        return parsed;
    std::string_view key = TrimBlanks(body.substr(0, equals));
    if (key.empty())
        return parsed;
    parsed.kind = LineKind::Key;
    parsed.name = key;
    parsed.value = TrimBlanks(body.substr(equals + 1));
    return parsed;
}

bool LineReader::Next(std::string_view& line) {
    if (rest_.empty())
        return false;
    // LF lies below the range of trail bytes, so a plain byte search cannot cut a character.
    // "a\nb\n" gives two lines, with no empty one after the last LF.
    std::size_t end = rest_.find('\n');
    // Without an LF there is no line end, so a CR at the very end stays part of the line.
    if (end == std::string_view::npos) {
        line = rest_;
        rest_ = {};
        return true;
    }
    line = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return true;
}

bool SameName(std::string_view stored, std::string_view wanted) {
    // lstrcmpi keeps every character's length, so names of different lengths
    // never match; this spares the copies on almost every line.
    if (stored.size() != wanted.size() || stored.find('\0') != std::string_view::npos)
        return false;
    // lstrcmpi needs NUL-terminated strings, and the views point into the middle of larger text.
    // The buffers keep their storage between calls, and each thread has its own pair.
    thread_local std::string a;
    thread_local std::string b;
    a.assign(stored);
    b.assign(wanted);
    return lstrcmpi(a.c_str(), b.c_str()) == 0;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    // Going backwards by bytes is sound because space and tab lie below the range of trail bytes.
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<std::string_view> FindValue(std::string_view bytes, std::string_view section,
                                          std::string_view key) {
    key = TrimBlanks(key);
    std::optional<std::string_view> found;
    ForEachKeyOfFirstSection(bytes, section, [&](const ParsedLine& parsed) {
        if (SameName(parsed.name, key))
            found = parsed.value;
        // Returning false at the first match ends the walk, so a later line of the same key never
        // counts. A key with an empty value is still found.
        return !found;
    });
    return found;
}

ValueIndex::ValueIndex(std::string_view bytes) {
    std::unordered_multimap<std::size_t, std::string_view> sections;
    LineReader reader(bytes);
    std::string_view line;
    std::string_view section;
    bool inside = false;  // in the first section of its name
    while (reader.Next(line)) {
        ParsedLine parsed = ParseLine(line);
        if (parsed.kind == LineKind::Section) {
            section = parsed.name;
            std::size_t hash = NameHash(section);
            auto [first, last] = sections.equal_range(hash);
            // Different names may share a hash, so SameName decides. A repeated section turns
            // inside off, and its keys are passed over until a section with a new name begins.
            inside = std::none_of(first, last,
                                  [&](const auto& seen) { return SameName(seen.second, section); });
            if (inside)
                sections.emplace(hash, section);
        } else if (inside && parsed.kind == LineKind::Key) {
            std::size_t hash = EntryHash(section, parsed.name);
            auto [first, last] = entries_.equal_range(hash);
            bool known = std::any_of(first, last, [&](const auto& entry) {
                return SameName(entry.second.section, section) &&
                       SameName(entry.second.key, parsed.name);
            });
            // The first line of a key wins, which keeps Find in step with FindValue.
            if (!known)
                entries_.emplace(hash, Entry{section, parsed.name, parsed.value});
        }
    }
}

std::optional<std::string_view> ValueIndex::Find(std::string_view section,
                                                 std::string_view key) const {
    // The stored names were trimmed by ParseLine; a blank left on here would change the hash and
    // miss the entry.
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    auto [first, last] = entries_.equal_range(EntryHash(section, key));
    for (auto at = first; at != last; ++at) {
        if (SameName(at->second.section, section) && SameName(at->second.key, key))
            return at->second.value;
    }
    return std::nullopt;
}

NameList SectionNames(std::string_view bytes, std::size_t limit) {
    NameCollector names(limit);
    LineReader reader(bytes);
    std::string_view line;
    while (reader.Next(line)) {
        ParsedLine parsed = ParseLine(line);
        if (parsed.kind == LineKind::Section && !names.Add(parsed.name))
            break;
    }
    return names.Take();
}

NameList KeyNames(std::string_view bytes, std::string_view section, std::size_t limit) {
    NameCollector names(limit);
    // The result of Add goes straight back to the walk, so a full list stops it.
    ForEachKeyOfFirstSection(bytes, section,
                             [&](const ParsedLine& parsed) { return names.Add(parsed.name); });
    return names.Take();
}

NameEncoding JudgeNames(std::string_view bytes) {
    // The mark is looked for in the raw bytes, as ParseLine would take it for the start of the
    // first line's text.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return NameEncoding::Utf8;
    NameEncoding judged = NameEncoding::Cp932;
    LineReader reader(bytes);
    std::string_view line;
    while (reader.Next(line)) {
        ParsedLine parsed = ParseLine(line);
        if (parsed.kind != LineKind::Section && parsed.kind != LineKind::Key)
            continue;
        if (IsUtf8Japanese(parsed.name))
            return NameEncoding::Utf8;
        // Only noted, not returned: a later name may still read as UTF-8 Japanese, and that
        // outranks Stray.
        if (!IsCp932Sequence(parsed.name))
            judged = NameEncoding::Stray;
    }
    return judged;
}

bool ValidWrite(LPCSTR section, LPCSTR key, LPCSTR value) {
    // Each null test stands before TrimBlanks or HasLineBreak, which would otherwise build a view
    // from a null pointer. A section or key of blanks alone is trimmed to nothing and refused.
    return section != nullptr && ValidSection(TrimBlanks(section)) &&
           (key == nullptr || ValidKey(TrimBlanks(key))) &&
           (value == nullptr || !HasLineBreak(value));
}

EditResult ApplyWrite(std::string_view bytes, LPCSTR section, LPCSTR key, LPCSTR value,
                      std::string& out) {
    if (!ValidWrite(section, key, value))
        return EditResult::Refused;
    std::string_view name = TrimBlanks(section);
    // ValidWrite has refused empty keys, so an empty key_name can only mean a null key.
    std::string_view key_name = key != nullptr ? TrimBlanks(key) : std::string_view();

    SectionScan scan = Scan(bytes, name, key_name);

    if (key == nullptr) {
        if (!scan.any_header)
            return EditResult::Unchanged;
        // Deletes every section of that name, not just the first, with its comments and blank
        // lines up to the next section line. The flag carries over from line to line, so keep
        // depends on Rewrite asking for the lines in order.
        bool dropping = false;
        auto keep = [&](std::size_t, std::string_view line) {
            ParsedLine parsed = ParseLine(line);
            if (parsed.kind == LineKind::Section)
                dropping = SameName(parsed.name, name);
            return !dropping;
        };
        out = Rewrite(bytes, keep, std::nullopt, std::nullopt, {});
        return EditResult::Changed;
    }

    if (value == nullptr) {
        if (scan.key_count == 0)
            return EditResult::Unchanged;
        auto keep = [&](std::size_t index, std::string_view line) {
            // key_count is above zero only if the header was found, so scan.header holds a value
            // here. All lines of the key in the section go; if only the first went, the next one
            // would become the value.
            if (index <= *scan.header || index >= scan.end)
                return true;
            ParsedLine parsed = ParseLine(line);
            return parsed.kind != LineKind::Key || !SameName(parsed.name, key_name);
        };
        out = Rewrite(bytes, keep, std::nullopt, std::nullopt, {});
        return EditResult::Changed;
    }

    auto keep_all = [](std::size_t, std::string_view) { return true; };
    if (!scan.header) {
        out = Rewrite(bytes, keep_all, std::nullopt, std::nullopt, {});
        // A blank line sets the new section off from the text before it. "[a]", "x=1" plus b, y, 2
        // becomes "[a]", "x=1", "", "[b]", "y=2", while an empty file starts directly with the
        // header.
        if (scan.line_count > 0 && !scan.last_blank)
            out.append("\r\n");
        out.append("[").append(name).append("]\r\n");
        out.append(key_name).append("=").append(value).append("\r\n");
        return EditResult::Changed;
    }

    if (scan.key_line) {
        // The key keeps the spelling it has in the file.
        LineReader reader(bytes);
        std::string_view line;
        for (std::size_t index = 0; index <= *scan.key_line; ++index)
            static_cast<void>(reader.Next(line));
        std::string replacement(ParseLine(line).name);
        replacement.append("=").append(value);
        // The whole line is compared, not just the value: writing 5 over "Width = 5" gives
        // "Width=5" and counts as Changed.
        if (replacement == line)
            return EditResult::Unchanged;
        out = Rewrite(bytes, keep_all, scan.key_line, std::nullopt, replacement);
        return EditResult::Changed;
    }

    std::string added(key_name);
    added.append("=").append(value);
    // The new key goes after the last key of the section, ahead of blank lines or comments that
    // trail it. A section without keys gets it right below its header.
    out = Rewrite(bytes, keep_all, std::nullopt, scan.last_key.value_or(*scan.header), added);
    return EditResult::Changed;
}

}  // namespace win16::profile
