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

namespace host {
namespace {

// The longest export run: a day of frames is more than anyone looks at, and
// keeps the frame count far from overflow.
constexpr int kMostExportSeconds = 24 * 60 * 60;

bool Is(std::string_view word, std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        if (word == name)
            return true;
    }
    return false;
}

bool ParseSize(const char* text, int& width, int& height) {
    char tail = 0;
    return std::sscanf(text, "%dx%d%c", &width, &height, &tail) == 2 && width >= 1 && height >= 1 &&
           width <= 32767 && height <= 32767;
}

std::optional<int> ParseSeconds(const char* text) {
    if (text[0] < '0' || text[0] > '9')
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 0 || value > kMostExportSeconds)
        return std::nullopt;
    return int(value);
}

std::optional<RunRequest> ParseExport(int argc, char** argv, std::string& error) {
    RunRequest request;
    request.kind = RunKind::Export;
    // Every word takes the one after it as its value.
    for (int i = 1; i < argc; i += 2) {
        const std::string_view word = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!Is(word, {"--export", "--size", "--seconds"})) {
            error = "unexpected word for --export: " + std::string(word);
            return std::nullopt;
        }
        if (word == "--export") {
            if (value == nullptr || value[0] == '\0' || !request.directory.empty()) {
                error = value == nullptr || value[0] == '\0' ? "--export wants a directory or -"
                                                             : "--export is given twice";
                return std::nullopt;
            }
            request.directory = value;
        } else if (value == nullptr) {
            error = std::string(word) + " wants a value";
            return std::nullopt;
        } else if (word == "--size") {
            if (!ParseSize(value, request.width, request.height)) {
                error = "--size wants WIDTHxHEIGHT, each from 1 to 32767: " + std::string(value);
                return std::nullopt;
            }
        } else {
            const std::optional<int> seconds = ParseSeconds(value);
            if (!seconds) {
                error = "--seconds wants a whole number from 0 to " +
                        std::to_string(kMostExportSeconds) + ": " + std::string(value);
                return std::nullopt;
            }
            request.seconds = *seconds;
        }
    }
    if (request.directory.empty()) {
        error = "--export wants a directory or -";
        return std::nullopt;
    }
    return request;
}

RunRequest HackRequest(unsigned long window_id) {
    RunRequest request;
    request.kind = RunKind::Hack;
    request.window_id = window_id;
    return request;
}

// The export measures the primary screen only when it can: a display that
// is named but gone leaves it Qt's offscreen screen, as having none does.
void MeasureOffscreenWithoutDisplay(int argc, char** argv) {
    if (PrepareQtPlatform(argc, argv))
        return;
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

void PrintUsage() {
    std::fputs(
        "usage: mirtea /s                    the show on its own full-screen window\n"
        "       mirtea /c | (nothing)        the configuration\n"
        "       mirtea -root                 the show in $XSCREENSAVER_WINDOW\n"
        "       mirtea -window-id ID         the show in the X window ID (decimal or 0x hex)\n"
        "       mirtea --export DIR [--size WxH] [--seconds N]\n"
        "                                    the show as PNG frames, 20 a second; DIR -: as\n"
        "                                    a YUV4MPEG2 video stream on stdout\n",
        stderr);
}

}  // namespace

std::optional<unsigned long> ParseWindowId(const char* text) {
    if (text == nullptr)
        return std::nullopt;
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
    if (argc < 2)
        return RunRequest{};
    const std::string_view first = argv[1];
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--export")
            return ParseExport(argc, argv, error);
    }
    if (Is(first, {"-root", "--root"})) {
        if (argc != 2) {
            error = "-root takes no more words";
            return std::nullopt;
        }
        const std::optional<unsigned long> id = ParseWindowId(xscreensaver_window);
        if (!id) {
            error = xscreensaver_window == nullptr ? "-root needs $XSCREENSAVER_WINDOW"
                                                   : "$XSCREENSAVER_WINDOW is no window id: " +
                                                         std::string(xscreensaver_window);
            return std::nullopt;
        }
        return HackRequest(*id);
    }
    if (Is(first, {"-window-id", "--window-id"})) {
        const std::optional<unsigned long> id = argc == 3 ? ParseWindowId(argv[2]) : std::nullopt;
        if (!id) {
            error = argc == 3 ? "no window id: " + std::string(argv[2])
                              : "-window-id wants one window id";
            return std::nullopt;
        }
        return HackRequest(*id);
    }
    return RunRequest{};
}

std::optional<int> RunOtherMode(int& argc, char** argv) {
    std::string error;
    const std::optional<RunRequest> request =
        ParseRunRequest(argc, argv, std::getenv("XSCREENSAVER_WINDOW"), error);
    if (!request) {
        std::fprintf(stderr, "mirtea: %s\n", error.c_str());
        PrintUsage();
        return 2;
    }
    switch (request->kind) {
        case RunKind::Classic:
            return std::nullopt;
        case RunKind::Hack:
            if (!PrepareQtPlatform(argc, argv)) {
                ReportNoDisplay();
                return 1;
            }
            return RunHack(argc, argv, request->window_id);
        case RunKind::Export:
            if (request->width == 0)
                MeasureOffscreenWithoutDisplay(argc, argv);
            return RunExport(
                {request->directory, request->width, request->height, request->seconds});
    }
    return std::nullopt;
}

}  // namespace host
