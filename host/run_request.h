#pragma once

// The words a Linux user or a saver daemon gives the program, before the
// Windows-style mode choice: --help and --version, the show as a hack drawing
// into a window another program owns (with the options such daemons pass),
// and as PNG frames without a display. main asks here first; what names none
// of them goes on to WinMain.

#include <optional>
#include <string>
#include <vector>

namespace host {

enum class RunKind {
    // The remaining words go to WinMain: "/s" and the configuration.
    Classic,
    // Draws into the X window WindowId until SIGTERM.
    Hack,
    // Writes the show's frames into Directory.
    Export,
    // The usage on stdout.
    Help,
    // The program's version on stdout.
    Version,
};

struct RunRequest {
    RunKind kind = RunKind::Classic;
    unsigned long window_id = 0;
    std::string directory;
    // 0 x 0: the primary screen's size.
    int width = 0;
    int height = 0;
    int seconds = 30;
    // -display NAME: the X display to use instead of $DISPLAY.
    std::string display;
    // Positions in argv of the words WinMain is given, in order: the options
    // taken here are not part of a Windows command line.
    std::vector<int> classic_words;
};

// What the words ask for; nullopt with error set when a word is wrong.
// xscreensaver_window is $XSCREENSAVER_WINDOW, for -root (nullptr when
// unset).
std::optional<RunRequest> ParseRunRequest(int argc, char** argv, const char* xscreensaver_window,
                                          std::string& error);

// A window id as X prints them: decimal or 0x hex, never 0.
std::optional<unsigned long> ParseWindowId(const char* text);

// Runs the help, version, hack or export request and returns the exit code;
// nullopt for a classic one, which main hands to WinMain after argv has been
// cut down to the classic words. A bad line is reported on stderr with the
// usage and gives 2.
std::optional<int> RunOtherMode(int& argc, char** argv);

}  // namespace host
