/*
 * Registers each kind of resource with the Windows layer in turn and folds the answers into one
 * result. A refusal doesn't stop the sequence, so the later kinds are still offered. The help
 * pages come as one list and are split by context number into two help files before they are
 * registered.
 */
#include "host/program_resources.h"

#include <vector>

#include "platform/companion.h"
#include "resources/dialog_templates.h"
#include "resources/help_pages.h"
#include "resources/image_resources.h"
#include "win16/user/dialog_template.h"
#include "win16/user/image_resources.h"
#include "win16/winhelp/winhelp.h"

namespace {

// The password's help page is "control.hlp"'s; every other page is the
// companion's.
constexpr unsigned kPasswordHelpContext = 9000;
constexpr char kHelpTitle[] = "ミルテア ヘルプ";

BOOL RegisterHelpFiles() {
    std::vector<HelpTopic> companion;
    std::vector<HelpTopic> control;
    // A page with context 9000 lands in control and any other in companion, each list keeping the
    // order of the source.
    for (const resources::HelpPage& page : resources::HelpPages())
        (page.context == kPasswordHelpContext ? control : companion)
            .push_back({page.context, page.html});
    const bool both = RegisterHelpFile(kCompanionHelpFile, kHelpTitle, companion) != FALSE;
    return RegisterHelpFile("control.hlp", kHelpTitle, control) != FALSE && both ? TRUE : FALSE;
}

}  // namespace

BOOL RegisterProgramResources(HINSTANCE instance) {
    bool all = RegisterDialogTemplates(instance, resources::DialogTemplates()) != FALSE;
    // The call stands left of the && so that it runs even when all is already false.
    all = RegisterBitmapResources(instance, resources::BitmapResources()) != FALSE && all;
    all = RegisterCursorResources(instance, resources::CursorResources()) != FALSE && all;
    all = RegisterIconResources(instance, resources::IconResources()) != FALSE && all;
    all = RegisterHelpFiles() != FALSE && all;
    return all ? TRUE : FALSE;
}
