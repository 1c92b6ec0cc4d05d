// The companion's help: the program's page for a context in a help window of
// its own, the same kind that WinHelp shows.

#include "platform/companion.h"
#include "resources/help_pages.h"
#include "win16/winhelp/help_window.h"

namespace platform {

inline constexpr char kHelpWindowName[] = "companion";
inline constexpr char kHelpTitle[] = "ミルテア ヘルプ";

}  // namespace platform

// A context without a page shows nothing and leaves a help window already
// open as it is.
void PxHelp(HWND /*window*/, WORD /*reserved*/, WORD context) {
    const char* page = resources::FindHelpPage(context);
    if (page == nullptr)
        return;
    win16::winhelp::ShowHelpWindow(platform::kHelpWindowName, platform::kHelpTitle, page);
}
