/*
 * Builds a message box as a dialog made to measure and runs it modally. MessageBox converts the
 * texts, picks buttons and icon from the type, lets LayOut compute sizes in dialog units, and
 * registers the resulting template before running it. MessageBoxProc gets the type as the creation
 * parameter, sets the icon and ends the dialog with the number of the chosen button.
 */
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
#include "win16/user/icons.h"
#include "win16/user/input_state.h"
#include "win16/user/system_icons.h"
#include "win16/user/system_metrics.h"
#include "win16/user/window_position.h"
#include "win16/user/window_styles.h"

namespace win16::user {
namespace {

// The module message boxes keep their one template in.
constexpr HINSTANCE kMessageBoxModule = 0xFFF0;
constexpr WORD kTemplateId = 1;
constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 0xFFFE;

struct ButtonText {
    int id;
    const char* text;  // UTF-8
};

// A type not listed falls back to a single OK button, so the list is never empty; MessageBox
// counts on that when it subtracts 1 from its size.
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

// MessageBox and MessageBoxProc both ask this function, so the icon control exists exactly when
// the procedure wants to fill it.
LPCSTR IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return IDI_HAND;
        case MB_ICONQUESTION:
            return IDI_QUESTION;
        case MB_ICONEXCLAMATION:
            return IDI_EXCLAMATION;
        case MB_ICONASTERISK:
            return IDI_ASTERISK;
        default:
            return nullptr;
    }
}

// The type of each open box by window, added at WM_INITDIALOG and erased at WM_DESTROY, so boxes
// open at the same time keep their own.
std::map<HWND, UINT>& Types() {
    static std::map<HWND, UINT> types;
    return types;
}

