/*
 * Tests list boxes of four kinds in one dialog, with Win16 messages on one side and a QListWidget
 * on the other. Input goes to the widget or its viewport through Qt, is pumped, and shows up as
 * selection, caret and notifications; messages sent by the program are answered directly. The
 * fixture opens the dialog before each test, and its helpers address kList unless another id is
 * given. Two tests put a subclass procedure in front of the list and share globals for the old
 * procedure and the messages seen.
 */
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>

#include "tests/win16/user/controls/dialog_fixture.h"
#include "win16/gdi/brush.h"
#include "win16/gdi/fillrect.h"
#include "win16/gdi/object_calls.h"
#include "win16/gdi/text_drawing.h"
#include "win16/user/qt/widget_windows.h"

namespace win16::user::controls::testing {
namespace {

constexpr WORD kListDialog = 30;
constexpr int kList = 151;
constexpr int kOwnerList = 152;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL;

// One list for each behaviour: multiple selection, owner-drawn without strings, sorted with single
// selection (153), and extended selection (154). kList comes first and so has the focus when the
// dialog opens.
constexpr DialogItemTemplate kListItems[] = {
    {DialogClass::ListBox, nullptr, "", kList, 5, 5, 90, 60,
     kChild | LBS_NOTIFY | LBS_MULTIPLESEL | LBS_USETABSTOPS, 0},
    {DialogClass::ListBox, nullptr, "", kOwnerList, 100, 5, 90, 60,
     kChild | LBS_NOTIFY | LBS_MULTIPLESEL | LBS_OWNERDRAWFIXED | LBS_DISABLENOSCROLL | WS_HSCROLL,
     0},
    {DialogClass::ListBox, nullptr, "", 153, 5, 70, 90, 40, kChild | LBS_NOTIFY | LBS_SORT, 0},
    {DialogClass::ListBox, nullptr, "", 154, 100, 70, 90, 40, kChild | LBS_NOTIFY | LBS_EXTENDEDSEL,
     0},
};
constexpr DialogTemplate kListTemplates[] = {
    {kListDialog, WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 200, 115, "", nullptr, 0, kListItems},
};

class ListBoxTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        dialog_ = Open(kListTemplates, kListDialog);
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // dialog being there.
        ASSERT_NE(dialog_, 0);
        list_ = GetDlgItem(dialog_, kList);
    }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, int id = kList) {
        return SendDlgItemMessage(dialog_, id, message, wParam, lParam);
    }
    LRESULT AddString(const char* text, int id = kList) {
        // A named local keeps the far address valid until the message has been answered.
        const ScopedFarAddress address(text);
        return Send(LB_ADDSTRING, 0, address.value(), id);
    }
    // A click in the middle of row, through Qt.
    void ClickRow(int row, int id = kList, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // visualItemRect is in viewport coordinates, which is why the click goes to the viewport
        // and not to the list. The row must exist, as item() gives null past the end.
        auto* list = qobject_cast<QListWidget*>(Widget(dialog_, id));
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
        Pump(dialog_);
    }
    std::vector<short> SelectedItems(int id = kList) {
        // Win16 writes 16-bit row numbers, hence short, and the array has room for 64 of them.
        // LB_ERR is negative and turns into an empty result, so an error and an empty selection
        // look alike here.
        std::vector<short> rows(64);
        const ScopedFarAddress address(rows.data());
        const LRESULT n = Send(LB_GETSELITEMS, rows.size(), address.value(), id);
        rows.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
        return rows;
    }

    HWND dialog_ = 0;
    HWND list_ = 0;
};

