// List boxes: single, multiple (LBS_MULTIPLESEL) and extended
// (LBS_EXTENDEDSEL) selection, rows of strings (sorted with LBS_SORT, tabs
// with LBS_USETABSTOPS) or of item data drawn by the owner
// (LBS_OWNERDRAWFIXED), and the LB_ messages. LBN_SELCHANGE comes for the
// user's changes only, as on Windows.

#include <QScrollBar>
#include <algorithm>
#include <cstring>

#include "win16/kernel/text.h"
#include "win16/user/control_styles.h"
#include "win16/user/controls/control_classes.h"
#include "win16/user/controls/control_common.h"
#include "win16/user/controls/list_box_widget.h"
#include "win16/user/dialog.h"
#include "win16/user/far_pointer.h"
#include "win16/user/input_state.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/owner_draw.h"
#include "win16/user/paint.h"
#include "win16/user/window.h"

namespace win16::user::controls {
namespace {

// Windows 3.1 keeps at most this many rows.
constexpr int kMostRows = 0x7FFF;

// Gives nullptr both for a window without a widget and for one whose widget is of another class;
// ListBoxWndProc then hands the message to ControlDefault.
ListBoxWidget* ListOf(HWND window) {
    auto* widget = WidgetOf(window);
    return widget != nullptr ? static_cast<ListBoxWidget*>(dynamic_cast<ListBoxWidget*>(widget))
                             : nullptr;
}

// An index in a 16-bit parameter: 0xFFFF is -1.
int IndexParam(DWORD value) {
    // The cast through short extends the sign. LOWORD alone would give 65535 for -1, and the tests
    // for a negative index further down would miss it.
    return static_cast<short>(LOWORD(value));
}

// True for the extended mode as well as the multiple one, since it asks for anything but single
// selection.
bool MultipleSelection(const ListBoxWidget& list) {
    return list.selectionMode() != QAbstractItemView::SingleSelection;
}

int Count(const ListBoxWidget& list) {
    return list.count();
}

// The row belongs to the caller until Insert hands it to the list. lParam is a far pointer to the
// text when the list keeps strings, otherwise it is the 32-bit item data itself. A string row
// starts without item data, which reads back as 0 until LB_SETITEMDATA stores some.
QListWidgetItem* NewRow(const ListBoxWidget& list, LPARAM lParam) {
    auto* item = new QListWidgetItem();
    if (list.HasStrings()) {
        item->setText(ToQt(FarObject<const char>(lParam)));
    } else {
        item->setData(kItemDataRole, static_cast<uint>(static_cast<DWORD>(lParam)));
    }
    return item;
}

// Walks down to the first row that sorts after the new one, so equal text lands below its equals:
// adding "b" to a, b, c gives 2. This relies on the rows being in order already, which
// LB_INSERTSTRING does not keep.
int SortedPlace(const ListBoxWidget& list, const QListWidgetItem& item) {
    std::string text;
    (void)FromQt(item.text(), text);
    int at = 0;
    for (; at < list.count(); ++at) {
        std::string other;
        (void)FromQt(list.item(at)->text(), other);
        if (lstrcmpi(text.c_str(), other.c_str()) < 0)
            break;
    }
    return at;
}

// A negative index leaves the place to Insert: the sorted place for a sorted list of strings,
// otherwise the end. An index equal to the count appends, and a larger one is refused. Both
// refusals come before NewRow, so no row is allocated that the list would not take over.
LRESULT Insert(ListBoxWidget& list, int index, LPARAM lParam, bool sorted) {
    // With 0x7FFF rows the last index is 0x7FFE, which still fits the signed 16-bit value
    // IndexParam reads.
    if (list.count() >= kMostRows)
        return LB_ERRSPACE;
    if (index > list.count())
        return LB_ERR;
    QListWidgetItem* item = NewRow(list, lParam);
    if (index < 0)
        index = sorted && list.HasStrings() ? SortedPlace(list, *item) : list.count();
    list.insertItem(index, item);
    return index;
}

bool ValidRow(const ListBoxWidget& list, int index) {
    return index >= 0 && index < list.count();
}

// Works for multiple and extended lists; a single-selection list answers LB_ERR and is changed
// through LB_SETCURSEL instead. Index -1 sets or clears the whole list, and succeeds on an empty
// one too.
LRESULT SetSelected(ListBoxWidget& list, bool selected, int index) {
    if (!MultipleSelection(list))
        return LB_ERR;
    if (index == -1) {
        for (int i = 0; i < list.count(); ++i)
            list.item(i)->setSelected(selected);
        return LB_OKAY;
    }
    if (!ValidRow(list, index))
        return LB_ERR;
    list.item(index)->setSelected(selected);
    return LB_OKAY;
}

// Scans by index, so the rows come out in ascending order. LB_GETCURSEL takes the front one and
// LB_GETSELITEMS copies them in this order.
std::vector<int> SelectedRows(const ListBoxWidget& list) {
    std::vector<int> rows;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->isSelected())
            rows.push_back(i);
    return rows;
}

// The index must be valid, as the item is used without a null test; callers check with ValidRow or
// stay below the count.
std::string RowText(const ListBoxWidget& list, int index) {
    std::string text;
    (void)FromQt(list.item(index)->text(), text);
    return text;
}

// The first row from after start (wrapping) whose text begins with prefix,
// without regard to case.
LRESULT FindPrefix(const ListBoxWidget& list, int start, const char* prefix) {
    // This test also keeps the remainder below from dividing by zero on an empty list.
    if (prefix == nullptr || list.count() == 0)
        return LB_ERR;
    const std::size_t length = std::strlen(prefix);
    for (int n = 1; n <= list.count(); ++n) {
        // Any negative start counts as -1, so the search begins at row 0. With 4 rows and start 2
        // the order is 3, 0, 1, 2: the start row itself is tried last, and so is still found when
        // it is the one match.
        const int i = ((start < 0 ? -1 : start) + n) % list.count();
        std::string text = RowText(list, i);
        // Cuts the row's text to the prefix's length in bytes and then compares whole strings. A
        // row shorter than the prefix fails the size test; an empty prefix matches the first row
        // tried.
        text.resize(std::min(text.size(), length));
        if (text.size() == length && lstrcmpi(text.c_str(), prefix) == 0)
            return i;
    }
    return LB_ERR;
}

// The selection is cleared first and separately, so an index outside the list, such as -1, leaves
// nothing selected. Clearing does not move Qt's current row, so the caret stays where it was in
// that case.
void SelectOnly(ListBoxWidget& list, int index) {
    list.clearSelection();
    if (ValidRow(list, index)) {
        list.setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        list.scrollToItem(list.item(index));
    }
}

LRESULT Messages(ListBoxWidget& list, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
    // Holds a row just for the messages that carry one in wParam. LB_SETSEL has its flag there and
    // its row in lParam, while LB_GETSELITEMS and LB_SETTABSTOPS have a count there.
    const int index = IndexParam(static_cast<DWORD>(wParam));
    switch (message) {
        case LB_ADDSTRING:
            return Insert(list, -1, lParam, (style & LBS_SORT) != 0);
        case LB_INSERTSTRING:
            // Index -1 becomes the count, which appends. Passing false for sorted keeps LBS_SORT
            // from having a say in the row's place.
            return Insert(list, index < 0 ? list.count() : index, lParam, false);
        case LB_DELETESTRING:
            if (!ValidRow(list, index))
                return LB_ERR;
            // takeItem gives the item back to the caller, so it has to be deleted here or it would
            // leak. The answer is the number of rows left.
            delete list.takeItem(index);
            return list.count();
        case LB_RESETCONTENT:
            list.clear();
            return 0;
        case LB_SETSEL:
            return SetSelected(list, wParam != 0, IndexParam(static_cast<DWORD>(lParam)));
        case LB_SETCURSEL:
            if (MultipleSelection(list))
                return LB_ERR;
            SelectOnly(list, index);
            // Index -1 clears the selection and still answers LB_ERR, so that value does not mean
            // the list was left unchanged.
            return ValidRow(list, index) ? index : LB_ERR;
        case LB_GETSEL:
            return ValidRow(list, index) ? (list.item(index)->isSelected() ? 1 : 0) : LB_ERR;
        case LB_GETCURSEL: {
            // A multiple-selection list answers with its caret row.
            if (MultipleSelection(list))
                return ValidRow(list, list.currentRow()) ? list.currentRow() : LB_ERR;
            // Reads the selection and not the current row, because the two can differ: after
            // LB_SETCURSEL with -1 Qt may still have a current row although none is selected.
            const std::vector<int> rows = SelectedRows(list);
            return rows.empty() ? LB_ERR : rows.front();
        }
        case LB_GETCOUNT:
            return Count(list);
        case LB_GETTEXT: {
            if (!ValidRow(list, index))
                return LB_ERR;
            // Without strings the row's 32-bit item data is copied to the buffer, and the length
            // given is its 4 bytes.
            if (!list.HasStrings()) {
                auto* data = FarObject<DWORD>(lParam);
                if (data != nullptr)
                    *data = list.item(index)->data(kItemDataRole).toUInt();
                return sizeof(DWORD);
            }
            auto* buffer = FarObject<char>(lParam);
            if (buffer == nullptr)
                return LB_ERR;
            const std::string text = RowText(list, index);
            // Copies the terminating zero too, so the caller's buffer must hold one byte more than
            // LB_GETTEXTLEN reports: "abc" reports 3 and writes 4. The buffer's size is not passed
            // in this message, so nothing here can limit the copy.
            std::memcpy(buffer, text.c_str(), text.size() + 1);
            return static_cast<LRESULT>(text.size());
        }
        case LB_GETTEXTLEN:
            if (!ValidRow(list, index))
                return LB_ERR;
            return list.HasStrings() ? static_cast<LRESULT>(RowText(list, index).size())
                                     : static_cast<LRESULT>(sizeof(DWORD));
        case LB_FINDSTRING:
            return FindPrefix(list, index, FarObject<const char>(lParam));
        case LB_SELECTSTRING: {
            const LRESULT found = FindPrefix(list, index, FarObject<const char>(lParam));
            if (found != LB_ERR && !MultipleSelection(list))
                SelectOnly(list, static_cast<int>(found));
            return found;
        }
        case LB_GETTOPINDEX: {
            // Asks Qt which row lies just inside the top left corner of the viewport. An empty
            // list has none there and answers 0.
            const QModelIndex top = list.indexAt(QPoint(1, 1));
            return top.isValid() ? top.row() : 0;
        }
        case LB_SETTOPINDEX:
            if (!ValidRow(list, index))
                return LB_ERR;
            list.scrollToItem(list.item(index), QAbstractItemView::PositionAtTop);
            return LB_OKAY;
        case LB_GETSELCOUNT:
            return MultipleSelection(list) ? static_cast<LRESULT>(SelectedRows(list).size())
                                           : LB_ERR;
        case LB_GETSELITEMS: {
            if (!MultipleSelection(list))
                return LB_ERR;
            auto* out = FarObject<short>(lParam);
            const std::vector<int> rows = SelectedRows(list);
            // wParam is how many entries the caller's array can take; with 5 rows selected and
            // room for 3, the first 3 are written and 3 is returned.
            const std::size_t n = std::min<std::size_t>(rows.size(), wParam);
            for (std::size_t i = 0; out != nullptr && i < n; ++i)
                out[i] = static_cast<short>(rows[i]);
            return out != nullptr ? static_cast<LRESULT>(n) : LB_ERR;
        }
        case LB_SETTABSTOPS: {
            // In dialog units of a quarter character.
            const int unit = LOWORD(static_cast<DWORD>(GetDialogBaseUnits()));
            std::vector<int> stops;
            const auto* given = FarObject<const short>(lParam);
            // A single value is a spacing to repeat. With a base unit of 8 pixels and a value of
            // 32 the stops are 64, 128, 192 and so on; the bound of 16384 dialog units ends the
            // loop. A value of 0 or less adds no stop, which leaves the list with its default
            // tabs.
            if (wParam == 1 && given != nullptr) {
                for (int at = given[0]; at > 0 && at < 4096 * 4; at += given[0])
                    stops.push_back(at * unit / 4);
            } else {
                // Several values are separate positions, converted one by one. A count of 0 or a
                // null pointer leaves the vector empty, which brings back the default tabs.
                for (WPARAM i = 0; given != nullptr && i < wParam; ++i)
                    stops.push_back(given[i] * unit / 4);
            }
            list.SetTabStops(std::move(stops));
            return TRUE;
        }
        case LB_SETHORIZONTALEXTENT:
            // The cast to WORD keeps the width unsigned, so 0xFFFF means 65535 pixels and not -1.
            list.SetHorizontalExtent(static_cast<int>(static_cast<WORD>(wParam)));
            return 0;
        case LB_GETHORIZONTALEXTENT:
            return list.HorizontalExtent();
        case LB_GETITEMRECT: {
            auto* rect = FarObject<RECT>(lParam);
            if (!ValidRow(list, index) || rect == nullptr)
                return LB_ERR;
            *rect = list.RowRect(index);
            return LB_OKAY;
        }
        case LB_GETITEMDATA:
            // Stored data of 0xFFFFFFFF comes back as -1, the same value as LB_ERR, so a caller
            // cannot tell the two apart by the result.
            return ValidRow(list, index) ? static_cast<LRESULT>(static_cast<LONG>(
                                               list.item(index)->data(kItemDataRole).toUInt()))
                                         : LB_ERR;
        case LB_SETITEMDATA:
            if (!ValidRow(list, index))
                return LB_ERR;
            list.item(index)->setData(kItemDataRole, static_cast<uint>(lParam));
            return LB_OKAY;
        case LB_SETCARETINDEX:
            if (!ValidRow(list, index))
                return LB_ERR;
            // NoUpdate moves the current row without touching the selection, which a plain
            // setCurrentRow would change.
            list.setCurrentRow(index, QItemSelectionModel::NoUpdate);
            return LB_OKAY;
        case LB_GETCARETINDEX:
            return list.currentRow() >= 0 ? list.currentRow() : 0;
        case LB_GETITEMHEIGHT:
            return list.RowHeight();
        case LB_SETITEMHEIGHT:
            // The height applies to the list as a whole; the row in wParam is not looked at.
            list.SetRowHeight(LOWORD(static_cast<DWORD>(lParam)));
            return LB_OKAY;
        default:
            return LB_ERR;
    }
}

// The owner says how high the rows are, once; a parent that does not answer
// leaves the font's height.
void MeasureRows(HWND window, ListBoxWidget& list) {
    // The structure starts with the font's height, so an unanswered message changes nothing. The
    // address object must live until SendMessage returns, as the parent writes its answer through
    // it. Heights of 0 or from 256 up are ignored: 20 is taken, 300 is not.
    MEASUREITEMSTRUCT measure{.CtlType = ODT_LISTBOX,
                              .CtlID = GetWindowWord(window, GWW_ID),
                              .itemID = 0,
                              .itemWidth = 0,
                              .itemHeight = static_cast<UINT>(list.RowHeight()),
                              .itemData = 0};
    const ScopedFarAddress address(&measure);
    SendMessage(GetParent(window), WM_MEASUREITEM, measure.CtlID, address.value());
    if (measure.itemHeight > 0 && measure.itemHeight < 256)
        list.SetRowHeight(static_cast<int>(measure.itemHeight));
}

// The widget is attached last, after an owner-drawn list has asked its parent for the row height.
// The notification handlers capture the window handle by value and are tied to the list as sender,
// so they end with it.
void Create(HWND window, const CREATESTRUCT& create) {
    const auto style = static_cast<DWORD>(create.style);
    auto* list = new ListBoxWidget(window, style);
    if (list->OwnerDrawn())
        MeasureRows(window, *list);
    // Tested once, at creation. The focus notifications in ListBoxWndProc read the window's style
    // again each time, so a later change of LBS_NOTIFY reaches those but not these two
    // connections.
    if (style & LBS_NOTIFY) {
        QObject::connect(list, &QListWidget::itemSelectionChanged, [window] {
            // Only what the user did; the program's own changes stay quiet.
            if (qt::WidgetWindows::Current() != nullptr &&
                qt::WidgetWindows::Current()->Replaying())
                Notify(window, LBN_SELCHANGE);
        });
        QObject::connect(list, &QListWidget::itemDoubleClicked,
                         [window] { Notify(window, LBN_DBLCLK); });
    }
    Attach(window, list);
}

}  // namespace

