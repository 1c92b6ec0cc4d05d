/*
 * Reaches a dialog's controls by id instead of by handle. GetDlgItem turns the id into a window,
 * and the text, number and button helpers send their messages or text through it. An id without a
 * control is no error: the helpers then do nothing or give 0 or FALSE.
 */
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "win16/user/control_styles.h"
#include "win16/user/dialog.h"
#include "win16/user/message_queue.h"
#include "win16/user/window.h"
#include "win16/user/window_record.h"
#include "win16/user/window_styles.h"

HWND GetDlgItem(HWND dialog, int id) {
    if (!IsWindow(dialog))
        return 0;
    // A child window keeps its control id in the menu field as 16 bits, so id is cut to match: -1
    // finds 65535. Only direct children count, and the first match wins.
    const WORD wanted = static_cast<WORD>(id);
    for (const HWND window : win16::user::WindowList()) {
        const win16::user::WindowRecord* record = win16::user::LookupWindow(window);
        if (record->parent == dialog && (record->style & WS_CHILD) != 0 && record->menu == wanted)
            return window;
    }
    return 0;
}

int GetDlgCtrlID(HWND window) {
    const win16::user::WindowRecord* record = win16::user::LookupWindow(window);
    // For a window that is no child the field is not a control id, so 0 is given.
    return record != nullptr && (record->style & WS_CHILD) != 0 ? record->menu : 0;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND item = GetDlgItem(dialog, id);
    return item != 0 ? SendMessage(item, message, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    const HWND item = GetDlgItem(dialog, id);
    return item != 0 ? SetWindowText(item, text) : FALSE;
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
    const HWND item = GetDlgItem(dialog, id);
    if (item == 0) {
        if (buffer != nullptr && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return GetWindowText(item, buffer, size);
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
    // Only the low 16 bits count: 0xFFFF is written as "-1" when signed and "65535" when not.
    char text[16];
    if (is_signed)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<short>(value)));
    else
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(static_cast<WORD>(value)));
    SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed) {
    if (translated != nullptr)
        *translated = FALSE;
    char text[64];
    if (GetDlgItemText(dialog, id, text, sizeof text) == 0)
        return 0;
    const char* start = text;
    while (*start == ' ')
        ++start;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(start, &end, 10);
    while (end != nullptr && *end == ' ')
        ++end;
    // Refuses text without digits, with anything but spaces after the number, or beyond a long: "
    // 42 " passes, "12a" does not.
    if (end == start || *end != '\0' || errno == ERANGE)
        return 0;
    // The value must fit the 16-bit integer the caller asked for.
    const bool fits = is_signed ? value >= SHRT_MIN && value <= SHRT_MAX
                                : value >= 0 && value <= USHRT_MAX && *start != '-';
    if (!fits)
        return 0;
    if (translated != nullptr)
        *translated = TRUE;
    // A negative number comes back as its 16-bit pattern, "-1" as 65535, so translated is what
    // tells a real 0 from a failure.
    return static_cast<UINT>(static_cast<WORD>(value));
}

void CheckDlgButton(HWND dialog, int id, UINT check) {
    SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND dialog, int first, int last, int check) {
    // A check outside first..last leaves the whole range unchecked.
    for (int id = first; id <= last; ++id)
        SendDlgItemMessage(dialog, id, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
}
