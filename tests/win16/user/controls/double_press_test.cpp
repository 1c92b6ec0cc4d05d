// The second press of a quick pair, on the windows Qt shows for us: Qt gives
// a widget its double-click event in place of that press, and a window both.
// Every second press arrives, as WM_LBUTTONDBLCLK where the class takes
// double-clicks and as WM_LBUTTONDOWN elsewhere.

#include <QTest>
#include <QWindow>

#include "tests/win16/user/controls/dialog_fixture.h"
#include "win16/user/qt/qt_window_of.h"
#include "win16/user/qt/widget_windows.h"

namespace win16::user::controls::testing {
namespace {

constexpr char kPlainClass[] = "DoublePressPlain";
constexpr char kDoubleClickClass[] = "DoublePressTakesDoubleClicks";

// Filled by RecordButtons, a plain window procedure with no way to reach a test's members.
std::vector<UINT>& Buttons() {
    static std::vector<UINT> buttons;
    return buttons;
}

// The nine button messages are consecutive, down, up and double-click for left, right and middle,
// so one range covers them. WM_MOUSEMOVE lies just below it and stays out.
bool IsButton(UINT message) {
    return message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK;
}

LRESULT RecordButtons(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsButton(message))
        Buttons().push_back(message);
    return DefWindowProc(window, message, wParam, lParam);
}

class DoublePressTest : public DialogTest {
protected:
    // This static hides the base's, and googletest calls just the one it finds here, so the base's
    // setup has to be called by hand.
    static void SetUpTestSuite() {
        DialogTest::SetUpTestSuite();
        for (const auto& [name, style] :
             {std::pair<const char*, UINT>{kPlainClass, 0},
              std::pair<const char*, UINT>{kDoubleClickClass, CS_DBLCLKS}}) {
            // The classes are not unregistered afterwards, so a repeated run finds them and must
            // not register the names again.
            if (FindWindowClass(name) != nullptr)
                continue;
            WNDCLASS window_class{};
            window_class.style = style;
            window_class.lpfnWndProc = RecordButtons;
            window_class.lpszClassName = name;
            ASSERT_NE(RegisterClass(&window_class), 0);
        }
    }
    void SetUp() override {
        DialogTest::SetUp();
        Buttons().clear();
    }
};

TEST_F(DoublePressTest, AScreenWindowGetsEverySecondPressAsItsClassAsks) {
    struct Case {
        const char* class_name;
        std::vector<UINT> buttons;
    };
    // The two sequences differ in the third message alone: the second press.
    const Case cases[] = {
        {kPlainClass, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {kDoubleClickClass, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
    };
    for (const Case& c : cases) {
        const HWND window = CreateWindowEx(0, c.class_name, "", WS_POPUP | WS_VISIBLE, 10, 10, 80,
                                           60, 0, 0, 0, nullptr);
        ASSERT_NE(window, 0);
        QWindow* shown = qt::QtWindowOf(window);
        ASSERT_NE(shown, nullptr);
        Pump(window);
        // Drops any button message recorded while the window was created and shown.
        Buttons().clear();
        QTest::mouseDClick(shown, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        Pump(window);
        EXPECT_EQ(Buttons(), c.buttons) << c.class_name;
        DestroyWindow(window);
    }
}

TEST_F(DoublePressTest, ADialogGetsTheSecondPressOfAPairAsAPress) {
    const HWND dialog = Open(FormTemplates(), kFormDialog);
    ASSERT_NE(dialog, 0);
    std::vector<UINT> seen;
    // Answering false lets the message go on as usual, so the dialog is watched without being
    // changed.
    Extra() = [&seen](HWND window, UINT message, WPARAM, LPARAM) {
        if (IsButton(message) && window != 0)
            seen.push_back(message);
        return false;
    };
    QWidget* widget = qt::WidgetWindows::Current()->DialogOf(dialog);
    ASSERT_NE(widget, nullptr);
    // Inside the dialog's margin, over no control.
    const QPoint corner(2, 2);
    // On a widget mouseDClick stands for the second press alone, so the first click goes before it
    // and the last release after it.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, corner);
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, corner);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, corner);
    Pump(dialog);
    // The function holds a reference to seen, a local. It must go before the test returns, as the
    // dialog may still get messages then.
    Extra() = nullptr;
    EXPECT_EQ(seen,
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

}  // namespace
}  // namespace win16::user::controls::testing