LRESULT ListBoxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled before the widget is looked up, because this message is what creates it. A result of
    // -1 makes the window's creation fail.
    if (message == WM_CREATE) {
        const auto* create = FarObject<const CREATESTRUCT>(lParam);
        if (create == nullptr)
            return -1;
        Create(window, *create);
        return 0;
    }
    ListBoxWidget* list = ListOf(window);
    if (list == nullptr)
        return ControlDefault(window, message, wParam, lParam);
    // The comparison relies on the LB_ numbers forming one range with these two at its ends. A
    // number within it that has no case in Messages answers LB_ERR and does not reach
    // ControlDefault.
    if (message >= LB_ADDSTRING && message <= LB_GETITEMHEIGHT)
        return Messages(*list, window, message, wParam, lParam);
    switch (message) {
        case WM_GETDLGCODE:
            // Asks the dialog to leave the arrow keys and characters to the list, where they move
            // the caret, instead of using them to go between controls.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS:
            if (GetWindowLong(window, GWL_STYLE) & LBS_NOTIFY)
                Notify(window, LBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            if (GetWindowLong(window, GWL_STYLE) & LBS_NOTIFY)
                Notify(window, LBN_KILLFOCUS);
            return 0;
        case WM_PAINT: {
            // The rows the program invalidated are drawn again at once.
            RECT update;
            // The update rectangle has to be read before ValidateRect, which empties it.
            // Validating before the repaint also means that an area invalidated while an owner
            // draws its rows stays pending and is not wiped out afterwards.
            const BOOL any = GetUpdateRect(window, &update, FALSE);
            ValidateRect(window, nullptr);
            if (any)
                list->RepaintRows(&update);
            return 0;
        }
        case WM_ERASEBKGND:
            // Claims the background as erased, since the delegate covers it when it paints the
            // rows.
            return 1;
        case WM_LBUTTONDOWN:
            // The focus moves before the press is passed on, so LBN_SETFOCUS reaches the parent
            // ahead of any selection change the press causes.
            if (GetFocus() != window)
                SetFocus(window);
            return ControlDefault(window, message, wParam, lParam);
        case WM_MOUSEMOVE:
            // A drag over a multiple-selection list selects nothing more, as
            // on Windows; the rows keep what the press gave them.
            if (MultipleSelection(*list))
                return 0;
            return ControlDefault(window, message, wParam, lParam);
        default:
            return ControlDefault(window, message, wParam, lParam);
    }
}

}  // namespace win16::user::controls
