#include "win16/kernel/stored_path.h"

#include <array>
#include <cstdint>

#include "win16/kernel/cp932.h"
#include "win16/kernel/text.h"

namespace win16 {
namespace {

// The characters whose code page 932 code the two common mappings read as
// different characters. iconv reads the code as one of them (the usual
// form); other is the one it does not give back.
struct DoubleMapped {
    std::string code;
    std::string usual;
    std::string other;
};

const std::array<DoubleMapped, 7>& DoubleMappedTable() {
    static const std::array<DoubleMapped, 7> table = [] {
        std::array<DoubleMapped, 7> rows{{
            {"\x81\x60", {}, "\u301C"},  // 〜 or ～
            {"\x81\x7C", {}, "\u2212"},  // − or －
            {"\x81\x61", {}, "\u2016"},  // ‖ or ∥
            {"\x81\x91", {}, "\u00A2"},  // ¢ or ￠
            {"\x81\x92", {}, "\u00A3"},  // £ or ￡
            {"\x81\xCA", {}, "\u00AC"},  // ¬ or ￢
            {"\x81\x5C", {}, "\u2014"},  // — or ―
        }};
        for (DoubleMapped& row : rows) {
            if (!Cp932ToUtf8(row.code, row.usual))
                row.usual = row.other;
        }
        return rows;
    }();
    return table;
}

const DoubleMapped* ByCode(std::string_view code) {
    for (const DoubleMapped& row : DoubleMappedTable()) {
        if (row.code == code && row.usual != row.other)
            return &row;
    }
    return nullptr;
}

const DoubleMapped* ByOtherForm(std::string_view character) {
    for (const DoubleMapped& row : DoubleMappedTable()) {
        if (row.other == character && row.usual != row.other)
            return &row;
    }
    return nullptr;
}

// Bytes in the well-formed UTF-8 character at the start of text, or 0 when
// none starts there (overlong forms and surrogates are not characters).
std::size_t Utf8Length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length == 0 || text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    }
    const unsigned char second = byte(1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

// The code page 932 text of a character when it reads back as the same
// character.
bool HeldWhole(std::string_view character, std::string& code) {
    std::string back;
    return Utf8ToCp932(character, code) && Cp932ToUtf8(code, back) && back == character;
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHex(std::string_view bytes, std::string& stored) {
    if (bytes.empty())
        return;
    stored += '<';
    for (char c : bytes) {
        const auto value = static_cast<unsigned char>(c);
        stored += kHexDigits[value >> 4];
        stored += kHexDigits[value & 0x0F];
    }
    stored += '>';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The length of the escape at the start of text, with the bytes it stands
// for, or 0 when no escape starts there.
std::size_t ReadEscape(std::string_view text, std::string& bytes) {
    bytes.clear();
    if (text.empty() || text[0] != '<')
        return 0;
    if (text.size() >= 4 && text[3] == '>') {
        if (const DoubleMapped* row = ByCode(text.substr(1, 2))) {
            bytes = row->other;
            return 4;
        }
    }
    std::size_t digits = 0;
    while (1 + digits < text.size() && HexValue(text[1 + digits]) >= 0)
        ++digits;
    if (digits == 0 || digits % 2 != 0 || 1 + digits >= text.size() || text[1 + digits] != '>')
        return 0;
    for (std::size_t i = 1; i < 1 + digits; i += 2)
        bytes += static_cast<char>(HexValue(text[i]) * 16 + HexValue(text[i + 1]));
    // No path holds a NUL, so such text is not an escape.
    if (bytes.find('\0') != std::string::npos)
        return 0;
    return digits + 2;
}

}  // namespace

bool StorePath(std::string_view fs_path, std::string& stored) {
    stored.clear();
    if (fs_path.find('\0') != std::string_view::npos)
        return false;
    std::string back;
    if (fs_path.find('<') == std::string_view::npos && Utf8ToCp932(fs_path, stored) &&
        Cp932ToUtf8(stored, back) && back == fs_path)
        return true;

    stored.clear();
    std::string hex;  // bytes waiting to be written as one escape
    std::string code;
    for (std::size_t at = 0; at < fs_path.size();) {
        const std::size_t length = Utf8Length(fs_path.substr(at));
        if (length == 0) {
            hex += fs_path[at++];
            continue;
        }
        const std::string_view character = fs_path.substr(at, length);
        at += length;
        if (character != "<" && HeldWhole(character, code)) {
            AppendHex(hex, stored);
            hex.clear();
            stored += code;
        } else if (const DoubleMapped* row = ByOtherForm(character)) {
            AppendHex(hex, stored);
            hex.clear();
            stored += '<' + row->code + '>';
        } else {
            hex += character;
        }
    }
    AppendHex(hex, stored);
    return true;
}

bool StoredPathReading::Read(std::string_view stored) {
    fixed_.assign(1, std::string());
    open_.clear();
    std::string plain;  // code page 932 text not yet converted
    std::string utf8;
    const auto flush = [&] {
        if (plain.empty())
            return true;
        if (!Cp932ToUtf8(plain, utf8))
            return false;
        fixed_.back() += utf8;
        plain.clear();
        return true;
    };
    std::string escaped;
    bool readable = true;
    for (std::size_t at = 0; at < stored.size() && readable;) {
        const std::string_view rest = stored.substr(at);
        if (const std::size_t used = ReadEscape(rest, escaped); used > 0) {
            readable = flush();
            fixed_.back() += escaped;
            at += used;
            continue;
        }
        const std::string_view character = rest.substr(0, CharLength(rest));
        if (const DoubleMapped* row = ByCode(character)) {
            readable = flush();
            open_.push_back({row->usual, row->other});
            fixed_.emplace_back();
        } else {
            plain += character;
        }
        at += character.size();
    }
    readable = readable && flush();
    for (const std::string& part : fixed_)
        readable = readable && part.find('\0') == std::string::npos;
    if (!readable) {
        fixed_.assign(1, std::string());
        open_.clear();
    }
    return readable;
}

std::size_t StoredPathReading::FormCount() const {
    if (open_.size() >= 6)
        return kMaxForms;
    return std::min<std::size_t>(std::size_t{1} << open_.size(), kMaxForms);
}

std::string StoredPathReading::Form(std::size_t number) const {
    // Form 1 turns every open character; from form 2 on, the bits of
    // number - 1 choose which of the first ones turn.
    const bool all_other = number == 1;
    const std::uint64_t mask = number >= 2 ? number - 1 : 0;
    std::string form = fixed_[0];
    for (std::size_t i = 0; i < open_.size(); ++i) {
        const bool other = all_other || (i < 64 && ((mask >> i) & 1) != 0);
        form += other ? open_[i].other : open_[i].usual;
        form += fixed_[i + 1];
    }
    return form;
}

}  // namespace win16
