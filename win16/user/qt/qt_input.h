#pragma once

// Qt's input events on our windows as the messages Windows would make of
// them, in the order they happened.

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <functional>
#include <string>

#include "win16/user/user_types.h"

namespace win16::user::qt {

struct InputMessage {
    HWND window = 0;
    UINT message = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
    // For a key press: the code page 932 bytes it types, for TranslateMessage.
    std::string chars;
    // For a key: the modifiers held with it (kShiftHeld ...).
    BYTE modifiers = 0;
    // For a button press: which button, when (the event's time stamp, ms),
    // where on the screen (device pixels), and whether Qt judged it the
    // second of a double-click.
    Qt::MouseButton button = Qt::NoButton;
    unsigned long time = 0;
    QPoint screen;
    bool doubled = false;
};

class InputTranslator {
public:
    using Sink = std::function<void(InputMessage&&)>;
    // Where the pointer is, in screen device pixels.
    using CursorSink = std::function<void(int x, int y)>;

    InputTranslator(Sink sink, CursorSink cursor)
        : sink_(std::move(sink)), cursor_(std::move(cursor)) {}

    void Key(HWND window, const QKeyEvent& event);
    // Text an input method commits: WM_CHAR for each byte, without keys.
    void Commit(HWND window, const QString& text);
    // device_pixel_ratio turns Qt's logical coordinates into device pixels.
    void Mouse(HWND window, const QMouseEvent& event, qreal device_pixel_ratio);
    // A turn of the wheel, either way: WM_MOUSEWHEEL and WM_MOUSEHWHEEL.
    void Wheel(HWND window, const QWheelEvent& event, qreal device_pixel_ratio);
    // The screen asks to close the window (a window manager's close
    // request): WM_SYSCOMMAND SC_CLOSE, as the system menu's Close sends it.
    void CloseRequest(HWND window);

private:
    struct Press {
        HWND window = 0;
        Qt::MouseButton button = Qt::NoButton;
        quint64 time = 0;
    };

    Sink sink_;
    CursorSink cursor_;
    // The press given last, which a window's double-click event repeats.
    Press last_press_;
};

}  // namespace win16::user::qt
