/*
 * Subclass procedure that lets the user reorder the picture list box with the mouse. A left press
 * notes a possible source row, the first move after it starts the drag and swaps the cursor, and
 * the release moves the row and puts the cursor back. The steps share the globals below, and
 * messages not swallowed here go on to PreviousListProc, which must be set before the first one
 * arrives.
 */
#include "config/drag_list.h"

#include "config/picture_list_dialog.h"
#include "resources/dialog_ids.h"
#include "resources/image_resources.h"
#include "settings/program.h"
#include "win16/user/user.h"

std::int16_t LeftButtonDown = 0;
std::int16_t DragActive = 0;
std::int16_t DragSource = -1;
HCURSOR DragCursor = 0;
HCURSOR SavedClassCursor = 0;

namespace {

// LB_SETSEL takes the row from the low word of lParam, and 0xFFFF, which is -1, there means every
// row.
constexpr LPARAM kAllRows = MAKELONG(0xFFFF, 0);

LRESULT GoOn(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProc(PreviousListProc, list, message, wParam, lParam);
}

void StartDrag(HWND list) {
    DragCursor = LoadCursor(ProgramInstance, MAKEINTRESOURCE(resources::IDC_DRAG_CURSOR));
    // The class cursor is swapped as well, since Windows sets it again on mouse moves and
    // SetCursor alone would not last.
    SavedClassCursor = static_cast<HCURSOR>(SetClassWord(list, GCW_HCURSOR, DragCursor));
    SetCursor(DragCursor);
    // The list box has already handled the press, so its current row replaces the one noted on
    // WM_LBUTTONDOWN.
    DragSource = static_cast<std::int16_t>(SendMessage(list, LB_GETCURSEL, 0, 0));
    DragActive = 1;
}

void Drop(HWND list) {
    // The cursors are put back before any of the early returns below, and the drag cursor is
    // destroyed once neither the class nor the screen uses it.
    SetClassWord(list, GCW_HCURSOR, SavedClassCursor);
    SetCursor(LoadCursor(0, IDC_ARROW));
    DestroyCursor(DragCursor);
    DragCursor = 0;

    const int target = RowUnderCursor(list);
    if (target < 0 || target == DragSource || DragSource < 0)
        return;
    // The item data is the row's record reference, and inserting it again recreates the row. When
    // it cannot be read the list stays as it is, since deleting first would lose the row.
    const LRESULT data = SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(DragSource), 0);
    if (data == 0 || data == LB_ERR)
        return;
    SendMessage(list, LB_SETSEL, FALSE, kAllRows);
    // With rows A B C D, moving row 1 to 3 gives A C D B, and moving row 3 to 1 gives A D B C.
    SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(DragSource), 0);
    // target is the index before the deletion, so the row ends there either way.
    SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(target), data);
    SendMessage(list, LB_SETSEL, TRUE, MAKELONG(static_cast<WORD>(target), 0));
    // Every row's number follows the new order.
    InvalidateRect(list, nullptr, TRUE);
}

// LB_SETSEL sends the dialog no LBN_SELCHANGE, so the delete button and the select-all box are
// brought into line here.
void ClearSelection(HWND list) {
    SendMessage(list, LB_SETSEL, FALSE, kAllRows);
    const HWND dialog = GetParent(list);
    EnableWindow(GetDlgItem(dialog, resources::IDC_DELETE), FALSE);
    CheckDlgButton(dialog, resources::IDC_SELECT_ALL, 0);
}

}  // namespace

// Divides the cursor's client y by the system font's height and adds the top row: height 16, y 40
// and top row 5 give row 7. This matches the screen as long as the rows have that height.
int RowUnderCursor(HWND list) {
    POINT point{};
    GetCursorPos(&point);
    if (WindowFromPoint(point) != list)
        return -1;
    const WORD height = HIWORD(static_cast<DWORD>(GetDialogBaseUnits()));
    ScreenToClient(list, &point);
    // Unsigned, as the row height divides a 16-bit y: a point above the
    // client area gives a row far past the last.
    const unsigned row = static_cast<WORD>(point.y) / (height != 0 ? height : 1) +
                         static_cast<unsigned>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
    const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    if (count <= 0 || row > static_cast<unsigned>(count - 1))
        return -1;
    return static_cast<int>(row);
}

LRESULT SSDRAGLISTSUBPROC(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
            if (wParam != VK_UP && wParam != VK_DOWN && wParam != VK_SPACE)
                return 0;
            break;
        case WM_CHAR:
            return 0;
        case WM_LBUTTONDOWN: {
            LeftButtonDown = 1;
            const int row = RowUnderCursor(list);
            // Just a row not yet selected can be dragged. The state is read before the list box
            // gets the click, which may change the selection.
            DragSource = static_cast<std::int16_t>(
                row >= 0 && SendMessage(list, LB_GETSEL, static_cast<WPARAM>(row), 0) == 0 ? row
                                                                                           : -1);
            break;
        }
        case WM_MOUSEMOVE:
            if (DragActive == 0 && LeftButtonDown == 1 && DragSource >= 0)
                StartDrag(list);
            break;
        case WM_LBUTTONUP:
            LeftButtonDown = 0;
            if (DragActive != 0) {
                Drop(list);
                // Cleared here because Drop can return early; a flag left set would keep StartDrag
                // from running again.
                DragActive = 0;
            }
            break;
        case WM_RBUTTONDOWN:
            ClearSelection(list);
            break;
        default:
            break;
    }
    return GoOn(list, message, wParam, lParam);
}
