#include "host/program_resources.h"

#include "resources/dialog_templates.h"
#include "resources/help_pages.h"
#include "resources/image_resources.h"
#include "win16/user/dialog_template.h"
#include "win16/user/image_resources.h"
#include "win16/winhelp/winhelp.h"

namespace {

constexpr unsigned kPasswordHelpContext = 9000;

BOOL RegisterPasswordHelp() {
    static HelpTopic topic{kPasswordHelpContext, nullptr};
    topic.html = resources::FindHelpPage(kPasswordHelpContext);
    if (topic.html == nullptr)
        return FALSE;
    return RegisterHelpFile("control.hlp", "ミルテア ヘルプ", std::span(&topic, 1));
}

}  // namespace

BOOL RegisterProgramResources(HINSTANCE instance) {
    bool all = RegisterDialogTemplates(instance, resources::DialogTemplates()) != FALSE;
    all = RegisterBitmapResources(instance, resources::BitmapResources()) != FALSE && all;
    all = RegisterCursorResources(instance, resources::CursorResources()) != FALSE && all;
    all = RegisterIconResources(instance, resources::IconResources()) != FALSE && all;
    all = RegisterPasswordHelp() != FALSE && all;
    return all ? TRUE : FALSE;
}
