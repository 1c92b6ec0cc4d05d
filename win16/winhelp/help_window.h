#pragma once

// The help windows: one Qt text browser per name, made on first use and
// reused for the rest of the process. WinHelp names them after their help
// files; the companion's help has one of its own. Texts are UTF-8.

#include <string_view>

namespace win16::winhelp {

// Shows html in the window called name and raises it; the window's title is
// the page's own title followed by title. false when the process has no Qt
// widget application.
bool ShowHelpWindow(std::string_view name, std::string_view title, std::string_view html);
// Hides the window called name; false when it is not shown.
bool CloseHelpWindow(std::string_view name);

// Every help window's object name starts so, followed by its name.
inline constexpr std::string_view kHelpWindowPrefix = "help-window:";

}  // namespace win16::winhelp
