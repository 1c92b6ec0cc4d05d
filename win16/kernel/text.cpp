/*
 * Walks code page 932 text one character at a time, a character being one or two bytes. CharAt
 * measures a step in NUL-terminated strings and CharLength in views; both count two bytes only
 * when a lead is followed by a valid trail. Comparing, case mapping, searching and tokenizing step
 * with CharAt, while bounded copies, appends and formatted output go through CopyFitted, which has
 * FitLength choose the cut. Nothing is kept between calls except the position AnsiStrTok leaves in
 * the caller's context.
 */
#include "win16/kernel/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool IsLead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
// Neither 0 nor 0x7F is a trail, so a lead byte right before the terminator never pairs with it.
bool IsTrail(unsigned char c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// Character length in a NUL-terminated text.
std::size_t CharAt(const char* p) {
    auto c = static_cast<unsigned char>(p[0]);
    if (c == 0) {
        return 0;
    }
    // Reading p[1] is in bounds because p[0] is not the NUL. The bytes 0x83 0x41 give 2, but 0x83
    // 0x20 gives 1, so stepping by the result cannot jump over the terminator.
    return IsLead(c) && IsTrail(static_cast<unsigned char>(p[1])) ? 2 : 1;
}

unsigned char FoldUpper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

int Compare(LPCSTR a, LPCSTR b, bool fold) {
    if (a == nullptr)
        a = "";
    if (b == nullptr)
        b = "";
    for (;;) {
        std::size_t la = CharAt(a);
        std::size_t lb = CharAt(b);
        // A single-byte character folds only when it stands alone, never as a trail.
        unsigned char ca = static_cast<unsigned char>(a[0]);
        unsigned char cb = static_cast<unsigned char>(b[0]);
        if (fold && la == 1)
            ca = FoldUpper(ca);
        if (fold && lb == 1)
            cb = FoldUpper(cb);
        // This also settles strings of different length: the NUL of the shorter one is below every
        // other byte.
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
        // Equal first bytes can differ in length when one lead has no valid trail. The lone lead
        // sorts first, so 0x83 0x20 comes before 0x83 0x41.
        if (la != lb)
            return la < lb ? -1 : 1;
        if (la == 2 && a[1] != b[1]) {
            return static_cast<unsigned char>(a[1]) < static_cast<unsigned char>(b[1]) ? -1 : 1;
        }
        a += la;
        b += lb;
    }
}

LPSTR MapCase(LPSTR text, char from, char to, int shift) {
    if (text == nullptr)
        return nullptr;
    for (char* p = text; *p != 0;) {
        std::size_t n = CharAt(p);
        // The length test keeps trail bytes out: in 0x83 0x61 the second byte equals 'a' but is
        // skipped together with its lead.
        if (n == 1 && *p >= from && *p <= to) {
            *p = static_cast<char>(*p + shift);
        }
        p += n;
    }
    return text;
}

}  // namespace

BOOL IsDBCSLeadByte(BYTE value) {
    return IsLead(value) ? TRUE : FALSE;
}

int lstrlen(LPCSTR text) {
    return text == nullptr ? 0 : static_cast<int>(std::strlen(text));
}

int lstrcmp(LPCSTR a, LPCSTR b) {
    return Compare(a, b, false);
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
    return Compare(a, b, true);
}

LPSTR lstrcpyn(LPSTR destination, LPCSTR source, int size) {
    if (destination == nullptr || size <= 0)
        return destination;
    win16::CopyFitted({destination, static_cast<std::size_t>(size)}, source ? source : "");
    return destination;
}

// With size 8 and "abcde" in place, used is 5 and 3 bytes remain, so at most 2 bytes of source are
// added before the NUL.
LPSTR lstrcatn(LPSTR destination, LPCSTR source, int size) {
    if (destination == nullptr || size <= 0)
        return destination;
    std::size_t used = strnlen(destination, static_cast<std::size_t>(size));
    // No NUL within size bytes means there is no end to append at, so the buffer is left as it is.
    if (used >= static_cast<std::size_t>(size))
        return destination;
    win16::CopyFitted({destination + used, static_cast<std::size_t>(size) - used},
                      source ? source : "");
    return destination;
}

LPSTR AnsiUpper(LPSTR text) {
    return MapCase(text, 'a', 'z', 'A' - 'a');
}

LPSTR AnsiLower(LPSTR text) {
    return MapCase(text, 'A', 'Z', 'a' - 'A');
}

