#pragma once

// WinHelp over help files the program registers at start, as it hands the
// kernel its string table: each file is a set of HTML pages by context
// number, shown in a help window of its own.

#include <span>

#include "win16/kernel/types.h"

inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_CONTENTS = 0x0003;
inline constexpr UINT HELP_INDEX = 0x0003;

struct HelpTopic {
    DWORD context;
    const char* html;  // UTF-8, kept by the caller for the rest of the process
};

// Makes topics the pages of help_file (a name such as "control.hlp", letter
// case aside), replacing what the name had; title (UTF-8) names its window.
// FALSE, nothing changed, for a missing name or title, a topic without a
// page, or a context given twice.
BOOL RegisterHelpFile(LPCSTR help_file, const char* title, std::span<const HelpTopic> topics);

// HELP_CONTEXT shows page data of help_file in the file's help window, made
// on first use, reused and raised after; HELP_CONTENTS its first page;
// HELP_QUIT closes the window. TRUE when done; FALSE for a file not
// registered, a context it lacks, another command, or no widget application
// to show a window in.
BOOL WinHelp(HWND window, LPCSTR help_file, UINT command, DWORD data);
