// The rows of the file dialog's owner-drawn lists and combos: the text,
// highlighted when selected; directories end in "/" so they read as such.

#include <string>

#include "win16/commdlg/file_dialog_state.h"
#include "win16/gdi/brush.h"
#include "win16/gdi/device_context.h"
#include "win16/gdi/fillrect.h"
#include "win16/gdi/object_calls.h"
#include "win16/gdi/text_drawing.h"
#include "win16/gdi/text_out.h"
#include "win16/user/dialog.h"
#include "win16/user/far_pointer.h"
#include "win16/user/message_queue.h"
#include "win16/user/owner_draw.h"
#include "win16/user/sys_colors.h"

namespace win16::commdlg {
namespace {

// Asks the control for the row's text, with the combo or the list messages according to CtlType.
std::string RowText(const DRAWITEMSTRUCT& draw) {
    const bool combo = draw.CtlType == ODT_COMBOBOX;
    const auto row = static_cast<WPARAM>(draw.itemID);
    const LRESULT length =
        SendMessage(draw.hwndItem, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, row, 0);
    // An error comes back negative and makes the row blank.
    if (length < 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const ScopedFarAddress address(text.data());
    SendMessage(draw.hwndItem, combo ? CB_GETLBTEXT : LB_GETTEXT, row, address.value());
    text.resize(static_cast<std::size_t>(length));
    // Only the drawn text gets the slash: "src" shows as "src/", while the list keeps "src" for
    // JoinPath.
    if (draw.CtlID == lst2 && text != "..")
        text += "/";
    return text;
}

}  // namespace

void DrawFileDialogItem(HWND /*dialog*/, LPARAM draw_address) {
    const auto* draw = FarObject<const DRAWITEMSTRUCT>(draw_address);
    if (draw == nullptr)
        return;
    // A change of focus alone needs no repaint: DrawFocusRect inverts, so a second call on the
    // same rectangle removes it.
    if (!(draw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
        if (draw->itemAction & ODA_FOCUS)
            DrawFocusRect(draw->hDC, &draw->rcItem);
        return;
    }
    const bool selected = (draw->itemState & ODS_SELECTED) != 0;
    const HBRUSH brush = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    FillRect(draw->hDC, &draw->rcItem, brush);
    DeleteObject(brush);
    // An itemID of -1 stands for an empty control, which gets its background and focus but no
    // text.
    if (draw->itemID != static_cast<UINT>(-1)) {
        const std::string text = RowText(*draw);
        const COLORREF previous =
            SetTextColor(draw->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const int mode = SetBkMode(draw->hDC, TRANSPARENT);
        const int height = draw->rcItem.bottom - draw->rcItem.top;
        // Centres the text: a row 20 high at top 40 with text 16 high gives y = 42.
        const int y = draw->rcItem.top + (height - win16::gdi::SystemTextHeight()) / 2;
        TextOut(draw->hDC, draw->rcItem.left + 2, y, text.c_str(), static_cast<int>(text.size()));
        // The control's device context goes back with the mode and colour it came with.
        SetBkMode(draw->hDC, mode);
        SetTextColor(draw->hDC, previous);
    }
    // The fill above has covered any earlier focus rectangle, so a whole repaint draws it afresh.
    if ((draw->itemAction & ODA_DRAWENTIRE) && (draw->itemState & ODS_FOCUS))
        DrawFocusRect(draw->hDC, &draw->rcItem);
}

}  // namespace win16::commdlg