LPSTR AnsiNext(LPCSTR current) {
    if (current == nullptr)
        return nullptr;
    return const_cast<LPSTR>(current + CharAt(current));
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR current) {
    if (start == nullptr || current == nullptr || current <= start) {
        return const_cast<LPSTR>(start);
    }
    // Walking forward from the start is the only way to know where a character
    // begins: a byte before current may be a lead or a trail.
    const char* p = start;
    for (;;) {
        std::size_t n = CharAt(p);
        // Stops at the character whose end reaches current. For "A", 0x83 0x41, "B" and current at
        // offset 3, the walk passes offset 0 and returns offset 1. A current inside a double-byte
        // character gives that character's start.
        if (n == 0 || p + n >= current)
            return const_cast<LPSTR>(p);
        p += n;
    }
}

LPSTR AnsiStrChr(LPCSTR text, char wanted) {
    if (text == nullptr)
        return nullptr;
    for (const char* p = text;; p += CharAt(p)) {
        std::size_t n = CharAt(p);
        if (n == 1 && *p == wanted)
            return const_cast<LPSTR>(p);
        // The NUL has length 0, so the test above cannot match it; a wanted of 0 finds the
        // terminator here.
        if (n == 0)
            return wanted == 0 ? const_cast<LPSTR>(p) : nullptr;
    }
}

LPSTR AnsiStrRChr(LPCSTR text, char wanted) {
    if (text == nullptr)
        return nullptr;
    const char* found = nullptr;
    for (const char* p = text; *p != 0; p += CharAt(p)) {
        if (CharAt(p) == 1 && *p == wanted)
            found = p;
    }
    return const_cast<LPSTR>(found);
}

LPSTR AnsiStrTok(LPSTR text, LPCSTR delimiters, LPSTR* context) {
    if (context == nullptr || delimiters == nullptr)
        return nullptr;
    char* p = text != nullptr ? text : *context;
    if (p == nullptr)
        return nullptr;
    auto is_delimiter = [&](const char* at) {
        // strchr also matches the NUL in delimiters, but CharAt is 0 there, so the end of text
        // never counts as a delimiter.
        return CharAt(at) == 1 && std::strchr(delimiters, *at) != nullptr;
    };
    while (*p != 0 && is_delimiter(p))
        p += 1;
    // Leaving context on the NUL makes further calls with a null text return nullptr again.
    if (*p == 0) {
        *context = p;
        return nullptr;
    }
    char* token = p;
    while (*p != 0 && !is_delimiter(p))
        p += CharAt(p);
    // The delimiter is overwritten to end the token, so text must be writable. In "a,,b" split at
    // ",", the first call returns "a" and leaves context on the second comma, which the next call
    // skips to return "b".
    if (*p != 0) {
        *p = 0;
        p += 1;
    }
    *context = p;
    return token;
}

int wsprintf(std::span<char> buffer, LPCSTR format, ...) {
    if (buffer.empty())
        return 0;
    if (format == nullptr) {
        buffer[0] = 0;
        return 0;
    }
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    // The measuring pass uses up args, so the second pass needs its own copy.
    va_copy(again, args);
    int needed = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (needed < 0) {
        va_end(again);
        buffer[0] = 0;
        return 0;
    }
    // The whole output is built first because vsnprintf would cut at a byte count, possibly inside
    // a double-byte character. The extra byte holds its NUL and is dropped again below.
    std::string out(static_cast<std::size_t>(needed) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, again);
    va_end(again);
    out.resize(static_cast<std::size_t>(needed));
    return static_cast<int>(win16::CopyFitted(buffer, out));
}

namespace win16 {

std::size_t CharLength(std::string_view text) {
    if (text.empty())
        return 0;
    auto c = static_cast<unsigned char>(text[0]);
    return text.size() >= 2 && IsLead(c) && IsTrail(static_cast<unsigned char>(text[1])) ? 2 : 1;
}

std::size_t FitLength(std::string_view text, std::size_t limit) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t n = CharLength(text.substr(at));
        // With limit 4 and three letters before a double-byte character, at is 3 and 3 + 2 exceeds
        // 4, so the result is 3.
        if (at + n > limit)
            break;
        at += n;
    }
    return at;
}

std::size_t CopyFitted(std::span<char> destination, std::string_view text) {
    if (destination.empty())
        return 0;
    // A text from a C string ends at its NUL; one from elsewhere may hold one.
    text = text.substr(0, text.find('\0'));
    // One byte is kept for the NUL; the empty check above keeps this subtraction from wrapping.
    std::size_t n = FitLength(text, destination.size() - 1);
    // memcpy requires that text does not overlap destination.
    std::memcpy(destination.data(), text.data(), n);
    destination[n] = 0;
    return n;
}

}  // namespace win16
