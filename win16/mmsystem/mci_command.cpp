/*
 * Turns a command string into a Command without carrying it out. ParseCommand resets the result,
 * splits the text into tokens and finds the verb; open then goes to ParseOpen, while the other
 * verbs give up their device name first and leave the rest to ParseFlags. The flag parsers walk
 * the words by index, the Take helpers move that index onto a value, and the first error ends the
 * walk. The text itself travels along to ParseOpen, because a file name of several words is cut
 * from it with its blanks intact.
 */
#include "win16/mmsystem/mci_command.h"

#include <span>
#include <vector>

#include "win16/mmsystem/mci_tokens.h"

namespace win16::mci {
namespace {

using Words = std::span<const Token>;

struct VerbName {
    const char* word;
    Verb verb;
};

constexpr VerbName kVerbs[] = {
    {"open", Verb::kOpen},   {"play", Verb::kPlay},     {"stop", Verb::kStop},
    {"close", Verb::kClose}, {"status", Verb::kStatus}, {"set", Verb::kSet},
};

// Items of more than one word come before any item that is their first word.
struct ItemName {
    // Shorter items leave the remaining entries null, which MatchItem reads as their end.
    const char* words[3];
    StatusItem item;
};

constexpr ItemName kItems[] = {
    {{"mode"}, StatusItem::kMode},
    {{"length"}, StatusItem::kLength},
    {{"position"}, StatusItem::kPosition},
    {{"start", "position"}, StatusItem::kStartPosition},
    {{"ready"}, StatusItem::kReady},
    {{"time", "format"}, StatusItem::kTimeFormat},
    {{"media", "present"}, StatusItem::kMediaPresent},
    {{"number", "of", "tracks"}, StatusItem::kNumberOfTracks},
    {{"current", "track"}, StatusItem::kCurrentTrack},
    {{"channels"}, StatusItem::kChannels},
    {{"samplespersec"}, StatusItem::kSamplesPerSec},
    {{"bitspersample"}, StatusItem::kBitsPerSample},
};

struct FormatName {
    const char* word;
    TimeFormat format;
};

constexpr FormatName kFormats[] = {
    {"milliseconds", TimeFormat::kMilliseconds},
    {"ms", TimeFormat::kMilliseconds},
    {"samples", TimeFormat::kSamples},
    {"bytes", TimeFormat::kBytes},
};

// The number of words of the item at the start of words, 0 for none.
std::size_t MatchItem(Words words, StatusItem& item) {
    for (const ItemName& name : kItems) {
        std::size_t count = 0;
        while (count < 3 && name.words[count] != nullptr)
            ++count;
        // Keeps the comparison inside words, so "number of" without "tracks" matches nothing.
        if (words.size() < count)
            continue;
        bool match = true;
        for (std::size_t i = 0; i < count && match; ++i)
            match = IsWord(words[i], name.words[i]);
        if (match) {
            item = name.item;
            return count;
        }
    }
    return 0;
}

// Flags a verb shares with every other: notify and wait.
bool TakeCommonFlag(const Token& word, Command& command, MCIERROR& error) {
    bool* flag = IsWord(word, "notify") ? &command.notify
                 : IsWord(word, "wait") ? &command.wait
                                        : nullptr;
    if (flag == nullptr)
        return false;
    error = *flag ? MCIERR_DUPLICATE_FLAGS : 0;
    *flag = true;
    return true;
}

// The word after a keyword that needs a value.
MCIERROR TakeText(Words words, std::size_t& at, std::string& out) {
    // On success at rests on the value, and the caller's loop then steps past it. An empty value
    // is accepted here, so a caller that needs text has to test for it.
    if (at + 1 >= words.size())
        return MCIERR_MISSING_STRING_ARGUMENT;
    out = words[++at].text;
    return 0;
}

// The optional doubles as the mark that the keyword was seen: a second "from" is refused even if
// its number is the same.
MCIERROR TakeNumber(Words words, std::size_t& at, std::optional<DWORD>& out) {
    if (out)
        return MCIERR_DUPLICATE_FLAGS;
    if (at + 1 >= words.size())
        return MCIERR_MISSING_PARAMETER;
    // A word that is no number leaves out empty, which is what the next line reports.
    out = ParseNumber(words[++at].text);
    return out ? 0 : MCIERR_BAD_INTEGER;
}

MCIERROR ParseOpenFlags(Words words, Command& command) {
    bool shareable = false;
    // The size is checked but not passed on, since Command has no field for it; keeping it here
    // lets a second "buffer" be caught.
    std::optional<DWORD> buffer;
    for (std::size_t at = 0; at < words.size(); ++at) {
        MCIERROR error = 0;
        // The branch is empty because TakeCommonFlag has already set error, which is tested after
        // the chain.
        if (TakeCommonFlag(words[at], command, error)) {
        } else if (IsWord(words[at], "alias")) {
            error = !command.alias.empty() ? MCIERR_DUPLICATE_FLAGS
                                           : TakeText(words, at, command.alias);
            // An alias of "" would look like no alias at all in Command, so it is refused.
            if (error == 0 && command.alias.empty())
                error = MCIERR_MISSING_STRING_ARGUMENT;
        } else if (IsWord(words[at], "type")) {
            error = !command.type.empty() ? MCIERR_FLAGS_NOT_COMPATIBLE
                                          : TakeText(words, at, command.type);
        } else if (IsWord(words[at], "shareable")) {
            // Every open has a device of its own, so sharing asks nothing.
            error = shareable ? MCIERR_DUPLICATE_FLAGS : 0;
            shareable = true;
        } else if (IsWord(words[at], "buffer")) {
            error = TakeNumber(words, at, buffer);
        } else {
            error = MCIERR_UNRECOGNIZED_KEYWORD;
        }
        if (error != 0)
            return error;
    }
    return 0;
}

// The file of open, with a "TYPE!" in front taken off into type. A "!" after
// a directory separator or a blank is part of the name.
MCIERROR SplitElement(std::string element, Command& command) {
    const std::size_t bang = element.find('!');
    // Without a separator find_first_of gives npos, which is larger than any position. In
    // "waveaudio!C:\a.wav" the "!" is at 9 and the backslash at 12, so the type is "waveaudio". In
    // "C:\hi!.wav" the backslash comes first and the name stays whole, as it does with a leading
    // "!".
    if (bang != std::string::npos && bang > 0 && element.find_first_of("/\\ ") > bang) {
        if (!command.type.empty())
            return MCIERR_FLAGS_NOT_COMPATIBLE;
        command.type = element.substr(0, bang);
        element.erase(0, bang + 1);
    }
    command.device = std::move(element);
    return 0;
}

// The file and flags of open, with the file as the words first to last
// (not included) give it.
MCIERROR ParseOpenAt(std::string_view text, Words words, std::size_t last, Command& command) {
    // Here last is also the number of words in the name. One word uses the token's text; several
    // take the stretch of text from the first word's begin to the last one's end.
    const std::string element =
        last == 1 ? words[0].text
                  : std::string(text.substr(words[0].begin, words[last - 1].end - words[0].begin));
    // Flags come before the element so that SplitElement sees a "type" flag and can refuse a
    // "TYPE!" prefix beside it.
    if (const MCIERROR error = ParseOpenFlags(words.subspan(last), command); error != 0)
        return error;
    return SplitElement(element, command);
}

MCIERROR ParseOpen(std::string_view text, Words words, Command& command, FileExists exists) {
    if (words.empty())
        return MCIERR_MISSING_DEVICE_NAME;
    // The file is the first word, as anywhere else. Only when that names no
    // file may an unquoted name run on over blanks: to the first word after
    // which the rest reads as flags and the name so far names a file.
    Command plain = command;
    const MCIERROR plain_error = ParseOpenAt(text, words, 1, plain);
    // A fresh Command keeps the flags out of this test: if the first word names a file, the longer
    // names are not tried, and any flag error is reported against that file.
    Command element_only;
    const bool plain_exists =
        SplitElement(words[0].text, element_only) == 0 && exists(element_only.device);
    std::optional<Command> first_valid;
    // For "my song.wav alias x" the plain reading fails, as "song.wav" is no flag. With last at 2
    // the name is "my song.wav" and "alias x" parses, so it wins if the file exists. Otherwise it
    // is kept in first_valid while last 3 fails on "x" and last 4 tries all the words as the name.
    for (std::size_t last = 2; !plain_exists && !words[0].quoted && last <= words.size(); ++last) {
        // A quoted word is never joined to an unquoted name, and no longer name can avoid it
        // either.
        if (words[last - 1].quoted)
            break;
        // Each try starts from a clean copy, so an alias or type set by a failed one does not leak
        // into the next.
        Command candidate = command;
        if (ParseOpenAt(text, words, last, candidate) != 0)
            continue;
        if (exists(candidate.device)) {
            command = std::move(candidate);
            return 0;
        }
        if (!first_valid)
            first_valid = std::move(candidate);
    }
    // Success here hands on a name that exists did not confirm, so the caller must be ready for
    // the file to be absent.
    if (plain_error != 0 && first_valid) {
        // Not found, which says more than the flags the name's words make.
        command = std::move(*first_valid);
        return 0;
    }
    command = std::move(plain);
    return plain_error;
}

// Accepts exactly one item, or one "time format" setting, with notify and wait allowed before or
// after it.
MCIERROR ParseStatusOrSet(Words words, Command& command) {
    bool have_item = false;
    for (std::size_t at = 0; at < words.size(); ++at) {
        MCIERROR error = 0;
        if (TakeCommonFlag(words[at], command, error)) {
            if (error != 0)
                return error;
            continue;
        }
        if (have_item)
            return MCIERR_FLAGS_NOT_COMPATIBLE;
        have_item = true;
        if (command.verb == Verb::kSet) {
            if (!IsWord(words[at], "time") || at + 1 >= words.size() ||
                !IsWord(words[at + 1], "format"))
                return MCIERR_UNRECOGNIZED_KEYWORD;
            // Moves onto the format name; the loop's own step then goes past it.
            at += 2;
            if (at >= words.size())
                return MCIERR_MISSING_PARAMETER;
            const FormatName* found = nullptr;
            for (const FormatName& name : kFormats) {
                if (IsWord(words[at], name.word))
                    found = &name;
            }
            if (found == nullptr)
                return MCIERR_BAD_TIME_FORMAT;
            command.time_format = found->format;
            continue;
        }
        const std::size_t taken = MatchItem(words.subspan(at), command.item);
        if (taken == 0)
            return MCIERR_UNRECOGNIZED_KEYWORD;
        // One less than the words taken, since the loop adds one: "number of tracks" takes 3 and
        // moves at by 2.
        at += taken - 1;
    }
    return have_item ? 0 : MCIERR_MISSING_PARAMETER;
}

// For verbs other than play, "from" and "to" fall through to the unrecognized keyword error.
MCIERROR ParseFlags(Words words, Command& command) {
    if (command.verb == Verb::kStatus || command.verb == Verb::kSet)
        return ParseStatusOrSet(words, command);
    for (std::size_t at = 0; at < words.size(); ++at) {
        MCIERROR error = 0;
        if (TakeCommonFlag(words[at], command, error)) {
        } else if (command.verb == Verb::kPlay && IsWord(words[at], "from")) {
            error = TakeNumber(words, at, command.from);
        } else if (command.verb == Verb::kPlay && IsWord(words[at], "to")) {
            error = TakeNumber(words, at, command.to);
        } else {
            error = MCIERR_UNRECOGNIZED_KEYWORD;
        }
        if (error != 0)
            return error;
    }
    return 0;
}

}  // namespace

MCIERROR ParseCommand(std::string_view text, Command& command, FileExists exists) {
    // Clears flags left from an earlier parse. After an error command may be partly filled, so
    // only a result of 0 makes it usable.
    command = Command{};
    std::vector<Token> tokens;
    if (const MCIERROR error = Tokenize(text, tokens); error != 0)
        return error;
    if (tokens.empty())
        return MCIERR_MISSING_COMMAND_STRING;
    const VerbName* verb = nullptr;
    for (const VerbName& name : kVerbs) {
        if (IsWord(tokens[0], name.word))
            verb = &name;
    }
    if (verb == nullptr)
        return MCIERR_UNRECOGNIZED_COMMAND;
    command.verb = verb->verb;
    const Words rest = Words(tokens).subspan(1);
    if (command.verb == Verb::kOpen)
        return ParseOpen(text, rest, command, exists);
    if (rest.empty())
        return MCIERR_MISSING_DEVICE_NAME;
    command.device = rest[0].text;
    // A word can be present and still have empty text, so counting the words is not enough.
    if (command.device.empty())
        return MCIERR_MISSING_DEVICE_NAME;
    // The device name stays "all" as well; the flag is what tells the two meanings apart.
    if (IsWord(rest[0], "all")) {
        if (command.verb != Verb::kClose)
            return MCIERR_CANNOT_USE_ALL;
        command.all = true;
    }
    return ParseFlags(rest.subspan(1), command);
}

}  // namespace win16::mci
