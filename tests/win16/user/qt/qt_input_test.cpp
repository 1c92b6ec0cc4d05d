/*
 * Feeds Qt key, mouse, wheel, close and input method events to a shown window and checks which
 * Win16 messages come out. Feed sends one event, empties the queue and appends the messages for
 * the test window to got_, which ExpectGot then compares as a whole, in order. Because got_ grows
 * over the test, a second comparison needs it cleared first.
 */
#include "win16/user/qt/qt_input.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QWheelEvent>
#include <QWindow>

#include "tests/win16/user/qt/qt_fixture.h"
#include "win16/user/qt/qt_backend.h"
#include "win16/user/qt/qt_window_of.h"

namespace win16::user::qt {
namespace {

using testing::QtBackendTest;

// One queued message without its window; Feed has already dropped the messages of other windows.
struct Expected {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

class QtInputTest : public QtBackendTest {
protected:
    void SetUp() override {
        QtBackendTest::SetUp();
        window_ = Make(0, WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
        ASSERT_NE(window_, 0);
        qt_window_ = QtWindowOf(window_);
        ASSERT_NE(qt_window_, nullptr);
        // Showing the window may queue messages of its own; they are delivered and thrown away so
        // that got_ holds only what the test feeds.
        Pump(10);
        TakeQueued();
    }

    // Delivers the event as the platform would and takes what it queued.
    void Feed(QEvent&& event) {
        // sendEvent returns only after the window has handled the event, so its messages can be
        // taken at once without pumping.
        QCoreApplication::sendEvent(qt_window_, &event);
        for (const MSG& message : TakeQueued())
            if (message.hwnd == window_)
                got_.push_back({message.message, message.wParam, message.lParam});
    }
    // Each key is sent with the same native code, even Alt or F4. The scan code in lparam is
    // therefore 0x1E throughout, and the constants for A serve all rows.
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text = {},
             bool repeat = false) {
        // X key code 38 is the A key, scan code 0x1E.
        Feed(QKeyEvent(type, key, modifiers, 38, 0, 0, text, repeat));
    }
    // Takes the place in device pixels and divides by the ratio, since Qt events carry
    // device-independent ones. As in Qt, held is the state after the event: a press includes its
    // own button and a release leaves it out.
    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
        const qreal ratio = qt_window_->devicePixelRatio();
        Feed(QMouseEvent(type, at / ratio, qt_window_->mapToGlobal(at / ratio), button, held,
                         Qt::NoModifier));
    }
    void ExpectGot(std::initializer_list<Expected> expected) {
        // The sizes must agree before the loop, which indexes got_ by the expected rows.
        ASSERT_EQ(got_.size(), expected.size());
        std::size_t index = 0;
        for (const Expected& row : expected) {
            EXPECT_EQ(got_[index].message, row.message) << "message " << index;
            EXPECT_EQ(got_[index].wparam, row.wparam) << "message " << index;
            EXPECT_EQ(got_[index].lparam, row.lparam) << "message " << index;
            ++index;
        }
    }

