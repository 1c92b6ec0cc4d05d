/*
 * Creates dialog windows from templates, runs the modal loop and gives dialog messages their
 * default handling. MakeDialog makes the window, stores a DialogState for it in a map keyed by
 * handle, makes the controls and sends WM_INITDIALOG. From then on DialogWindowProc offers
 * messages to the dialog's own procedure first and passes them to DefDlgProc when that answers
 * FALSE. EndDialog records a result and a flag in the state; RunModalDialog sees the flag, leaves
 * its loop and destroys the window.
 */
#include "win16/user/dialog.h"

#include <map>
#include <vector>

#include "win16/gdi/brush.h"
#include "win16/user/atom_table.h"
#include "win16/user/control_styles.h"
#include "win16/user/dialog_state.h"
#include "win16/user/dialog_template.h"
#include "win16/user/hooks.h"
#include "win16/user/input_state.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/sys_colors.h"
#include "win16/user/window.h"
#include "win16/user/window_class.h"
#include "win16/user/window_position.h"
#include "win16/user/window_record.h"
#include "win16/user/window_styles.h"

namespace win16::user {

BOOL HandleDialogMessage(HWND dialog, MSG* message);

namespace {

// A std::map keeps an entry's address while others come and go, so a DialogState pointer survives
// the opening of another dialog. It ends when its own entry is erased.
std::map<HWND, DialogState>& States() {
    static std::map<HWND, DialogState> states;
    return states;
}

// Messages sent while CreateWindowEx is still running find no state yet and go straight to
// DefDlgProc. The state is not read after the procedure returns, because the procedure may have
// destroyed the dialog.
LRESULT DialogWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogState* state = DialogStateOf(dialog);
    const DLGPROC procedure = state != nullptr ? state->procedure : nullptr;
    if (procedure != nullptr) {
        const BOOL handled = procedure(dialog, message, wParam, lParam);
        if (handled)
            return handled;
    }
    const LRESULT result = DefDlgProc(dialog, message, wParam, lParam);
    if (message == WM_NCDESTROY)
        States().erase(dialog);
    return result;
}

// The lambda runs once, on the first call, and its outcome is kept, so a failed registration is
// not tried again.
bool EnsureDialogClass() {
    static const bool registered = [] {
        WNDCLASS dialog_class{};
        dialog_class.lpfnWndProc = DialogWindowProc;
        dialog_class.cbWndExtra = 30;
        dialog_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        dialog_class.lpszClassName = kDialogClassName;
        SetDialogMessageHandler(HandleDialogMessage);
        return RegisterClass(&dialog_class) != 0;
    }();
    return registered;
}

// Maps edges, not sizes, to pixels. With base units of 8 x 16, (10, 20, 40, 14) becomes the edges
// 10, 20, 50, 34 and then 20, 40, 100, 68: a rectangle 80 wide and 28 high.
RECT DialogRect(int x, int y, int cx, int cy) {
    RECT rect{x, y, x + cx, y + cy};
    MapDialogRect(0, &rect);
    return rect;
}

bool MakeControls(HWND dialog, HINSTANCE instance, const DialogResource& resource) {
    for (const DialogItemResource& item : resource.items) {
        const RECT rect = DialogRect(item.x, item.y, item.cx, item.cy);
        const HWND control =
            CreateWindowEx(item.ex_style | WS_EX_NOPARENTNOTIFY, item.class_name.c_str(),
                           item.text.c_str(), item.style | WS_CHILD, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, dialog,
                           static_cast<HMENU>(static_cast<WORD>(item.id)), instance, nullptr);
        if (control == 0)
            return false;
        // The button type is a value under BS_TYPEMASK, not a single flag, so it is masked out and
        // compared. If several items qualify, the last one becomes the default.
        const bool default_button =
            item.kind == DialogClass::Button && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        if (default_button)
            DialogStateOf(dialog)->default_id = item.id;
    }
    return true;
}

HWND MakeDialog(HINSTANCE instance, LPCSTR template_name, HWND owner, FARPROC procedure,
                LPARAM init) {
    if (!IS_INTRESOURCE(template_name) || !EnsureDialogClass())
        return 0;
    // A template is found by number only; the number travels in the pointer's value.
    const auto id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(template_name));
    const DialogResource* resource = FindDialogTemplate(instance, id);
    if (resource == nullptr || (owner != 0 && !IsWindow(owner)))
        return 0;
    RECT rect = DialogRect(resource->x, resource->y, resource->cx, resource->cy);
    // A dialog's place is counted from its owner's client area.
    POINT origin{rect.left, rect.top};
    if (owner != 0)
        ClientToScreen(owner, &origin);
    // WS_VISIBLE is held back so that the dialog appears only after its controls exist and
    // WM_INITDIALOG has run. WS_CHILD is dropped because the origin is in screen coordinates and
    // owner is an owner, not a parent.
    const DWORD style = resource->style & ~(WS_VISIBLE | WS_CHILD);
    const HWND dialog =
        CreateWindowEx(0, kDialogClassName, resource->caption.c_str(), style, origin.x, origin.y,
                       rect.right - rect.left, rect.bottom - rect.top, owner, 0, instance, nullptr);
    if (dialog == 0)
        return 0;
    // The procedure hears from the controls as they are made (WM_MEASUREITEM).
    States()[dialog] = DialogState{.procedure = reinterpret_cast<DLGPROC>(procedure)};
    if (!MakeControls(dialog, instance, *resource)) {
        DestroyWindow(dialog);
        return 0;
    }
    const HWND first = FirstTabItem(dialog);
    // TRUE from WM_INITDIALOG asks for the focus to go to the first tab item; FALSE means the
    // procedure has dealt with the focus. The procedure may also have destroyed the control or the
    // dialog, hence the IsWindow checks.
    if (SendMessage(dialog, WM_INITDIALOG, first, init) != 0 && IsWindow(first))
        FocusDialogItem(dialog, first);
    if (!IsWindow(dialog))
        return 0;
    // A dialog ended during WM_INITDIALOG is never shown, but its handle is still returned so that
    // RunModalDialog can fetch the result.
    if ((resource->style & WS_VISIBLE) != 0 && !DialogStateOf(dialog)->ended)
        ShowWindow(dialog, SW_SHOW);
    return dialog;
}

}  // namespace

