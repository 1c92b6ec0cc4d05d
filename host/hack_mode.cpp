// The show as a hack of a host screen saver program: drawn into the X window
// the host gives, at that window's size, until SIGTERM. Input and locking are
// the host's; no window of our own is opened.

#include <cstdio>

#include "host/display_end.h"
#include "host/given_window.h"
#include "host/hack_mode.h"
#include "host/saver_window_class.h"
#include "host/signals.h"
#include "host/win_main.h"
#include "settings/program.h"
#include "win16/kernel/string_resource.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/qt/qt_backend.h"
#include "win16/user/system_metrics.h"
#include "win16/user/window.h"
#include "win16/user/window_class.h"
#include "win16/user/window_dc.h"
#include "win16/user/window_styles.h"

namespace host {
namespace {

bool restart_wanted = false;

// Input is the host program's: it decides when the show ends and locks the
// screen itself. Keys, the mouse and a lost activation would otherwise close
// the saver window as they do on our own full-screen window.
bool HostsInput(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_ACTIVATE ||
           message == WM_ACTIVATEAPP;
}

// The show is laid out for the screen size it started with; a window that
// takes another size gets a new show at that size, which resumes where this
// one ends.
LRESULT HackWatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (HostsInput(message))
        return DefWindowProc(window, message, wParam, lParam);
    if (message == WM_SIZE && !restart_wanted) {
        const int width = LOWORD(lParam);
        const int height = HIWORD(lParam);
        if (width != GetSystemMetrics(SM_CXSCREEN) || height != GetSystemMetrics(SM_CYSCREEN)) {
            restart_wanted = true;
            PostMessage(window, WM_CLOSE, 0, 0);
        }
    }
    return CallWindowProc(GivenWindowClassProcedure(), window, message, wParam, lParam);
}

}  // namespace

int RunHack(int& argc, char** argv, unsigned long window_id) {
    if (!win16::user::StartQtBackend(argc, argv)) {
        std::fputs("mirtea: no display could be opened\n", stderr);
        return 1;
    }
    int exit_code = 0;
    {
        SignalWatchSource watch(win16::user::CurrentEventSource());
        watch.Install();
        SetGivenWindowWatch(HackWatchProc);
        for (bool first = true;; first = false) {
            const HWND given = win16::user::AdoptForeignWindow(window_id);
            if (given == 0) {
                // Gone while a resize restarted the show: the host has ended.
                if (first) {
                    std::fprintf(stderr, "mirtea: no X window 0x%lx to draw into\n", window_id);
                    exit_code = 1;
                }
                break;
            }
            RECT area{};
            GetClientRect(given, &area);
            win16::SetScreenSize(area.right - area.left, area.bottom - area.top);
            SetGivenSaverWindow(given);
            restart_wanted = false;
            const int signals_before = TerminationSignalsSeen();
            static char saver_line[] = "/s";
            exit_code = WinMain(win16::ProgramModule(), 0, saver_line, SW_SHOWNORMAL);
            // The next show registers the class again.
            UnregisterClass(SaverClassName, ProgramInstance);
            if (IsWindow(given))
                DestroyWindow(given);
            SetGivenSaverWindow(0);
            if (!restart_wanted || TerminationSignalsSeen() != signals_before)
                break;
        }
        SetGivenWindowWatch(nullptr);
    }
    return EndDisplay(exit_code);
}

}  // namespace host
