// The mirtea program: the Qt display under the window layer, then WinMain
// with the one command line a saver is given.

#include <csignal>
#include <optional>
#include <string>

#include "host/command_line.h"
#include "host/display_check.h"
#include "host/display_end.h"
#include "host/previous_instance.h"
#include "host/run_request.h"
#include "host/screen_mode_watch.h"
#include "host/win_main.h"
#include "resources/dialog_templates.h"
#include "resources/string_table.h"
#include "win16/kernel/string_resource.h"
#include "win16/user/dialog_template.h"
#include "win16/user/qt/qt_backend.h"
#include "win16/user/window_styles.h"

int main(int argc, char** argv) {
    // A display connection that another client killed fails the next write
    // with EPIPE, which the display layer sees as a lost connection; the
    // signal would end the show before it could store where it stopped.
    std::signal(SIGPIPE, SIG_IGN);
    win16::RegisterStringTable(win16::ProgramModule(), resources::StringTable());

    // --help, --version and the other ways to run the show (--export, a
    // given window id) decide here, before the display is opened, and return
    // their own code; they leave argv the words of the Windows command line.
    if (const std::optional<int> other_mode = host::RunOtherMode(argc, argv))
        return *other_mode;
    std::string command_line = JoinCommandLine(argc, argv);

    if (!host::PrepareQtPlatform(argc, argv) || !win16::user::StartQtBackend(argc, argv)) {
        host::ReportNoDisplay();
        return 1;
    }
    // Only a saver looks for another saver: the configuration may be open
    // while one runs.
    const HINSTANCE previous =
        ChooseMode(command_line.c_str()) == ProgramMode::Saver ? PreviousSaverInstance() : 0;
    int exit_code = 0;
    {
        // For the saver: the termination signals close its window, the input
        // stays grabbed for the whole show, and a process ended from under the
        // show (a killed X connection) still gives the show its end.
        const host::ScreenModeWatch watch(ChooseMode(command_line.c_str()) == ProgramMode::Saver);
        exit_code = WinMain(win16::ProgramModule(), previous, command_line.data(), SW_SHOWNORMAL);
    }
    return host::EndDisplay(exit_code);
}