DialogState* DialogStateOf(HWND dialog) {
    const auto found = States().find(dialog);
    return found != States().end() && IsWindow(dialog) ? &found->second : nullptr;
}

bool IsDialogWindow(HWND window) {
    const WindowRecord* record = LookupWindow(window);
    return record != nullptr && record->class_atom != 0 &&
           record->class_atom == FindNameAtom(kDialogClassName);
}

}  // namespace win16::user

using win16::user::DialogStateOf;

// The result stays -1 when the dialog cannot be made, and also when its window is destroyed during
// the loop without its state being left to read.
int win16::user::RunModalDialog(HINSTANCE instance, LPCSTR template_name, HWND owner,
                                FARPROC procedure, LPARAM init, int filter_code) {
    const bool owner_was_enabled = owner != 0 && IsWindowEnabled(owner);
    // The owner takes no input while its dialog runs.
    if (owner_was_enabled)
        EnableWindow(owner, FALSE);
    const HWND dialog = win16::user::MakeDialog(instance, template_name, owner, procedure, init);
    int result = -1;
    if (dialog != 0) {
        if (!IsWindowVisible(dialog) && !DialogStateOf(dialog)->ended)
            ShowWindow(dialog, SW_SHOW);
        MSG message;
        // The state is looked up afresh each time round, since a dispatched message may have
        // destroyed the dialog.
        while (DialogStateOf(dialog) != nullptr && !DialogStateOf(dialog)->ended) {
            if (!GetMessage(&message, 0, 0, 0)) {
                // The program's own loop must see the quit too.
                PostQuitMessage(static_cast<int>(message.wParam));
                break;
            }
            if (CallMsgFilter(&message, filter_code))
                continue;
            if (!IsDialogMessage(dialog, &message)) {
                TranslateMessage(&message);
                DispatchMessage(&message);
            }
        }
        if (const win16::user::DialogState* state = DialogStateOf(dialog))
            result = state->result;
    }
    // The owner is enabled before the dialog is destroyed, so that it can take the activation
    // back. One that was already disabled beforehand is left disabled.
    if (owner_was_enabled && IsWindow(owner)) {
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    return result;
}

int DialogBoxParam(HINSTANCE instance, LPCSTR template_name, HWND owner, FARPROC procedure,
                   LPARAM init) {
    return win16::user::RunModalDialog(instance, template_name, owner, procedure, init,
                                       MSGF_DIALOGBOX);
}

int DialogBox(HINSTANCE instance, LPCSTR template_name, HWND owner, FARPROC procedure) {
    return DialogBoxParam(instance, template_name, owner, procedure, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR template_name, HWND owner, FARPROC procedure,
                       LPARAM init) {
    return win16::user::MakeDialog(instance, template_name, owner, procedure, init);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR template_name, HWND owner, FARPROC procedure) {
    return CreateDialogParam(instance, template_name, owner, procedure, 0);
}

// The window is only hidden here, so a dialog procedure can call this in the middle of a message
// and still return through a living window.
BOOL EndDialog(HWND dialog, int result) {
    win16::user::DialogState* state = DialogStateOf(dialog);
    if (state == nullptr)
        return FALSE;
    state->result = result;
    state->ended = true;
    ShowWindow(dialog, SW_HIDE);
    // Wakes the modal loop, which looks at the flag after each message.
    PostMessage(dialog, WM_NULL, 0, 0);
    return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    win16::user::DialogState* state = DialogStateOf(dialog);
    if (state == nullptr)
        return DefWindowProc(dialog, message, wParam, lParam);
    switch (message) {
        case WM_CLOSE: {
            // Close is ｷｬﾝｾﾙ, unless that button is there and disabled.
            const HWND cancel = GetDlgItem(dialog, IDCANCEL);
            // Posted, not sent, so the procedure gets the same WM_COMMAND as from a click, once
            // the current message is done.
            if (cancel == 0 || IsWindowEnabled(cancel))
                PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(cancel, BN_CLICKED));
            return 0;
        }
        case WM_ACTIVATE:
            if (wParam == WA_INACTIVE) {
                // Only a direct child of the dialog is remembered, to get the focus back at the
                // next activation.
                const HWND focus = GetFocus();
                if (focus != 0 && GetParent(focus) == dialog)
                    state->saved_focus = focus;
                return 0;
            }
            [[fallthrough]];
        case WM_SETFOCUS: {
            // The remembered control may have been destroyed, moved to another parent or disabled
            // since; the first tab item then stands in.
            HWND target = state->saved_focus;
            if (!IsWindow(target) || GetParent(target) != dialog || !IsWindowEnabled(target))
                target = win16::user::FirstTabItem(dialog);
            if (target != 0 && GetFocus() != target)
                SetFocus(target);
            return 0;
        }
        case DM_GETDEFID:
            return state->default_id != 0
                       ? MAKELONG(static_cast<WORD>(state->default_id), DC_HASDEFID)
                       : 0;
        case DM_SETDEFID: {
            const int old_id = state->default_id;
            // The new id is stored before the buttons are restyled. Each button is asked for its
            // kind first, so that BM_SETSTYLE reaches only push buttons whose look has to change;
            // setting the same id again does not strip the button.
            state->default_id = static_cast<int>(wParam);
            const HWND old_button = GetDlgItem(dialog, old_id);
            if (old_id != state->default_id && old_button != 0 &&
                (SendMessage(old_button, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
                SendMessage(old_button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            const HWND new_button = GetDlgItem(dialog, state->default_id);
            if (new_button != 0 &&
                (SendMessage(new_button, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
                SendMessage(new_button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
            return TRUE;
        }
        case WM_NEXTDLGCTL: {
            HWND target = 0;
            // With a nonzero low word in lParam, wParam is the control's handle. Otherwise wParam
            // is a direction: 0 for the next tab item, anything else for the previous one.
            if (LOWORD(static_cast<DWORD>(lParam)) != 0)
                target = static_cast<HWND>(wParam);
            else
                target = GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
            if (IsWindow(target))
                win16::user::FocusDialogItem(dialog, target);
            return 0;
        }
        case WM_NCDESTROY:
            return DefWindowProc(dialog, message, wParam, lParam);
        default:
            return DefWindowProc(dialog, message, wParam, lParam);
    }
}
