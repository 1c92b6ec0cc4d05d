// The dialog's keys: Tab and Shift+Tab through the WS_TABSTOP controls in
// template order, the arrows within a WS_GROUP group, Enter for the default
// button, Esc for ｷｬﾝｾﾙ and mnemonics ("&x" in a control's text).

#include <cctype>
#include <string>
#include <vector>

#include "win16/kernel/text.h"
#include "win16/user/control_styles.h"
#include "win16/user/dialog.h"
#include "win16/user/dialog_state.h"
#include "win16/user/far_pointer.h"
#include "win16/user/input_state.h"
#include "win16/user/key_state.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/virtual_keys.h"
#include "win16/user/window.h"
#include "win16/user/window_class.h"
#include "win16/user/window_record.h"
#include "win16/user/window_styles.h"

namespace win16::user {
namespace {

// A button's click as the dialog's keys give it; the button's own procedure
// knows what a click does to it.
constexpr UINT kButtonClick = 0x00F5;

// The dialog's controls in template (creation) order.
std::vector<HWND> Controls(HWND dialog) {
    std::vector<HWND> controls;
    for (const HWND window : WindowList()) {
        const WindowRecord* record = LookupWindow(window);
        // The parent alone is not enough, since a window without WS_CHILD can name the dialog as
        // its parent too. Children of a control are left out; ControlHolding maps them to their
        // control.
        if (record->parent == dialog && (record->style & WS_CHILD) != 0)
            controls.push_back(window);
    }
    return controls;
}

DWORD StyleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
}

bool Takes(HWND window) {
    return IsWindowVisible(window) && IsWindowEnabled(window);
}

// With a message, the control gets the key in wParam and the message's far address in lParam, so
// it can answer for that very key. With nullptr both are 0 and the question is a general one. The
// address is held by a local and so lasts until SendMessage has returned.
LRESULT DialogCode(HWND control, MSG* message) {
    const ScopedFarAddress address(message);
    return SendMessage(control, WM_GETDLGCODE, message != nullptr ? message->wParam : 0,
                       message != nullptr ? address.value() : 0);
}

bool IsPushButton(LRESULT code) {
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The control of the dialog that holds window (window itself or a parent).
HWND ControlHolding(HWND dialog, HWND window) {
    // Climbs from a nested window, such as the edit inside a combo box, to the control directly
    // below the dialog. The dialog itself gives 0, and so does a window outside it, because the
    // climb ends at a window without WS_CHILD.
    while (window != 0 && GetParent(window) != dialog) {
        const WindowRecord* record = LookupWindow(window);
        if (record == nullptr || (record->style & WS_CHILD) == 0)
            return 0;
        window = record->parent;
    }
    return window;
}

void PressButton(HWND dialog, HWND button) {
    if (button == 0 || !IsWindowEnabled(button))
        return;
    // The dialog is told directly, without the button's procedure and without moving the focus.
    // The id travels in wParam, the button's handle in the low word of lParam and the notification
    // in the high word.
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(button)),
                MAKELONG(button, BN_CLICKED));
}

void Enter(HWND dialog, HWND focus) {
    const LRESULT code = focus != 0 ? DialogCode(focus, nullptr) : 0;
    // A push button with the focus goes before the default id. If it is disabled, PressButton does
    // nothing and the default is not tried instead.
    if (focus != 0 && IsPushButton(code)) {
        PressButton(dialog, focus);
        return;
    }
    const DWORD defid = static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0));
    const int id = HIWORD(defid) == DC_HASDEFID ? LOWORD(defid) : IDOK;
    const HWND button = GetDlgItem(dialog, id);
    // Just a disabled button stops the command. With no such control, button is 0 and the dialog
    // still gets the id, so a dialog without an OK button can react to Enter.
    if (button != 0 && !IsWindowEnabled(button))
        return;
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELONG(button, BN_CLICKED));
}

void Escape(HWND dialog) {
    const HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel != 0 && !IsWindowEnabled(cancel))
        return;
    SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(cancel, BN_CLICKED));
}

// The character after the "&" of text, upper-cased; 0 for none. "&&" is a
// plain "&"; the text is walked by characters, so a trail byte is never one.
int Mnemonic(const std::string& text) {
    // The first single "&" decides: "A && B&x" skips the pair and gives 'X'. A "&" at the very end
    // marks nothing, and one before a double-byte character gives 0, as a key is compared as a
    // single byte.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (IsDBCSLeadByte(byte)) {
            ++i;
            continue;
        }
        if (byte != '&' || i + 1 >= text.size())
            continue;
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (next == '&') {
            ++i;
            continue;
        }
        return IsDBCSLeadByte(next) ? 0 : std::toupper(next);
    }
    return 0;
}