TEST_F(ListBoxTest, ClicksToggleRowsAndTellTheDialogButTheProgramsChangesDoNot) {
    for (const char* text : {"one", "two", "three", "four"})
        AddString(text);
    Commands().clear();
    ClickRow(1);
    ClickRow(3);
    EXPECT_EQ(SelectedItems(), (std::vector<short>{1, 3}));
    // The list had the focus already, as the dialog's first tab stop.
    EXPECT_EQ(CodesOf(kList), (std::vector<WORD>{LBN_SELCHANGE, LBN_SELCHANGE}));
    EXPECT_EQ(Send(LB_GETCURSEL), 3) << "a multiple-selection list answers with its caret";
    ClickRow(1);
    EXPECT_EQ(SelectedItems(), std::vector<short>{3}) << "a second click deselects";

    Commands().clear();
    // Row -1 stands for all rows. The cast to WORD keeps it to the low word, 0xFFFF, with the high
    // word zero.
    EXPECT_EQ(Send(LB_SETSEL, TRUE, MAKELONG(static_cast<WORD>(-1), 0)), LB_OKAY);
    EXPECT_EQ(Send(LB_GETSELCOUNT), 4);
    Send(LB_SETSEL, FALSE, MAKELONG(static_cast<WORD>(-1), 0));
    EXPECT_EQ(Send(LB_GETSELCOUNT), 0);
    // Both changes came from messages, and a program is not notified of what it did itself.
    EXPECT_TRUE(CodesOf(kList).empty());
}

TEST_F(ListBoxTest, AnExtendedListSelectsRangesWithShiftAndSingleRowsWithControl) {
    for (const char* text : {"a", "b", "c", "d", "e"})
        AddString(text, 154);
    ClickRow(1, 154);
    // The plain click on row 1 is the anchor, so Shift at row 3 takes 1 to 3. Control then flips
    // row 2 alone and leaves its neighbours.
    ClickRow(3, 154, Qt::ShiftModifier);
    EXPECT_EQ(SelectedItems(154), (std::vector<short>{1, 2, 3}));
    ClickRow(2, 154, Qt::ControlModifier);
    EXPECT_EQ(SelectedItems(154), (std::vector<short>{1, 3}));
    ClickRow(4, 154);
    EXPECT_EQ(SelectedItems(154), std::vector<short>{4}) << "a plain click selects only it";
}

TEST_F(ListBoxTest, TheDialogMayEndOnASelectionChange) {
    AddString("one");
    Extra() = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COMMAND && wParam == kList &&
            HIWORD(static_cast<DWORD>(lParam)) == LBN_SELCHANGE) {
            // Destroys the dialog from inside the list's own notification, so the widget's press
            // handler returns after its window has gone.
            DestroyWindow(window);
            return true;
        }
        return false;
    };
    // The list is in its own press when the dialog goes.
    ClickRow(0);
    EXPECT_FALSE(IsWindow(dialog_));
    // One more turn of the queue without a dialog, so that work left over from the destroyed
    // widgets runs inside this test.
    Pump(0);
}

