// What the picture list dialog does to its rows: collect them, delete the
// selected ones, give the selected ones another effect.

#include <vector>

#include "config/picture_list_dialog.h"
#include "resources/dialog_ids.h"
#include "win16/user/user.h"

using namespace resources;

namespace {

LRESULT List(HWND dialog, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessage(dialog, IDC_ROWS, message, wParam, lParam);
}

// The selected rows' indices, ascending.
std::vector<short> SelectedRows(HWND dialog) {
    const LRESULT n = List(dialog, LB_GETSELCOUNT);
    // LB_ERR is negative, so a failed query counts as no selection.
    if (n <= 0)
        return {};
    // LB_GETSELITEMS stores 16-bit indices, hence short elements. The list box writes through the
    // far address, so rows must not be resized before the message returns.
    std::vector<short> rows(static_cast<std::size_t>(n));
    const win16::ScopedFarAddress address(rows.data());
    const LRESULT got = List(dialog, LB_GETSELITEMS, rows.size(), address.value());
    // Keeps only the indices really delivered; a failure leaves no rows.
    rows.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return rows;
}

}  // namespace

// Walks the list box from the top, so the order of the rows, not that of the records, decides the
// result.
BOOL CollectRows(HWND dialog, ResultList& result) {
    const LRESULT n = List(dialog, LB_GETCOUNT);
    std::vector<RecordRef> rows;
    for (LRESULT i = 0; i < n; ++i)
        rows.push_back(
            static_cast<RecordRef>(List(dialog, LB_GETITEMDATA, static_cast<WPARAM>(i))));
    return CollectRowsInto(result, DialogWorkingList, rows);
}

void DeleteSelectedRows(HWND dialog) {
    const std::vector<short> rows = SelectedRows(dialog);
    // From the last, so that the indices still to come stay valid.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // The reference is read first because the item data goes with the row. With rows 1 and 3
        // selected, 3 goes first and 1 keeps its index; the other way round, 3 would have become
        // 2.
        const auto ref =
            static_cast<RecordRef>(List(dialog, LB_GETITEMDATA, static_cast<WPARAM>(*row)));
        List(dialog, LB_DELETESTRING, static_cast<WPARAM>(*row));
        DialogWorkingList.Remove(ref);
    }
}

void ApplyEffectToSelection(HWND dialog, Effect effect) {
    const HWND list = GetDlgItem(dialog, IDC_ROWS);
    for (const short row : SelectedRows(dialog)) {
        PictureEntry* record = DialogWorkingList.Find(
            static_cast<RecordRef>(List(dialog, LB_GETITEMDATA, static_cast<WPARAM>(row))));
        if (record != nullptr)
            record->effect = effect;
        // LB_GETITEMRECT answers in the list box's client coordinates, so the list, not the
        // dialog, is invalidated.
        RECT rect{};
        const win16::ScopedFarAddress address(&rect);
        List(dialog, LB_GETITEMRECT, static_cast<WPARAM>(row), address.value());
        InvalidateRect(list, &rect, TRUE);
        UpdateWindow(list);
    }
}