bool HasPrefix(HWND control) {
    char name[16];
    GetClassName(control, name, sizeof name);
    // Other classes pass here and are sorted out by their DLGC_ codes in MnemonicControl. A static
    // with SS_NOPREFIX shows its "&" as plain text, and an icon's text is no label.
    if (lstrcmpi(name, "STATIC") != 0)
        return true;
    const DWORD style = StyleOf(control);
    return (style & SS_NOPREFIX) == 0 && (style & SS_TYPEMASK) != SS_ICON;
}

// The control whose mnemonic is key, searching after focus and wrapping.
// Only labels and buttons have mnemonics: an edit's or a list's text is
// the user's, not a key.
HWND MnemonicControl(HWND dialog, HWND focus, int key) {
    const std::vector<HWND> controls = Controls(dialog);
    std::size_t start = 0;
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i] == focus)
            start = i + 1;
    // With five controls and the focus at index 3 the order is 4, 0, 1, 2, 3, so the focused
    // control comes last and a letter shared by two labels can lead on to the other. A focus of 0
    // starts at index 0.
    for (std::size_t n = 0; n < controls.size(); ++n) {
        const HWND control = controls[(start + n) % controls.size()];
        if (!Takes(control) || !HasPrefix(control) ||
            (DialogCode(control, nullptr) & (DLGC_BUTTON | DLGC_STATIC)) == 0)
            continue;
        const WindowRecord* record = LookupWindow(control);
        // The key has to be upper-cased by the caller, as Mnemonic's result is. Navigate lets no
        // key below 0x21 through, so a text without a mnemonic, which gives 0, cannot match.
        if (Mnemonic(record->text) == key)
            return control;
    }
    return 0;
}

// A label or a frame hands its mnemonic on to the next tab stop, as Tab
// from it would.
void ActOnMnemonic(HWND dialog, HWND control) {
    const LRESULT code = DialogCode(control, nullptr);
    if (code & DLGC_STATIC) {
        const HWND next = GetNextDlgTabItem(dialog, control, FALSE);
        // Getting the control itself back means that the dialog has no tab stop to go to.
        if (next != control)
            FocusDialogItem(dialog, next);
        return;
    }
    if (IsPushButton(code)) {
        PressButton(dialog, control);
        return;
    }
    FocusDialogItem(dialog, control);
    SendMessage(control, kButtonClick, 0, 0);
}

