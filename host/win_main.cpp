/*
 * Takes the program from its start to its exit code. The product name is loaded before the help
 * message is registered under it, and the hook that serves the message goes in before a mode
 * starts. The command line then picks the saver, with its message loop, or the configuration
 * dialog, and the hook comes out once that has ended.
 */
#include "host/win_main.h"

#include "host/command_line.h"
#include "host/help_filter_hook.h"
#include "host/launch_config_dialog.h"
#include "host/program_resources.h"
#include "host/saver_window_class.h"
#include "resources/string_ids.h"
#include "settings/program.h"
#include "win16/kernel/string_resource.h"
#include "win16/user/hooks.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/proc_instance.h"

namespace {

// The message loop of saver mode; WM_QUIT's wParam is the exit code.
int RunMessageLoop() {
    MSG message{};
    while (GetMessage(&message, 0, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return int(message.wParam);
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE previous_instance, LPSTR command_line,
            int /*show_command*/) {
    ProgramInstance = instance;
    (void)RegisterProgramResources(ProgramInstance);
    // There is no pen extension (SM_PENWINDOWS is 0), so no pen
    // registration is made at the start or undone at the end.
    LoadString(ProgramInstance, resources::IDS_PRODUCT_NAME, ProductName, sizeof ProductName);

    HelpMessage = RegisterWindowMessage(ProductName);
    // A registration that failed gives 0; no hook is then set, and the same test at the end skips
    // its removal.
    if (HelpMessage != 0) {
        FilterHookInstance = MakeProcInstance(HELPMESSAGEFILTERHOOKFUNCTION, ProgramInstance);
        PreviousFilterHook = SetWindowsHook(WH_MSGFILTER, FilterHookInstance);
    }

    int exit_code = 0;
    switch (ChooseMode(command_line)) {
        case ProgramMode::Saver:
            // Without a window there is no loop to run, and the exit code stays 0.
            if (CreateSaverWindow(ProgramInstance, previous_instance) != 0)
                exit_code = RunMessageLoop();
            break;
        case ProgramMode::ConfigureOwned:
            exit_code = LaunchConfigDialog(ProgramInstance, TRUE);
            break;
        case ProgramMode::ConfigureAlone:
            exit_code = LaunchConfigDialog(ProgramInstance, FALSE);
            break;
    }

    if (HelpMessage != 0) {
        // The hook goes first: it must not be called through an instance already freed.
        UnhookWindowsHook(WH_MSGFILTER, FilterHookInstance);
        FreeProcInstance(FilterHookInstance);
        FilterHookInstance = nullptr;
        PreviousFilterHook = nullptr;
    }
    return exit_code;
}