TEST_F(ListBoxTest, RowsAreAddedInsertedAndDeletedWithTheirData) {
    EXPECT_EQ(AddString("b"), 0);
    EXPECT_EQ(AddString("d"), 1);
    {
        const ScopedFarAddress address("a");
        EXPECT_EQ(Send(LB_INSERTSTRING, 0, address.value()), 0);
    }
    EXPECT_EQ(Send(LB_GETCOUNT), 3);
    // The rows are now a, b, d and the data goes to d. Deleting row 0 answers with the two rows
    // left, and d with its data is then row 1.
    EXPECT_EQ(Send(LB_SETITEMDATA, 2, 0x12345678), LB_OKAY);
    EXPECT_EQ(Send(LB_GETITEMDATA, 2), 0x12345678);
    char text[8];
    {
        const ScopedFarAddress address(text);
        EXPECT_EQ(Send(LB_GETTEXT, 1, address.value()), 1);
    }
    EXPECT_STREQ(text, "b");
    EXPECT_EQ(Send(LB_GETTEXTLEN, 1), 1);
    EXPECT_EQ(Send(LB_DELETESTRING, 0), 2);
    EXPECT_EQ(Send(LB_GETITEMDATA, 1), 0x12345678) << "the data moves with its row";
    struct Bad {
        UINT message;
        WPARAM index;
    };
    // Two rows are left, so index 2 is the first one past the end, and -1 as an index is refused
    // as well.
    for (const Bad bad : {Bad{LB_DELETESTRING, 2}, Bad{LB_GETITEMDATA, 5}, Bad{LB_GETSEL, 9},
                          Bad{LB_GETTEXTLEN, static_cast<WPARAM>(-1)}})
        EXPECT_EQ(Send(bad.message, bad.index), LB_ERR) << bad.message;
    {
        const ScopedFarAddress address("D");
        // -1 starts the search before the first row, so row 0 is looked at too.
        EXPECT_EQ(Send(LB_FINDSTRING, static_cast<WPARAM>(-1), address.value()), 1)
            << "found without regard to case";
    }

    // A sorted list puts each row in its place.
    for (const char* name : {"pear", "apple", "fig"})
        AddString(name, 153);
    char first[8];
    const ScopedFarAddress address(first);
    SendDlgItemMessage(dialog_, 153, LB_GETTEXT, 0, address.value());
    EXPECT_STREQ(first, "apple");
    EXPECT_EQ(SendDlgItemMessage(dialog_, 153, LB_SETSEL, TRUE, 0), LB_ERR)
        << "LB_SETSEL is for multiple selection";
    // Sorted, the rows are apple, fig, pear, so 2 is the last valid index.
    EXPECT_EQ(SendDlgItemMessage(dialog_, 153, LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendDlgItemMessage(dialog_, 153, LB_GETCURSEL, 0, 0), 2);
}

TEST_F(ListBoxTest, RowsAreAsHighAsTheFontAndTheirRectanglesSaySo) {
    for (int i = 0; i < 3; ++i)
        AddString("row");
    // The high word of the base units is the font's height. At 16 pixels row 2 spans 32 to 48.
    const int height = HIWORD(static_cast<DWORD>(GetDialogBaseUnits()));
    RECT rect{};
    {
        const ScopedFarAddress address(&rect);
        EXPECT_EQ(Send(LB_GETITEMRECT, 2, address.value()), LB_OKAY);
    }
    EXPECT_EQ(rect.top, 2 * height);
    EXPECT_EQ(rect.bottom - rect.top, height);
    EXPECT_EQ(Send(LB_GETTOPINDEX), 0);
    Send(LB_SETHORIZONTALEXTENT, 300, 0, kOwnerList);
    EXPECT_EQ(Send(LB_GETHORIZONTALEXTENT, 0, 0, kOwnerList), 300);
}

TEST_F(ListBoxTest, TheClientAreaLiesInsideTheBorderOnEverySide) {
    RECT window{};
    RECT client{};
    ASSERT_TRUE(GetWindowRect(list_, &window));
    ASSERT_TRUE(GetClientRect(list_, &client));
    POINT origin{0, 0};
    ClientToScreen(list_, &origin);
    const POINT near{origin.x - window.left, origin.y - window.top};
    EXPECT_GT(near.x, 0) << "the border";
    // client.right is a width, since a client area starts at 0, so it is moved to the screen
    // before comparing. With a window from 10 to 110, the client area at 11 and 98 wide, both
    // borders are 1.
    EXPECT_EQ(window.right - (origin.x + client.right), near.x);
    EXPECT_EQ(window.bottom - (origin.y + client.bottom), near.y);
}

// Row i is filled with a colour of its own, selected rows with the
// highlight, and a tabbed text drawn over it.
BOOL DrawRows(HWND, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_DRAWITEM)
        return FALSE;
    const auto* draw = FarObject<DRAWITEMSTRUCT>(lParam);
    // The item data is used as the red part, so the value 100 paints RGB(100, 0, 0) and a pixel
    // tells which row was drawn.
    const COLORREF colour = (draw->itemState & ODS_SELECTED)
                                ? GetSysColor(COLOR_HIGHLIGHT)
                                : RGB(static_cast<BYTE>(draw->itemData), 0, 0);
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(draw->hDC, &draw->rcItem, brush);
    DeleteObject(brush);
    // Otherwise the text would paint its background over the row's colour.
    SetBkMode(draw->hDC, TRANSPARENT);
    const int stops[] = {40, 80};
    // The 3 is the length of the text with its tab, the 2 the number of stops.
    TabbedTextOut(draw->hDC, draw->rcItem.left, draw->rcItem.top, "1\t2", 3, 2, stops, 0);
    return TRUE;
}