// True means the message is used up; false leaves it to HandleDialogMessage to translate and
// dispatch. A message for the dialog itself has control 0 and code 0, so no control can claim its
// keys.
bool Navigate(HWND dialog, MSG* message) {
    const HWND focus = GetFocus();
    const HWND control = ControlHolding(dialog, message->hwnd);
    const LRESULT code = control != 0 ? DialogCode(control, message) : 0;
    if (code & DLGC_WANTALLKEYS)
        return false;
    switch (message->message) {
        case WM_KEYDOWN:
            switch (message->wParam) {
                case VK_TAB:
                    if (code & DLGC_WANTTAB)
                        return false;
                    // A control of 0 is fine here: Tab then goes to the first tab stop and
                    // Shift+Tab to the last. GetKeyState is negative while the key is down.
                    FocusDialogItem(dialog,
                                    GetNextDlgTabItem(dialog, control, GetKeyState(VK_SHIFT) < 0));
                    return true;
                case VK_LEFT:
                case VK_UP:
                case VK_RIGHT:
                case VK_DOWN: {
                    if ((code & DLGC_WANTARROWS) || control == 0)
                        return false;
                    const bool back = message->wParam == VK_LEFT || message->wParam == VK_UP;
                    const HWND next = GetNextDlgGroupItem(dialog, control, back);
                    // The arrow is used up even when the group has nowhere else to go.
                    if (next == 0 || next == control)
                        return true;
                    FocusDialogItem(dialog, next);
                    // Arrows choose a radio button as well as moving to it; for other controls
                    // they move just the focus.
                    if (DialogCode(next, nullptr) & DLGC_RADIOBUTTON)
                        SendMessage(next, kButtonClick, 0, 0);
                    return true;
                }
                case VK_RETURN:
                    // When the focus is outside the dialog, 0 makes Enter go straight to the
                    // default id.
                    Enter(dialog, focus != 0 && ControlHolding(dialog, focus) != 0 ? control : 0);
                    return true;
                case VK_ESCAPE:
                    Escape(dialog);
                    return true;
                default:
                    return false;
            }
        case WM_CHAR:
            if (code & DLGC_WANTCHARS)
                return false;
            [[fallthrough]];
        case WM_SYSCHAR: {
            const auto byte = static_cast<unsigned char>(message->wParam);
            // A lead byte is half of a character, and control codes and the space (0x20) are no
            // mnemonics; the first byte accepted is 0x21.
            if (IsDBCSLeadByte(byte) || byte < 0x21)
                return false;
            const HWND target = MnemonicControl(dialog, control, std::toupper(byte));
            if (target == 0)
                return false;
            ActOnMnemonic(dialog, target);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

HWND FirstTabItem(HWND dialog) {
    for (const HWND control : Controls(dialog))
        if ((StyleOf(control) & WS_TABSTOP) && Takes(control))
            return control;
    return 0;
}

void FocusDialogItem(HWND dialog, HWND control) {
    if (control == 0)
        return;
    DialogState* state = DialogStateOf(dialog);
    const LRESULT code = DialogCode(control, nullptr);
    // A push button with the focus is the one Enter presses, and shows it.
    if (state != nullptr) {
        const HWND default_button = GetDlgItem(dialog, state->default_id);
        for (const HWND other : Controls(dialog)) {
            const LRESULT other_code = DialogCode(other, nullptr);
            if (!IsPushButton(other_code))
                continue;
            // While a push button gets the focus it alone is to look like the default; otherwise
            // default_id's button is. With OK as default, moving to Cancel restyles both, and
            // moving on to an edit gives OK its look back, since default_id is not changed here.
            const bool should_be = IsPushButton(code) ? other == control : other == default_button;
            const bool is = (other_code & DLGC_DEFPUSHBUTTON) != 0;
            if (should_be != is)
                SendMessage(other, BM_SETSTYLE, should_be ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        }
    }
    SetFocus(control);
    if (code & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
}

// TRUE means the message has been dealt with, dispatched included, so the caller must not dispatch
// it again. FALSE is for windows outside the dialog.
BOOL HandleDialogMessage(HWND dialog, MSG* message) {
    const bool ours = message->hwnd == dialog || ControlHolding(dialog, message->hwnd) != 0;
    if (!ours)
        return FALSE;
    if (!Navigate(dialog, message)) {
        TranslateMessage(message);
        DispatchMessage(message);
    }
    return TRUE;
}

}  // namespace win16::user

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> controls = win16::user::Controls(dialog);
    if (controls.empty())
        return 0;
    // Starting at the last index makes a control of 0 or an unlisted one step forward to index 0.
    // Backwards from 0 the start is index 0, which steps to the last.
    std::size_t at = controls.size() - 1;
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i] == control)
            at = i;
    if (control == 0 && previous)
        at = 0;
    // Runs up to the full count, so the control itself is tried last. Adding the size before
    // subtracting keeps the unsigned index from wrapping: with four controls, one back from 0 is
    // (0 + 4 - 1) % 4 = 3.
    for (std::size_t n = 1; n <= controls.size(); ++n) {
        const std::size_t i =
            previous ? (at + controls.size() - n) % controls.size() : (at + n) % controls.size();
        const HWND candidate = controls[i];
        if ((win16::user::StyleOf(candidate) & WS_TABSTOP) && win16::user::Takes(candidate))
            return candidate;
    }
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> controls = win16::user::Controls(dialog);
    std::size_t at = controls.size();
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i] == control)
            at = i;
    if (at == controls.size())
        return 0;
    // The group runs from a WS_GROUP control up to the next one.
    std::size_t first = at;
    while (first > 0 && !(win16::user::StyleOf(controls[first]) & WS_GROUP))
        --first;
    // Begins after the control, so that its own WS_GROUP does not end the group. With WS_GROUP at
    // 0, 3 and 6, control 4 has first 3 and end 6; forward the search tries 5 and then 3.
    // WS_TABSTOP plays no part.
    std::size_t end = at + 1;
    while (end < controls.size() && !(win16::user::StyleOf(controls[end]) & WS_GROUP))
        ++end;
    const std::size_t size = end - first;
    for (std::size_t n = 1; n < size; ++n) {
        const std::size_t offset = at - first;
        const std::size_t i = first + (previous ? (offset + size - n) % size : (offset + n) % size);
        if (win16::user::Takes(controls[i]))
            return controls[i];
    }
    return control;
}
