#include "host/saver_window_class.h"

#include "engine/saver_window.h"
#include "host/given_window.h"
#include "host/saver_base_proc.h"
#include "settings/program.h"
#include "win16/gdi/gdi.h"
#include "win16/user/system_metrics.h"
#include "win16/user/window.h"
#include "win16/user/window_class.h"
#include "win16/user/window_styles.h"

int CreateSaverWindow(HINSTANCE instance, HINSTANCE previous_instance) {
    // Only one saver runs at a time.
    if (previous_instance != 0)
        return 0;
    SaverBaseHandler = SaverBaseProc;

    WNDCLASS saver_class{};
    saver_class.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
    saver_class.lpfnWndProc = SCREENSAVERPROC;
    saver_class.cbClsExtra = 0;
    saver_class.cbWndExtra = 0;
    saver_class.hInstance = instance;
    saver_class.hIcon = 0;
    // No cursor: the base handling also hides it on every WM_SETCURSOR.
    saver_class.hCursor = 0;
    saver_class.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
    saver_class.lpszMenuName = nullptr;
    saver_class.lpszClassName = SaverClassName;
    if (RegisterClass(&saver_class) == 0)
        return 0;

    // Inside another program's window, that window is the saver window.
    if (host::GivenSaverWindow() != 0) {
        SaverWindow = host::TakeGivenSaverWindow(SCREENSAVERPROC);
        return SaverWindow != 0 ? 1 : 0;
    }
    // Visible at once: nothing in the window's creation reads SaverWindow,
    // which is set only after WM_CREATE.
    SaverWindow = CreateWindowEx(WS_EX_TOPMOST, SaverClassName, "", WS_POPUP | WS_VISIBLE, 0, 0,
                                 GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0,
                                 ProgramInstance, nullptr);
    return SaverWindow != 0 ? 1 : 0;
}