TEST_F(ListBoxTest, OwnerDrawnRowsAreDrawnByTheDialogThroughItsContext) {
    std::vector<DRAWITEMSTRUCT> drawn;
    Extra() = [&drawn](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_DRAWITEM)
            drawn.push_back(*FarObject<DRAWITEMSTRUCT>(lParam));
        // TRUE for WM_DRAWITEM ends the handling there; other messages go on to the recording
        // procedure. The struct is copied above because it is the sender's.
        return DrawRows(dialog, message, wParam, lParam) != FALSE;
    };
    // Without strings the row's value is its item data.
    Send(LB_ADDSTRING, 0, 100, kOwnerList);
    Send(LB_ADDSTRING, 0, 200, kOwnerList);
    // Row 1 is selected so that one picture shows both colours: row 0 in its data's red and row 1
    // in the highlight.
    Send(LB_SETSEL, TRUE, 1, kOwnerList);
    Pump(dialog_);
    auto* list = qobject_cast<QListWidget*>(Widget(dialog_, kOwnerList));
    const QImage shot = list->viewport()->grab().toImage();
    const QRect row0 = list->visualItemRect(list->item(0));
    const QRect row1 = list->visualItemRect(list->item(1));
    // Far right of each row, where no text is.
    const QColor first = shot.pixelColor(row0.right() - 2, row0.center().y());
    const QColor second = shot.pixelColor(row1.right() - 2, row1.center().y());
    EXPECT_EQ(first, QColor(100, 0, 0));
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(second, QColor(GetRValue(highlight), GetGValue(highlight), GetBValue(highlight)));
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.front().CtlType, ODT_LISTBOX);
    EXPECT_EQ(drawn.front().CtlID, static_cast<UINT>(kOwnerList));
    EXPECT_EQ(drawn.front().hwndItem, GetDlgItem(dialog_, kOwnerList));

    // The program's invalidation of one row draws it again at once.
    drawn.clear();
    RECT rect{};
    const ScopedFarAddress address(&rect);
    // The rectangle comes back in client coordinates, as InvalidateRect takes them, so it can be
    // passed on unchanged.
    Send(LB_GETITEMRECT, 0, address.value(), kOwnerList);
    InvalidateRect(GetDlgItem(dialog_, kOwnerList), &rect, TRUE);
    // Paints at once, without a pump. Exactly one draw must follow, as row 1 lies outside the
    // invalid rectangle.
    UpdateWindow(GetDlgItem(dialog_, kOwnerList));
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn.front().itemID, 0u);
}

// A subclass that lets only the arrows and the space bar through, as a
// list that limits its keyboard does.
WNDPROC previous_procedure = nullptr;
std::vector<UINT> subclass_saw;

LRESULT LimitKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Noted before the filter, so swallowed messages are in the list too.
    subclass_saw.push_back(message);
    if (message == WM_KEYDOWN && wParam != VK_UP && wParam != VK_DOWN && wParam != VK_SPACE)
        return 0;
    if (message == WM_CHAR)
        return 0;
    return CallWindowProc(previous_procedure, window, message, wParam, lParam);
}

