/*
 * Turns the command line into one request and carries it out. The parser looks each word up in an
 * option table, takes the values that belong to options and records the positions of the remaining
 * words; it checks which options may go together only after the whole line is read. Parsing
 * changes neither argv nor the environment. RunOtherMode does that afterwards, setting DISPLAY and
 * shortening argv before any Qt platform is prepared, and then starts the chosen mode or leaves a
 * classic line to its caller.
 */
#include "host/run_request.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "host/display_check.h"
#include "host/export_mode.h"
#include "host/hack_mode.h"
#include "host/usage.h"

namespace host {
namespace {

// The longest export run: a day of frames is more than anyone looks at, and
// keeps the frame count far from overflow.
constexpr int kMostExportSeconds = 24 * 60 * 60;

// Several spellings may share one value, as "h" and "help" do. A new value needs a case in
// ParseRunRequest, and a place in TakesValue if a word follows it.
enum class Word {
    Help,
    Version,
    Root,
    WindowId,
    Export,
    Size,
    Seconds,
    Display,
    // Options saver daemons pass to every hack; the show has no use for them.
    Ignored,
    IgnoredWithValue,
};

struct Option {
    std::string_view name;
    Word word;
};

// Each is taken with one dash or two.
constexpr Option kOptions[] = {
    {"help", Word::Help},
    {"h", Word::Help},
    {"version", Word::Version},
    {"root", Word::Root},
    {"window-id", Word::WindowId},
    {"export", Word::Export},
    {"size", Word::Size},
    {"seconds", Word::Seconds},
    {"display", Word::Display},
    {"window", Word::Ignored},
    {"mono", Word::Ignored},
    {"install", Word::Ignored},
    {"noinstall", Word::Ignored},
    {"fps", Word::Ignored},
    {"no-fps", Word::Ignored},
    {"pair", Word::Ignored},
    {"sync", Word::Ignored},
    {"synchronous", Word::Ignored},
    {"visual", Word::IgnoredWithValue},
    {"delay", Word::IgnoredWithValue},
    {"geometry", Word::IgnoredWithValue},
    {"bg", Word::IgnoredWithValue},
    {"background", Word::IgnoredWithValue},
    {"fg", Word::IgnoredWithValue},
    {"foreground", Word::IgnoredWithValue},
    {"name", Word::IgnoredWithValue},
    {"xrm", Word::IgnoredWithValue},
};

// Decides whether the parser consumes the next word too. An option missing here would reach its
// case with a null value, and its argument would be read as a word of its own.
bool TakesValue(Word word) {
    return word == Word::WindowId || word == Word::Export || word == Word::Size ||
           word == Word::Seconds || word == Word::Display || word == Word::IgnoredWithValue;
}

// The option a word names; nullopt for a word of the Windows command line.
// An unknown word with two dashes is an error.
std::optional<Word> FindOption(std::string_view word, bool& unknown) {
    unknown = false;
    const bool two_dashes = word.starts_with("--");
    // "-s" and "-c" are the Windows forms, never options.
    if (word.size() < 2 || word[0] != '-')
        return std::nullopt;
    // "-root" and "--root" both leave "root". A bare "--" leaves an empty name, which matches no
    // entry and so counts as unknown.
    const std::string_view name = word.substr(two_dashes ? 2 : 1);
    for (const Option& option : kOptions) {
        if (option.name == name)
            return option.word;
    }
    // An unmatched word with one dash is passed on: "-s" goes to the classic words, while "--s" is
    // refused.
    unknown = two_dashes;
    return std::nullopt;
}

bool ParseSize(const char* text, int& width, int& height) {
    char tail = 0;
    // The %c catches trailing text: "640x480" converts two items and passes, "640x480a" converts
    // three and fails. The count is tested first, so the range checks read only numbers that were
    // converted. On failure width and height may already be changed; the caller then drops the
    // whole request.
    return std::sscanf(text, "%dx%d%c", &width, &height, &tail) == 2 && width >= 1 && height >= 1 &&
           width <= 32767 && height <= 32767;
}

std::optional<int> ParseSeconds(const char* text) {
    // strtol would skip blanks and accept a sign; asking for a leading digit refuses both, and the
    // empty text as well.
    if (text[0] < '0' || text[0] > '9')
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // 0 and 86400 are both accepted, 86401 is not. The end test refuses text after the digits,
    // such as "10s".
    if (errno != 0 || *end != '\0' || value < 0 || value > kMostExportSeconds)
        return std::nullopt;
    return int(value);
}

// The export measures the primary screen only when it can: a display that
// is named but gone leaves it Qt's offscreen screen, as having none does.
void MeasureOffscreenWithoutDisplay(int argc, char** argv) {
    if (PrepareQtPlatform(argc, argv))
        return;
    // The message is printed once, and only if one of these variables names a display; with none
    // set, the offscreen screen is taken silently.
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') {
            std::fputs(
                "mirtea: no display could be opened; the frames take the offscreen "
                "screen's size (--size chooses one)\n",
                stderr);
            break;
        }
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

}  // namespace

std::optional<unsigned long> ParseWindowId(const char* text) {
    if (text == nullptr)
        return std::nullopt;
    // The base is chosen here rather than by strtoull, so a leading zero doesn't mean octal: "010"
    // is 10, "0x10" is 16, and "1F" without the prefix is refused.
    int base = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    }
    // strtoul would take a sign or blanks; an id has digits only.
    const char* digit = text;
    for (; *digit != '\0'; ++digit) {
        const bool fits = base == 16 ? std::isxdigit(static_cast<unsigned char>(*digit)) != 0
                                     : (*digit >= '0' && *digit <= '9');
        if (!fits)
            return std::nullopt;
    }
    // No digits at all: the text was empty or only "0x".
    if (digit == text)
        return std::nullopt;
    errno = 0;
    const unsigned long long value = std::strtoull(text, nullptr, base);
    // X ids are 29 bits; anything past 32 is no window.
    if (errno != 0 || value == 0 || value > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<unsigned long>(value);
}

std::optional<RunRequest> ParseRunRequest(int argc, char** argv, const char* xscreensaver_window,
                                          std::string& error) {
    RunRequest request;
    bool help = false, version = false, root = false, exporting = false;
    std::optional<unsigned long> window_id;
    std::string export_only;  // the first of --size and --seconds
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        bool unknown = false;
        const std::optional<Word> option = FindOption(word, unknown);
        if (unknown) {
            error = "unknown option: " + std::string(word);
            return std::nullopt;
        }
        if (!option) {
            request.classic_words.push_back(i);
            continue;
        }
        const char* value = nullptr;
        if (TakesValue(*option)) {
            if (i + 1 >= argc) {
                error = std::string(word) + " wants a value";
                return std::nullopt;
            }
            // The next word is the value whatever it looks like, so "--export -" works, and
            // "--export --size" names a directory called "--size". Advancing i keeps the value
            // from being read again as a word.
            value = argv[++i];
        }
        switch (*option) {
            case Word::Help:
                help = true;
                break;
            case Word::Version:
                version = true;
                break;
            case Word::Root:
                root = true;
                break;
            case Word::WindowId:
                if (window_id) {
                    error = "--window-id is given twice";
                    return std::nullopt;
                }
                window_id = ParseWindowId(value);
                if (!window_id) {
                    error = "no window id: " + std::string(value);
                    return std::nullopt;
                }
                break;
            case Word::Export:
                if (value[0] == '\0' || exporting) {
                    error =
                        exporting ? "--export is given twice" : "--export wants a directory or -";
                    return std::nullopt;
                }
                exporting = true;
                request.directory = value;
                break;
            case Word::Size:
                if (!ParseSize(value, request.width, request.height)) {
                    error =
                        "--size wants WIDTHxHEIGHT, each from 1 to 32767: " + std::string(value);
                    return std::nullopt;
                }
                export_only = word;
                break;
            case Word::Seconds: {
                const std::optional<int> seconds = ParseSeconds(value);
                if (!seconds) {
                    error = "--seconds wants a whole number from 0 to " +
                            std::to_string(kMostExportSeconds) + ": " + std::string(value);
                    return std::nullopt;
                }
                request.seconds = *seconds;
                export_only = word;
                break;
            }
            case Word::Display:
                request.display = value;
                break;
            case Word::Ignored:
            case Word::IgnoredWithValue:
                break;
        }
    }
    // Help wins over version, and both win over the combination checks below, so "--help --root
    // /s" still gives the usage. A bad word anywhere on the line has already failed in the loop.
    if (help || version) {
        request.kind = help ? RunKind::Help : RunKind::Version;
        return request;
    }
    const bool hack = root || window_id;
    if (exporting) {
        if (hack || !request.classic_words.empty()) {
            error = "unexpected word for --export: " +
                    std::string(hack ? (root ? "--root" : "--window-id")
                                     : argv[request.classic_words.front()]);
            return std::nullopt;
        }
        request.kind = RunKind::Export;
        return request;
    }
    if (!export_only.empty()) {
        error = export_only + " goes with --export";
        return std::nullopt;
    }
    // The kind is still Classic from its default; a line without any words ends here too.
    if (!hack)
        return request;
    if (!request.classic_words.empty()) {
        error = "unexpected word for the show in a window: " +
                std::string(argv[request.classic_words.front()]);
        return std::nullopt;
    }
    // xscreensaver's preview adds --window-id to the --root of the saver's
    // command line: the window it names is the one to draw in.
    if (!window_id) {
        // A --window-id on the line wins and the variable isn't even looked at. An unset variable
        // arrives as null, which ParseWindowId answers with nullopt.
        window_id = ParseWindowId(xscreensaver_window);
        if (!window_id) {
            error = xscreensaver_window == nullptr ? "--root needs $XSCREENSAVER_WINDOW"
                                                   : "$XSCREENSAVER_WINDOW is no window id: " +
                                                         std::string(xscreensaver_window);
            return std::nullopt;
        }
    }
    request.kind = RunKind::Hack;
    request.window_id = *window_id;
    return request;
}

