/*
 * Splits the help pages by context number into two lists and registers each as a help file, both
 * under one title.
 */
#include "host/help_files.h"

#include <vector>

#include "platform/companion.h"
#include "resources/help_pages.h"
#include "win16/winhelp/winhelp.h"

namespace host {
namespace {

// The password's help page; every other page is the companion's.
constexpr unsigned kPasswordContext = 9000;
constexpr char kHelpTitle[] = "ミルテア ヘルプ";

}  // namespace

// The match is exact: context 9000 goes to control.hlp, while 9001 would go to the companion's
// file. Each list keeps the order of HelpPages().
void RegisterHelpFiles() {
    std::vector<HelpTopic> companion;
    std::vector<HelpTopic> control;
    for (const resources::HelpPage& page : resources::HelpPages())
        (page.context == kPasswordContext ? control : companion)
            .push_back({page.context, page.html});
    RegisterHelpFile(kCompanionHelpFile, kHelpTitle, companion);
    RegisterHelpFile("control.hlp", kHelpTitle, control);
}

}  // namespace host