TEST_F(ListBoxTest, ASubclassSeesTheInputFirstAndWhatGoesOnReachesTheWidget) {
    for (int i = 0; i < 5; ++i)
        AddString("row");
    // SetWindowLong returns the procedure it replaces. LimitKeys passes what it lets through to
    // that one, so without it no input would reach the list.
    previous_procedure =
        FarProc<WNDPROC>(SetWindowLong(list_, GWL_WNDPROC, FarProcAddress(&LimitKeys)));
    ASSERT_NE(previous_procedure, nullptr);
    subclass_saw.clear();
    ClickRow(0);
    EXPECT_NE(std::find(subclass_saw.begin(), subclass_saw.end(), WM_LBUTTONDOWN),
              subclass_saw.end());
    EXPECT_EQ(SelectedItems(), std::vector<short>{0}) << "the click went on to the list";
    auto* list = qobject_cast<QListWidget*>(Widget(dialog_, kList));
    // Unfiltered, End would move the caret to row 4. It stays on row 0, where the click had put
    // it.
    QTest::keyClick(list, Qt::Key_End);
    Pump(dialog_);
    EXPECT_EQ(Send(LB_GETCARETINDEX), 0) << "End was swallowed";
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    // Two Downs take the caret from 0 to 2 without selecting; Space then toggles row 2, which
    // joins row 0 from the click.
    QTest::keyClick(list, Qt::Key_Space);
    Pump(dialog_);
    EXPECT_EQ(Send(LB_GETCARETINDEX), 2);
    EXPECT_EQ(SelectedItems(), (std::vector<short>{0, 2}));
    // Puts the list's own procedure back, so that closing the dialog does not go through the
    // subclass.
    SetWindowLong(list_, GWL_WNDPROC, FarProcAddress(previous_procedure));
}

// Where a drag subclass finds the pointer: the window under it on the
// screen and the row there.
struct Drop {
    // These defaults, no window and row -1, remain if no button release arrives.
    HWND under = 0;
    int row = -1;
};
Drop drop;

LRESULT NoteDrop(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    subclass_saw.push_back(message);
    if (message == WM_LBUTTONUP) {
        POINT point;
        GetCursorPos(&point);
        // WindowFromPoint needs screen coordinates, so it has to come before ScreenToClient
        // overwrites the point.
        drop.under = WindowFromPoint(point);
        ScreenToClient(window, &point);
        // The rows above the pointer plus those scrolled out at the top. With rows of 16 pixels, y
        // = 72 and top index 0 this gives 72 / 16 = 4.
        drop.row = point.y / HIWORD(static_cast<DWORD>(GetDialogBaseUnits())) +
                   static_cast<int>(SendMessage(window, LB_GETTOPINDEX, 0, 0));
    }
    return CallWindowProc(previous_procedure, window, message, wParam, lParam);
}

