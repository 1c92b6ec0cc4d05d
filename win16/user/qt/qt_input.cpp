#include "win16/user/qt/qt_input.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "win16/kernel/cp932.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/qt/qt_key_map.h"

namespace win16::user::qt {
namespace {

// Key message lParam: the repeat count in the low word, the scan code in bits
// 16-23, Alt held in bit 29, the key already down in bit 30, a release in 31.
constexpr LPARAM kAltHeldBit = LPARAM{1} << 29;
constexpr LPARAM kWasDownBit = LPARAM{1} << 30;
constexpr LPARAM kReleaseBit = static_cast<LPARAM>(0x80000000u);
// X key codes are the PC scan codes moved up by 8.
constexpr quint32 kScanCodeOffset = 8;

int ToDevice(qreal logical, qreal ratio) {
    return static_cast<int>(std::floor(logical * ratio));
}

WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    WPARAM keys = 0;
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (buttons & Qt::XButton1)
        keys |= MK_XBUTTON1;
    if (buttons & Qt::XButton2)
        keys |= MK_XBUTTON2;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

// The number of an extra button: 1 for Qt's XButton1 (ExtraButton1) and up;
// 0 for the three main buttons.
WORD ExtraButtonNumber(Qt::MouseButton button) {
    const auto bits = static_cast<unsigned>(button);
    if (bits < static_cast<unsigned>(Qt::ExtraButton1) ||
        bits > static_cast<unsigned>(Qt::ExtraButton24))
        return 0;
    WORD number = 1;
    for (unsigned bit = static_cast<unsigned>(Qt::ExtraButton1); bit < bits; bit <<= 1)
        ++number;
    return number;
}

UINT ButtonMessage(Qt::MouseButton button, bool down) {
    switch (button) {
        case Qt::LeftButton:
            return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        case Qt::RightButton:
            return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        case Qt::MiddleButton:
            return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        default:
            if (ExtraButtonNumber(button) != 0)
                return down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
            return 0;
    }
}

// Text that code page 932 cannot hold types nothing rather than a wrong
// character.
std::string Cp932Chars(const QString& text) {
    std::string chars;
    if (text.isEmpty() || !Utf8ToCp932(text.toStdString(), chars))
        return {};
    return chars;
}

InputMessage Make(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    InputMessage made;
    made.window = window;
    made.message = message;
    made.wparam = wparam;
    made.lparam = lparam;
    return made;
}

}  // namespace

void InputTranslator::Key(HWND window, const QKeyEvent& event) {
    const bool press = event.type() == QEvent::KeyPress;
    // Windows repeats only the press of a held key; Qt adds a release before
    // each repeated press.
    if (!press && event.isAutoRepeat())
        return;
    const WORD key = VirtualKeyFromQt(event.key(), event.modifiers());
    // Alt counts as held from its own press until its own release.
    const bool alt_key = event.key() == Qt::Key_Alt;
    const bool alt = press ? alt_key || event.modifiers().testFlag(Qt::AltModifier)
                           : !alt_key && event.modifiers().testFlag(Qt::AltModifier);
    const bool system = alt || IsSystemKey(key);
    const quint32 native = event.nativeScanCode();
    const quint32 scan = native >= kScanCodeOffset ? (native - kScanCodeOffset) & 0xFF : 0;
    LPARAM lparam = 1 | static_cast<LPARAM>(scan << 16);
    if (alt)
        lparam |= kAltHeldBit;
    if (!press)
        lparam |= kWasDownBit | kReleaseBit;
    else if (event.isAutoRepeat())
        lparam |= kWasDownBit;
    const UINT message =
        press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    InputMessage made = Make(window, message, key, lparam);
    if (press)
        made.chars = Cp932Chars(event.text());
    if (event.modifiers() & Qt::ShiftModifier)
        made.modifiers |= kShiftHeld;
    if (event.modifiers() & Qt::ControlModifier)
        made.modifiers |= kControlHeld;
    if (event.modifiers() & Qt::AltModifier)
        made.modifiers |= kAltHeld;
    sink_(std::move(made));
}

void InputTranslator::Commit(HWND window, const QString& text) {
    for (const char byte : Cp932Chars(text))
        sink_(Make(window, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(byte)), 1));
}

void InputTranslator::Mouse(HWND window, const QMouseEvent& event, qreal device_pixel_ratio) {
    UINT message = 0;
    switch (event.type()) {
        case QEvent::MouseMove:
            message = WM_MOUSEMOVE;
            break;
        case QEvent::MouseButtonPress:
            message = ButtonMessage(event.button(), true);
            break;
        case QEvent::MouseButtonDblClick:
            // A widget is given this in place of the second press; a window
            // is given both, and the press was the button-down.
            if (window == last_press_.window && event.button() == last_press_.button &&
                event.timestamp() == last_press_.time)
                return;
            message = ButtonMessage(event.button(), true);
            break;
        case QEvent::MouseButtonRelease:
            message = ButtonMessage(event.button(), false);
            break;
        default:
            break;
    }
    if (message == 0)
        return;
    if (cursor_)
        cursor_(ToDevice(event.globalPosition().x(), device_pixel_ratio),
                ToDevice(event.globalPosition().y(), device_pixel_ratio));
    const int x = ToDevice(event.position().x(), device_pixel_ratio);
    const int y = ToDevice(event.position().y(), device_pixel_ratio);
    WPARAM wparam = MouseKeys(event.buttons(), event.modifiers());
    if (message == WM_XBUTTONDOWN || message == WM_XBUTTONUP)
        wparam = static_cast<WPARAM>(wparam | ExtraButtonNumber(event.button()) << 8);
    InputMessage made =
        Make(window, message, wparam, MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
    if (event.type() != QEvent::MouseMove && event.type() != QEvent::MouseButtonRelease) {
        made.button = event.button();
        made.time = event.timestamp();
        made.screen = QPoint(ToDevice(event.globalPosition().x(), device_pixel_ratio),
                             ToDevice(event.globalPosition().y(), device_pixel_ratio));
        made.doubled = event.type() == QEvent::MouseButtonDblClick ||
                       (event.flags() & Qt::MouseEventCreatedDoubleClick) != 0;
        last_press_ = {window, event.button(), event.timestamp()};
    }
    sink_(std::move(made));
}

void InputTranslator::Wheel(HWND window, const QWheelEvent& event, qreal device_pixel_ratio) {
    // Some devices report only pixels; any turn counts, at least as one unit.
    QPoint turn = event.angleDelta();
    if (turn.isNull())
        turn = event.pixelDelta();
    if (cursor_)
        cursor_(ToDevice(event.globalPosition().x(), device_pixel_ratio),
                ToDevice(event.globalPosition().y(), device_pixel_ratio));
    const int x = ToDevice(event.position().x(), device_pixel_ratio);
    const int y = ToDevice(event.position().y(), device_pixel_ratio);
    const LPARAM at = MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y));
    const auto fitted = [](int delta) {
        return static_cast<WPARAM>(static_cast<std::int16_t>(std::clamp(delta, -32768, 32767)));
    };
    // Windows counts a turn up (away from the user) as positive, as Qt does.
    if (turn.y() != 0)
        sink_(Make(window, WM_MOUSEWHEEL, fitted(turn.y()), at));
    if (turn.x() != 0)
        sink_(Make(window, WM_MOUSEHWHEEL, fitted(turn.x()), at));
}

void InputTranslator::CloseRequest(HWND window) {
    sink_(Make(window, WM_SYSCOMMAND, SC_CLOSE, 0));
}

}  // namespace win16::user::qt
