#include "win16/user/message_box.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "win16/gdi/text_out.h"
#include "win16/kernel/cp932.h"
#include "win16/user/control_styles.h"
#include "win16/user/dialog.h"
#include "win16/user/dialog_state.h"
#include "win16/user/dialog_template.h"
#include "win16/user/input_state.h"
#include "win16/user/system_metrics.h"
#include "win16/user/window_position.h"
#include "win16/user/window_styles.h"

namespace win16::user {
namespace {

// The module message boxes keep their one template in.
constexpr HINSTANCE kMessageBoxModule = 0xFFF0;
constexpr WORD kTemplateId = 1;
constexpr int kTextId = 0xFFFF;

struct ButtonText {
    int id;
    const char* text;  // UTF-8
};

std::vector<ButtonText> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{IDOK, "OK"}, {IDCANCEL, "ｷｬﾝｾﾙ"}};
        case MB_YESNO:
            return {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}};
        case MB_YESNOCANCEL:
            return {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}, {IDCANCEL, "ｷｬﾝｾﾙ"}};
        default:
            return {{IDOK, "OK"}};
    }
}

std::map<HWND, UINT>& Types() {
    static std::map<HWND, UINT> types;
    return types;
}

BOOL MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            Types()[box] = static_cast<UINT>(lParam);
            return TRUE;
        case WM_COMMAND: {
            const int id = static_cast<int>(wParam);
            const UINT type = Types()[box];
            if (id == IDCANCEL && GetDlgItem(box, IDCANCEL) == 0) {
                // Esc and Close answer OK when OK is the only button.
                if ((type & MB_TYPEMASK) == MB_OK)
                    EndDialog(box, IDOK);
                return TRUE;
            }
            if (GetDlgItem(box, id) != 0)
                EndDialog(box, id);
            return TRUE;
        }
        case WM_DESTROY:
            Types().erase(box);
            return FALSE;
        default:
            return FALSE;
    }
}

// Dialog units the text needs: its widest line and its lines, in the font
// the dialog's controls use.
void MeasureText(const std::string& cp932, int& cx, int& cy) {
    const LONG units = GetDialogBaseUnits();
    const int unit_x = std::max<int>(LOWORD(static_cast<DWORD>(units)), 1);
    const int unit_y = std::max<int>(HIWORD(static_cast<DWORD>(units)), 1);
    int widest = 0;
    int lines = 0;
    std::size_t start = 0;
    while (start <= cp932.size()) {
        const std::size_t end = std::min(cp932.find('\n', start), cp932.size());
        const std::string line = cp932.substr(start, end - start);
        // Our measure is of the layer's own text face; a fifth more leaves
        // room for the widget's.
        widest = std::max(widest, gdi::MeasureTextLine(line, unit_y).width * 6 / 5);
        ++lines;
        start = end + 1;
    }
    cx = (widest * 4 + unit_x - 1) / unit_x;
    cy = lines * 8;
}

}  // namespace
}  // namespace win16::user

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    using namespace win16::user;
    std::string text_utf8;
    std::string caption_utf8;
    if (!win16::Cp932ToUtf8(text != nullptr ? text : "", text_utf8) ||
        !win16::Cp932ToUtf8(caption != nullptr ? caption : "", caption_utf8))
        return 0;
    if (caption == nullptr)
        caption_utf8 = "エラー";
    int text_cx = 0;
    int text_cy = 0;
    MeasureText(text != nullptr ? text : "", text_cx, text_cy);
    const std::vector<ButtonText> buttons = ButtonsOf(type);
    constexpr int kMargin = 8;
    constexpr int kButtonWidth = 40;
    constexpr int kButtonHeight = 14;
    constexpr int kGap = 6;
    const int buttons_cx = static_cast<int>(buttons.size()) * (kButtonWidth + kGap) - kGap;
    const int cx = std::min(std::max(text_cx, buttons_cx) + 2 * kMargin, 400);
    const int cy = kMargin + text_cy + kMargin + kButtonHeight + kMargin;

    const std::size_t default_button =
        std::min<std::size_t>(((type & MB_DEFMASK) >> 8), buttons.size() - 1);
    std::vector<DialogItemTemplate> items;
    items.push_back({DialogClass::Static, nullptr, text_utf8.c_str(), kTextId, kMargin, kMargin,
                     cx - 2 * kMargin, text_cy, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0});
    int x = (cx - buttons_cx) / 2;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const DWORD kind = i == default_button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        const DWORD group = i == 0 ? WS_GROUP : 0;
        items.push_back({DialogClass::Button, nullptr, buttons[i].text, buttons[i].id, x,
                         kMargin + text_cy + kMargin, kButtonWidth, kButtonHeight,
                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind | group, 0});
        x += kButtonWidth + kGap;
    }
    // Centred on the screen; a dialog's place counts from its owner.
    const LONG units = GetDialogBaseUnits();
    const int unit_x = std::max<int>(LOWORD(static_cast<DWORD>(units)), 1);
    const int unit_y = std::max<int>(HIWORD(static_cast<DWORD>(units)), 1);
    POINT origin{0, 0};
    if (owner != 0)
        ClientToScreen(owner, &origin);
    const int left = (GetSystemMetrics(SM_CXSCREEN) - cx * unit_x / 4) / 2 - origin.x;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - cy * unit_y / 8) / 2 - origin.y;
    const DialogTemplate box{kTemplateId,
                             WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                             left * 4 / unit_x,
                             top * 8 / unit_y,
                             cx,
                             cy,
                             caption_utf8.c_str(),
                             nullptr,
                             0,
                             items};
    if (!RegisterDialogTemplates(kMessageBoxModule, std::span(&box, 1)))
        return 0;
    const int result = RunModalDialog(kMessageBoxModule, MAKEINTRESOURCE(kTemplateId), owner,
                                      reinterpret_cast<FARPROC>(MessageBoxProc),
                                      static_cast<LPARAM>(type), MSGF_MESSAGEBOX);
    return result > 0 ? result : 0;
}