TEST_F(ListBoxTest, ADragEndsOnTheListWithThePointerOverTheRowItReached) {
    for (int i = 0; i < 5; ++i)
        AddString("row");
    previous_procedure =
        FarProc<WNDPROC>(SetWindowLong(list_, GWL_WNDPROC, FarProcAddress(&NoteDrop)));
    subclass_saw.clear();
    drop = Drop{};
    auto* list = qobject_cast<QListWidget*>(Widget(dialog_, kList));
    QWidget* viewport = list->viewport();
    const QPoint from = list->visualItemRect(list->item(1)).center();
    const QPoint to = list->visualItemRect(list->item(4)).center();
    // Press, move and release are pumped one by one, so the subclass handles each before the next
    // is made.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    Pump(dialog_);
    QTest::mouseMove(viewport, to);
    Pump(dialog_);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
    Pump(dialog_);
    std::vector<UINT> mouse;
    for (const UINT message : subclass_saw)
        if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
            mouse.push_back(message);
    ASSERT_FALSE(mouse.empty());
    EXPECT_EQ(mouse.front(), static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(mouse.back(), static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_NE(std::find(mouse.begin(), mouse.end(), WM_MOUSEMOVE), mouse.end());
    EXPECT_EQ(drop.under, list_);
    EXPECT_EQ(drop.row, 4);
    // The press selected row 1; passing over rows 2 to 4 with the button down must leave them
    // alone.
    EXPECT_EQ(SelectedItems(), std::vector<short>{1}) << "the drag selected nothing more";
    SetWindowLong(list_, GWL_WNDPROC, FarProcAddress(previous_procedure));
}

TEST_F(ListBoxTest, ASingleSelectionListSelectsTheCaretRowEvenWhenTheCaretStays) {
    constexpr int kSingle = 153;
    // Added in alphabetical order, so sorting leaves the rows where the expected numbers need
    // them.
    for (const char* text : {"a", "b", "c"})
        AddString(text, kSingle);
    auto* list = qobject_cast<QListWidget*>(Widget(dialog_, kSingle));
    SetFocus(GetDlgItem(dialog_, kSingle));
    struct Case {
        Qt::Key key;
        int caret;
        int selected;
    };
    // Home and Up at row 0, and End and Down at row 2, cannot move the caret but must still select
    // its row. The last case moves as well: Up from 2 selects 1.
    for (const Case c : {Case{Qt::Key_Home, 0, 0}, Case{Qt::Key_Up, 0, 0}, Case{Qt::Key_End, 2, 2},
                         Case{Qt::Key_Down, 2, 2}, Case{Qt::Key_Up, 2, 1}}) {
        // -1 removes the selection. The caret is set after it, so it is the last thing placed
        // before the key.
        Send(LB_SETCURSEL, static_cast<WPARAM>(-1), 0, kSingle);
        Send(LB_SETCARETINDEX, c.caret, 0, kSingle);
        ASSERT_EQ(Send(LB_GETCURSEL, 0, 0, kSingle), LB_ERR);
        Commands().clear();
        QTest::keyClick(list, c.key);
        Pump(dialog_);
        EXPECT_EQ(Send(LB_GETCURSEL, 0, 0, kSingle), c.selected) << c.key << " from " << c.caret;
        EXPECT_EQ(CodesOf(kSingle), std::vector<WORD>{LBN_SELCHANGE}) << c.key;
    }
}

// Real presses, as the window system gives them: the layer itself tells the
// second of a double-click, whatever Qt made of them.
TEST_F(ListBoxTest, TheSecondOfTwoRealPressesSoonAtOnePlaceIsADoubleClick) {
    for (const char* text : {"one", "two"})
        AddString(text);
    auto* list = qobject_cast<QListWidget*>(Widget(dialog_, kList));
    QWidget* viewport = list->viewport();
    const QPoint at = list->visualItemRect(list->item(1)).center();
    // The time is written into the events, so the intervals are exact however long the pumps take.
    const auto press = [&](ulong time) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // On a release the left button is the one that changed, but it is no longer among
            // those held.
            QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            event.setTimestamp(time);
            // Sent straight to the viewport as an ordinary press, also for the second of a pair,
            // so Qt makes no double-click event of it.
            QApplication::sendEvent(viewport, &event);
            Pump(dialog_);
        }
    };
    struct Case {
        std::vector<ulong> times;
        int double_clicks;
    };
    ulong base = 100000;
    // The second press completes a pair and the third starts afresh: 0, 41, 82 is one double-click
    // and a fourth press at 123 makes two. Presses 600 ms apart are too far from each other to
    // pair.
    for (const Case& c :
         {Case{{0, 41}, 1}, Case{{0, 41, 82}, 1}, Case{{0, 41, 82, 123}, 2}, Case{{0, 600}, 0}}) {
        Commands().clear();
        for (const ulong time : c.times)
            press(base + time);
        // A gap of 10 seconds between cases keeps a case's first press from pairing with the last
        // one of the case before.
        base += 10000;
        const std::vector<WORD> codes = CodesOf(kList);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), LBN_DBLCLK), c.double_clicks)
            << c.times.size() << " presses over " << c.times.back() << " ms";
    }
}

}  // namespace
}  // namespace win16::user::controls::testing
