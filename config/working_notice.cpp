/*
 * Shows the wait cursor from the dialog's start until WorkingNoticeDone arrives, then restores the
 * earlier cursor and clears WorkingNoticeActive.
 */
#include "config/add_pictures.h"
#include "win16/user/dialog.h"
#include "win16/user/input_state.h"
#include "win16/user/messages.h"

std::int16_t WorkingNoticeActive = 0;

namespace {

HCURSOR SavedCursor = 0;

}  // namespace

BOOL SSWORKINGDLGPROC(HWND /*dialog*/, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
        case WM_INITDIALOG:
            SavedCursor = SetCursor(LoadCursor(0, IDC_WAIT));
            return TRUE;
        case WM_SYSCOMMAND:
            // Windows keeps the low four bits of wParam for itself; TRUE stops the task list from
            // opening.
            return (wParam & 0xFFF0) == SC_TASKLIST ? TRUE : FALSE;
        case WorkingNoticeDone:
            SetCursor(SavedCursor);
            WorkingNoticeActive = 0;
            return FALSE;
        default:
            return FALSE;
    }
}