std::optional<int> RunOtherMode(int& argc, char** argv) {
    std::string error;
    const std::optional<RunRequest> request =
        ParseRunRequest(argc, argv, std::getenv("XSCREENSAVER_WINDOW"), error);
    if (!request) {
        std::fprintf(stderr, "mirtea: %s\n", error.c_str());
        PrintUsage(stderr);
        return 2;
    }
    // Set before the switch, so that preparing Qt and the hack or export started below find the
    // chosen display in the environment.
    if (!request->display.empty())
        setenv("DISPLAY", request->display.c_str(), 1);
    // Qt and WinMain see the classic words alone: the options are taken.
    int kept = 1;
    // The positions are ascending and start at 1 or later, so kept never passes index and no word
    // is overwritten before it is copied. With "prog -display :1 /s" the list holds 3, and argv
    // becomes "prog /s" with argc 2.
    for (const int index : request->classic_words)
        argv[kept++] = argv[index];
    argv[kept] = nullptr;
    argc = kept;
    switch (request->kind) {
        case RunKind::Classic:
            return std::nullopt;
        case RunKind::Help:
            PrintUsage(stdout);
            return 0;
        case RunKind::Version:
            PrintVersion();
            return 0;
        case RunKind::Hack:
            if (!PrepareQtPlatform(argc, argv)) {
                ReportNoDisplay();
                return 1;
            }
            return RunHack(argc, argv, request->window_id);
        case RunKind::Export:
            // A width of 0 means no --size was given, as ParseSize accepts nothing below 1. With a
            // size given, no screen has to be measured and this step is skipped.
            if (request->width == 0)
                MeasureOffscreenWithoutDisplay(argc, argv);
            return RunExport(
                {request->directory, request->width, request->height, request->seconds});
    }
    return std::nullopt;
}

}  // namespace host
