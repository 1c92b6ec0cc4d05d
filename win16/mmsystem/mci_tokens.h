#pragma once

// The words of a command string. Words are split at blanks; a part in double
// quotes may hold blanks and loses its quotes. Blanks and quotes are single
// bytes that no code page 932 character holds, so splitting on bytes is safe.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win16/mmsystem/mmsystem.h"

namespace win16::mci {

struct Token {
    std::string text;       // without its quotes
    std::size_t begin = 0;  // in the command, quotes included
    std::size_t end = 0;
    bool quoted = false;
};

// The words of command, or MCIERR_NO_CLOSING_QUOTE.
[[nodiscard]] MCIERROR Tokenize(std::string_view command, std::vector<Token>& tokens);

// True when word is keyword, ignoring the case of ASCII letters.
bool IsWord(const Token& word, std::string_view keyword);

// A decimal number of 0 to 0xFFFFFFFF, or nullopt.
std::optional<DWORD> ParseNumber(std::string_view text);

}  // namespace win16::mci
