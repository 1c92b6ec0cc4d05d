/*
 * Splits a command string into words and tests words as keywords or numbers. Tokenize walks the
 * bytes once, giving each token its text and the offsets it had in the command. Nothing is kept
 * between calls.
 */
#include "win16/mmsystem/mci_tokens.h"

namespace win16::mci {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char Folded(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

}  // namespace

MCIERROR Tokenize(std::string_view command, std::vector<Token>& tokens) {
    tokens.clear();
    std::size_t at = 0;
    while (at < command.size()) {
        if (IsBlank(command[at])) {
            ++at;
            continue;
        }
        Token token;
        token.begin = at;
        while (at < command.size() && !IsBlank(command[at])) {
            if (command[at] != '"') {
                token.text += command[at++];
                continue;
            }
            // Quotes may open in the middle of a word: waveaudio!"my song.wav" is one token,
            // waveaudio!my song.wav.
            const std::size_t close = command.find('"', at + 1);
            if (close == std::string_view::npos)
                return MCIERR_NO_CLOSING_QUOTE;
            token.text.append(command.substr(at + 1, close - at - 1));
            token.quoted = true;
            at = close + 1;
        }
        token.end = at;
        tokens.push_back(std::move(token));
    }
    return 0;
}

// A quoted word matches no keyword, so a file called "notify" can be told from the flag.
bool IsWord(const Token& word, std::string_view keyword) {
    if (word.quoted || word.text.size() != keyword.size())
        return false;
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        if (Folded(word.text[i]) != Folded(keyword[i]))
            return false;
    }
    return true;
}

std::optional<DWORD> ParseNumber(std::string_view text) {
    // Ten digits cannot overflow 64 bits; 4294967296 passes here and fails the range check below.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + std::uint64_t(c - '0');
    }
    if (value > 0xFFFFFFFFu)
        return std::nullopt;
    return DWORD(value);
}

}  // namespace win16::mci