    HWND window_ = 0;
    QWindow* qt_window_ = nullptr;
    std::vector<Expected> got_;
};

// The low word is the repeat count, 1, and bits 16 to 23 are the scan code, 0x1E.
constexpr LPARAM kPressA = 0x001E0001;
// Bit 29 says that Alt is held during the key message.
constexpr LPARAM kAltBit = 0x20000000;
// Bit 30 says that the key was already down before this message.
constexpr LPARAM kRepeatBit = 0x40000000;
// A release sets bit 30, as the key was down, and bit 31, as it is going up: 0xC0000000 with
// 0x001E0001.
constexpr LPARAM kReleaseA = static_cast<LPARAM>(0xC01E0001u);

TEST_F(QtInputTest, KeysBecomeKeyMessagesWithTheirCharactersInOrder) {
    Key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // Holding the key: Qt's repeated release is dropped, the press repeats.
    Key(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a", true);
    Key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a", true);
    Key(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    // The Alt press counts Alt as held and its release does not, so only the press carries
    // kAltBit, though both are system key messages. F10 is a system key even without Alt, so its
    // row lacks the bit.
    Key(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    Key(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    Key(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    Key(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    Key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    // Nine events give eleven rows: the repeated release gives none, and the two presses of A and
    // the one of Escape each add a WM_CHAR. F4 and F10 carry no text and add none.
    ExpectGot({
        {WM_KEYDOWN, 'A', kPressA},
        {WM_CHAR, 'a', kPressA},
        {WM_KEYDOWN, 'A', kPressA | kRepeatBit},
        {WM_CHAR, 'a', kPressA | kRepeatBit},
        {WM_KEYUP, 'A', kReleaseA},
        {WM_SYSKEYDOWN, VK_MENU, kPressA | kAltBit},
        {WM_SYSKEYDOWN, VK_F4, kPressA | kAltBit},
        {WM_SYSKEYUP, VK_MENU, kReleaseA},
        {WM_SYSKEYDOWN, VK_F10, kPressA},
        {WM_KEYDOWN, VK_ESCAPE, kPressA},
        {WM_CHAR, 0x1B, kPressA},
    });
}

TEST_F(QtInputTest, MouseInputBecomesMouseMessagesAndMovesTheCursor) {
    Mouse(QEvent::MouseMove, {10, 20}, Qt::NoButton, Qt::NoButton);
    POINT cursor{};
    GetCursorPos(&cursor);
    const QPoint global = qt_window_->mapToGlobal(QPoint(10, 20));
    EXPECT_EQ(cursor.x, global.x());
    EXPECT_EQ(cursor.y, global.y());
    Mouse(QEvent::MouseButtonPress, {11, 21}, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonPress, {11, 21}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    Mouse(QEvent::MouseMove, {150, 90}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, {150, 90}, Qt::LeftButton, Qt::RightButton);
    Mouse(QEvent::MouseButtonRelease, {150, 90}, Qt::RightButton, Qt::NoButton);
    // The second press of a double click already gave its button-down.
    Mouse(QEvent::MouseButtonPress, {5, 6}, Qt::MiddleButton, Qt::MiddleButton);
    Mouse(QEvent::MouseButtonDblClick, {5, 6}, Qt::MiddleButton, Qt::MiddleButton);
    Mouse(QEvent::MouseButtonRelease, {5, 6}, Qt::MiddleButton, Qt::NoButton);
    // The wparam flags are the buttons held after the event: releasing the left button while the
    // right is down leaves MK_RBUTTON, and the last release leaves 0.
    ExpectGot({
        {WM_MOUSEMOVE, 0, MAKELONG(10, 20)},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(11, 21)},
        {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELONG(11, 21)},
        {WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, MAKELONG(150, 90)},
        {WM_LBUTTONUP, MK_RBUTTON, MAKELONG(150, 90)},
        {WM_RBUTTONUP, 0, MAKELONG(150, 90)},
        {WM_MBUTTONDOWN, MK_MBUTTON, MAKELONG(5, 6)},
        {WM_MBUTTONUP, 0, MAKELONG(5, 6)},
    });
}

TEST_F(QtInputTest, TheWheelAndTheExtraButtonsAreInputToo) {
    const qreal ratio = qt_window_->devicePixelRatio();
    const auto wheel = [&](QPoint turn) {
        const QPointF at = QPointF(30, 40) / ratio;
        Feed(QWheelEvent(at, qt_window_->mapToGlobal(at), QPoint(), turn, Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false));
    };
    // The sign survives as a 16-bit value: -120 is expected as 0xFF88. A turn in x gives the
    // horizontal message instead of the vertical one.
    wheel({0, -120});
    wheel({0, 240});
    wheel({120, 0});
    Mouse(QEvent::MouseButtonPress, {5, 6}, Qt::XButton1, Qt::XButton1);
    Mouse(QEvent::MouseButtonRelease, {5, 6}, Qt::XButton1, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, {5, 6}, Qt::XButton2, Qt::XButton2);
    Mouse(QEvent::MouseButtonPress, {5, 6}, Qt::ExtraButton3, Qt::XButton2 | Qt::ExtraButton3);
    // The high byte of wparam numbers the button that changed and the low byte flags those held.
    // ExtraButton3 is number 3 but has no flag of its own, so its row shows only MK_XBUTTON2,
    // still held from the press before.
    ExpectGot({
        {WM_MOUSEWHEEL, WORD(-120), MAKELONG(30, 40)},
        {WM_MOUSEWHEEL, 240, MAKELONG(30, 40)},
        {WM_MOUSEHWHEEL, 120, MAKELONG(30, 40)},
        {WM_XBUTTONDOWN, MK_XBUTTON1 | XBUTTON1 << 8, MAKELONG(5, 6)},
        {WM_XBUTTONUP, XBUTTON1 << 8, MAKELONG(5, 6)},
        {WM_XBUTTONDOWN, MK_XBUTTON2 | XBUTTON2 << 8, MAKELONG(5, 6)},
        {WM_XBUTTONDOWN, MK_XBUTTON2 | 3 << 8, MAKELONG(5, 6)},
    });
}

TEST_F(QtInputTest, ACloseRequestIsTheWindowsOwnToRefuse) {
    Feed(QCloseEvent());
    ExpectGot({{WM_SYSCOMMAND, SC_CLOSE, 0}});
    // The native window stands until the program ends the window.
    EXPECT_NE(qt_window_->handle(), nullptr);
    // Feed took the WM_SYSCOMMAND from the queue without dispatching it, so the window procedure
    // has not seen it yet. The SendMessage below plays the part of the program's message loop.
    EXPECT_TRUE(IsWindow(window_));

    // Not refused, DefWindowProc goes on to WM_CLOSE, which ends the window.
    SendMessage(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(window_));
}

TEST_F(QtInputTest, TheInputMethodTypesCodePage932UntilItIsSwitchedOff) {
    // Qt asks the window through this query whether an input method may be used, so the answer
    // must follow WINNLSEnableIME.
    const auto input_method_enabled = [this] {
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QCoreApplication::sendEvent(qt_window_, &query);
        return query.value(Qt::ImEnabled).toBool();
    };
    const auto commit = [this](const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        Feed(std::move(event));
    };
    EXPECT_TRUE(input_method_enabled());
    // In code page 932 the first character is the two bytes 0x82 0xA0. Each byte becomes its own
    // WM_CHAR, lead byte first, while the A takes one.
    commit(QString::fromUtf8("あA"));
    // A character code page 932 has no place for types nothing.
    commit(QString::fromUtf8("\U0001F600"));
    ExpectGot({{WM_CHAR, 0x82, 1}, {WM_CHAR, 0xA0, 1}, {WM_CHAR, 'A', 1}});

    got_.clear();
    WINNLSEnableIME(window_, FALSE);
    EXPECT_FALSE(input_method_enabled());
    commit(QString::fromUtf8("あ"));
    // Text committed while the input method is off is dropped; it does not turn up later.
    EXPECT_TRUE(got_.empty());
    WINNLSEnableIME(window_, TRUE);
    EXPECT_TRUE(input_method_enabled());
}

TEST_F(QtInputTest, ADisabledWindowTakesNoInput) {
    EnableWindow(window_, FALSE);
    Key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    Mouse(QEvent::MouseButtonPress, {1, 1}, Qt::LeftButton, Qt::LeftButton);
    // Neither the key-down nor its character was queued, nor the button press.
    EXPECT_TRUE(got_.empty());
    EnableWindow(window_, TRUE);
}

}  // namespace
}  // namespace win16::user::qt