BOOL MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            Types()[box] = static_cast<UINT>(lParam);
            if (const LPCSTR icon = IconOf(static_cast<UINT>(lParam)))
                SendDlgItemMessage(box, kIconId, STM_SETICON, LoadIcon(0, icon), 0);
            return TRUE;
        case WM_COMMAND: {
            const int id = static_cast<int>(wParam);
            const UINT type = Types()[box];
            // With Yes and No alone, Esc and Close do nothing: there is no Cancel control and the
            // type is not MB_OK, so the box stays open.
            if (id == IDCANCEL && GetDlgItem(box, IDCANCEL) == 0) {
                // Esc and Close answer OK when OK is the only button.
                if ((type & MB_TYPEMASK) == MB_OK)
                    EndDialog(box, IDOK);
                return TRUE;
            }
            // A command number without a control in this box is ignored, so the result is a button
            // the user could see.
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

// The widths, in dialog units, of the text's lines in the font the dialog's
// controls use.
std::vector<int> LineWidths(const std::string& cp932) {
    const LONG units = GetDialogBaseUnits();
    // At least 1, because the widths are divided by it below.
    const int unit_x = std::max<int>(LOWORD(static_cast<DWORD>(units)), 1);
    const int unit_y = std::max<int>(HIWORD(static_cast<DWORD>(units)), 1);
    std::vector<int> widths;
    std::size_t start = 0;
    // The comparison includes the end, so empty text still gives one line of width 0 and a final
    // newline gives an empty last line. LayOut needs at least one entry to take the largest.
    while (start <= cp932.size()) {
        const std::size_t end = std::min(cp932.find('\n', start), cp932.size());
        // Our measure is of the layer's own text face with the font's whole
        // line height as its size: a little wider than the widget's text,
        // whose glyphs take less than its line.
        const int pixels = gdi::MeasureTextLine(cp932.substr(start, end - start), unit_y).width;
        // Four horizontal units make one base width, rounded up so that the text is not cut: 51
        // pixels at a base width of 8 are 25.5 units and give 26.
        widths.push_back((pixels * 4 + unit_x - 1) / unit_x);
        start = end + 1;
    }
    return widths;
}

// The lines the text takes when the box wraps it at width.
int WrappedLines(const std::vector<int>& widths, int width) {
    int lines = 0;
    // An empty line still takes one line. At width 384, a line of 500 units takes (500 + 383) /
    // 384 = 2.
    for (const int line : widths)
        lines += std::max(1, (line + width - 1) / std::max(width, 1));
    return lines;
}

// The box's parts in dialog units: the icon at the left, the text beside it
// (centred on the icon when shorter), the buttons centred below both.
struct Layout {
    int icon_cx = 0, icon_cy = 0;
    int cx = 0, cy = 0;
    int text_x = 0, text_y = 0, text_cx = 0, text_cy = 0;
    int buttons_x = 0, buttons_y = 0;
};

constexpr int kMargin = 8;
constexpr int kButtonWidth = 40;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 6;
constexpr int kWidest = 400;

Layout LayOut(const std::string& cp932, bool icon, std::size_t button_count) {
    Layout layout;
    if (icon) {
        // The icon static takes the icon's size in pixels; its place is
        // kept for that size in this font's units.
        const LONG units = GetDialogBaseUnits();
        const int unit_x = std::max<int>(LOWORD(static_cast<DWORD>(units)), 1);
        const int unit_y = std::max<int>(HIWORD(static_cast<DWORD>(units)), 1);
        layout.icon_cx = (GetSystemMetrics(SM_CXICON) * 4 + unit_x - 1) / unit_x;
        // Vertical units are eighths of the base height, where horizontal ones are quarters of the
        // base width.
        layout.icon_cy = (GetSystemMetrics(SM_CYICON) * 8 + unit_y - 1) / unit_y;
    }
    const std::vector<int> widths = LineWidths(cp932);
    // There is one gap fewer than there are buttons: three take 3 * 46 - 6 = 132 units.
    const int buttons_cx =
        static_cast<int>(button_count) * (kButtonWidth + kButtonGap) - kButtonGap;
    layout.text_x = icon ? kMargin + layout.icon_cx + kMargin : kMargin;
    // The longest line sets the width up to what kWidest leaves beside the icon and margins, which
    // is 384 without an icon. Longer lines wrap and add to the height.
    layout.text_cx = std::min(*std::max_element(widths.begin(), widths.end()),
                              kWidest - layout.text_x - kMargin);
    layout.text_cx = std::max(layout.text_cx, 1);
    layout.text_cy = WrappedLines(widths, layout.text_cx) * 8;
    const int content_cy = std::max(layout.text_cy, layout.icon_cy);
    // Text 8 units high beside an icon of 32 starts at 8 + (32 - 8) / 2 = 20.
    layout.text_y = kMargin + (content_cy - layout.text_cy) / 2;
    // The buttons can need more room than the text: for text 20 wide without an icon, two buttons
    // make the box 86 + 16 = 102 wide instead of 36.
    layout.cx = std::max(layout.text_x + layout.text_cx + kMargin, buttons_cx + 2 * kMargin);
    layout.buttons_x = (layout.cx - buttons_cx) / 2;
    layout.buttons_y = kMargin + content_cy + kMargin;
    layout.cy = layout.buttons_y + kButtonHeight + kMargin;
    return layout;
}

}  // namespace
}  // namespace win16::user

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    using namespace win16::user;
    // The items and the template point into these two strings, so both must stay alive and
    // unchanged from there until the dialog has ended.
    std::string text_utf8;
    std::string caption_utf8;
    if (!win16::Cp932ToUtf8(text != nullptr ? text : "", text_utf8) ||
        !win16::Cp932ToUtf8(caption != nullptr ? caption : "", caption_utf8))
        return 0;
    // Only a missing caption gets the default title; an empty one stays empty.
    if (caption == nullptr)
        caption_utf8 = "エラー";
    const std::vector<ButtonText> buttons = ButtonsOf(type);
    const bool icon = IconOf(type) != nullptr;
    // The layout takes the CP932 text, which is what LineWidths measures, not the UTF-8 copy.
    const Layout layout = LayOut(text != nullptr ? text : "", icon, buttons.size());
    const int cx = layout.cx;
    const int cy = layout.cy;

    // The mask's bits shifted down give the button's index from 0. An index past the last button
    // falls back to the last: asking for the second of one gives 0.
    const std::size_t default_button =
        std::min<std::size_t>(((type & MB_DEFMASK) >> 8), buttons.size() - 1);
    std::vector<DialogItemTemplate> items;
    if (icon)
        items.push_back({DialogClass::Static, nullptr, "", kIconId, kMargin, kMargin,
                         layout.icon_cx, layout.icon_cy, WS_CHILD | WS_VISIBLE | SS_ICON, 0});
    // SS_NOPREFIX shows an & in the message as it is, while in the button texts it marks the
    // access key.
    items.push_back({DialogClass::Static, nullptr, text_utf8.c_str(), kTextId, layout.text_x,
                     layout.text_y, layout.text_cx, layout.text_cy,
                     WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0});
    int x = layout.buttons_x;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const DWORD kind = i == default_button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        // Only the first button starts a group, so the arrow keys move among all of them.
        const DWORD group = i == 0 ? WS_GROUP : 0;
        items.push_back({DialogClass::Button, nullptr, buttons[i].text, buttons[i].id, x,
                         layout.buttons_y, kButtonWidth, kButtonHeight,
                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind | group, 0});
        x += kButtonWidth + kButtonGap;
    }
    // Centred on the screen; a dialog's place counts from its owner.
    const LONG units = GetDialogBaseUnits();
    const int unit_x = std::max<int>(LOWORD(static_cast<DWORD>(units)), 1);
    const int unit_y = std::max<int>(HIWORD(static_cast<DWORD>(units)), 1);
    POINT origin{0, 0};
    if (owner != 0)
        ClientToScreen(owner, &origin);
    // Worked out in pixels, then turned back into units for the template. On a screen 640 wide
    // with base width 8, a box of 200 units is 400 pixels and starts at 120; an owner's client
    // area at 100 leaves 20, which is 10 units.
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
    // Registered anew for each box under the same number, as size, texts and buttons differ.
    if (!RegisterDialogTemplates(kMessageBoxModule, std::span(&box, 1)))
        return 0;
    const int result = RunModalDialog(kMessageBoxModule, MAKEINTRESOURCE(kTemplateId), owner,
                                      reinterpret_cast<FARPROC>(MessageBoxProc),
                                      static_cast<LPARAM>(type), MSGF_MESSAGEBOX);
    // A result of 0 or less becomes 0, the same answer as for text that cannot be converted.
    return result > 0 ? result : 0;
}
