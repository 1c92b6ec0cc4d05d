#pragma once

// The ways to run the show besides the command line a saver is given: as a
// hack drawing into a window another program owns, and as PNG frames without
// a display. main asks here first; a line that names none of them goes on to
// WinMain unchanged.

#include <optional>
#include <string>

namespace host {

enum class RunKind {
    // The command line goes to WinMain: "/s" and the configuration.
    Classic,
    // Draws into the X window WindowId until SIGTERM.
    Hack,
    // Writes the show's frames into Directory.
    Export,
};

struct RunRequest {
    RunKind kind = RunKind::Classic;
    unsigned long window_id = 0;
    std::string directory;
    // 0 x 0: the primary screen's size.
    int width = 0;
    int height = 0;
    int seconds = 30;
};

// What the words ask for; nullopt with error set when a word of the hack or
// export options is wrong. xscreensaver_window is $XSCREENSAVER_WINDOW, for
// -root (nullptr when unset).
std::optional<RunRequest> ParseRunRequest(int argc, char** argv, const char* xscreensaver_window,
                                          std::string& error);

// A window id as X prints them: decimal or 0x hex, never 0.
std::optional<unsigned long> ParseWindowId(const char* text);

// Runs the hack or export request and returns the exit code; nullopt for a
// classic one, which main hands to WinMain. A bad line is reported on stderr
// with the usage and gives 2.
std::optional<int> RunOtherMode(int& argc, char** argv);

}  // namespace host
