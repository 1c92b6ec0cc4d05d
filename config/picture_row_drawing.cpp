// The picture list's owner-drawn rows.

#include <cstdio>

#include "config/picture_list_dialog.h"
#include "settings/effect_table.h"
#include "win16/gdi/brush.h"
#include "win16/gdi/device_context.h"
#include "win16/gdi/fillrect.h"
#include "win16/gdi/object_calls.h"
#include "win16/gdi/text_drawing.h"
#include "win16/user/sys_colors.h"

int FormatRowText(int index, const PictureEntry& record, char (&text)[RowTextSize]) {
    char name[EffectNameSize];
    // An effect outside 0 to EffectCount - 1 is shown under the name of effect 0; the record keeps
    // its own value.
    const Effect effect = record.effect >= 0 && record.effect < EffectCount ? record.effect : 0;
    LoadEffectName(effect, name, sizeof name);
    const int n = std::snprintf(text, sizeof text, "%03d\t%s\t%s", index + 1, name, record.path);
    // snprintf returns the length the whole text would need, so a cut text reports RowTextSize -
    // 1, which is 274, the characters really there.
    return n < 0 ? 0 : (n < RowTextSize ? n : RowTextSize - 1);
}

void DrawRowText(const DRAWITEMSTRUCT& draw) {
    const int previous_mode = SetBkMode(draw.hDC, TRANSPARENT);
    // The item data is a reference, not a pointer. A row whose record is gone finds nullptr and
    // shows its background only.
    const PictureEntry* record = DialogWorkingList.Find(static_cast<RecordRef>(draw.itemData));
    if (record != nullptr) {
        char text[RowTextSize];
        const int length = FormatRowText(static_cast<int>(draw.itemID), *record, text);
        TabbedTextOut(draw.hDC, draw.rcItem.left, draw.rcItem.top, text, length, 2, RowTabStops, 0);
    }
    SetBkMode(draw.hDC, previous_mode);
}

void DrawPictureRow(const DRAWITEMSTRUCT& draw) {
    if (draw.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        const bool selected = (draw.itemState & ODS_SELECTED) != 0;
        // Menu text, not window text: the rows read as the menus do.
        const COLORREF text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        const COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        const HBRUSH brush = CreateSolidBrush(back);
        FillRect(draw.hDC, &draw.rcItem, brush);
        DeleteObject(brush);
        const COLORREF previous = SetTextColor(draw.hDC, text);
        DrawRowText(draw);
        SetTextColor(draw.hDC, previous);
        // The fill above has wiped any focus rectangle, so a complete redraw of the focused row
        // puts it back.
        if ((draw.itemAction & ODA_DRAWENTIRE) && (draw.itemState & ODS_FOCUS))
            DrawFocusRect(draw.hDC, &draw.rcItem);
    } else if (draw.itemAction & ODA_FOCUS) {
        // DrawFocusRect inverts the pixels, so the same call shows the rectangle when focus
        // arrives and removes it when focus leaves.
        DrawFocusRect(draw.hDC, &draw.rcItem);
    }
}
