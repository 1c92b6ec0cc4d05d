#include "platform/slider_class.h"

#include <optional>

#include "platform/slider_layout.h"
#include "platform/slider_paint.h"
#include "win16/kernel/text.h"
#include "win16/user/dialog_messages.h"
#include "win16/user/input_state.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/paint.h"
#include "win16/user/scroll_position.h"
#include "win16/user/virtual_keys.h"
#include "win16/user/window.h"
#include "win16/user/window_class.h"
#include "win16/user/window_dc.h"
#include "win16/user/window_styles.h"

namespace platform {
namespace {

// The window's extra words: what a press started, where on the thumb it
// took hold, and the last position a drag reported.
constexpr int kModeWord = 0;
constexpr int kGrabWord = 2;
constexpr int kTrackedWord = 4;
constexpr int kExtraBytes = 6;

enum Mode : WORD { kIdle = 0, kDragging = 1, kPaging = 2 };

struct Range {
    int minimum = 0;
    int maximum = 0;
    int position = 0;
};

Range RangeOf(HWND window) {
    Range range;
    GetScrollRange(window, SB_CTL, &range.minimum, &range.maximum);
    range.position = GetScrollPos(window, SB_CTL);
    return range;
}

SliderLayout LayoutOf(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return LayOutSlider(client.right, client.bottom);
}

void Notify(HWND window, WPARAM code, int position) {
    SendMessage(GetParent(window), WM_HSCROLL, code, MAKELONG(WORD(position), WORD(window)));
}

Mode ModeOf(HWND window) {
    return Mode(GetWindowWord(window, kModeWord));
}

// Ends a press as its release would. Without the pointer held on the control
// the release may never come (the pointer left, the focus went), so every
// way out of a press passes here.
void EndPress(HWND window) {
    const Mode mode = ModeOf(window);
    if (mode == kIdle)
        return;
    SetWindowWord(window, kModeWord, kIdle);
    if (mode == kDragging)
        Notify(window, SB_THUMBPOSITION, short(GetWindowWord(window, kTrackedWord)));
    Notify(window, SB_ENDSCROLL, GetScrollPos(window, SB_CTL));
}

void OnButtonDown(HWND window, int x) {
    if (!IsWindowEnabled(window))
        return;
    EndPress(window);
    if (GetFocus() != window)
        SetFocus(window);
    const Range range = RangeOf(window);
    const SliderLayout layout = LayoutOf(window);
    const int thumb = ThumbLeft(layout, range.minimum, range.maximum, range.position);
    if (x >= thumb && x < thumb + layout.thumb_width) {
        SetWindowWord(window, kModeWord, kDragging);
        SetWindowWord(window, kGrabWord, WORD(x - thumb));
        SetWindowWord(window, kTrackedWord, WORD(range.position));
        return;
    }
    SetWindowWord(window, kModeWord, kPaging);
    Notify(window, x < thumb ? SB_PAGELEFT : SB_PAGERIGHT, range.position);
}

void OnMouseMove(HWND window, WPARAM keys, int x) {
    if (ModeOf(window) != kDragging)
        return;
    if ((keys & MK_LBUTTON) == 0) {
        EndPress(window);
        return;
    }
    const Range range = RangeOf(window);
    const int grab = short(GetWindowWord(window, kGrabWord));
    const int position = PositionAt(LayoutOf(window), range.minimum, range.maximum, x - grab);
    if (position == short(GetWindowWord(window, kTrackedWord)))
        return;
    SetWindowWord(window, kTrackedWord, WORD(position));
    Notify(window, SB_THUMBTRACK, position);
}

std::optional<WPARAM> CodeOfKey(WPARAM key) {
    switch (key) {
        case VK_LEFT:
        case VK_UP:
            return SB_LINELEFT;
        case VK_RIGHT:
        case VK_DOWN:
            return SB_LINERIGHT;
        case VK_PRIOR:
            return SB_PAGELEFT;
        case VK_NEXT:
            return SB_PAGERIGHT;
        case VK_HOME:
            return SB_LEFT;
        case VK_END:
            return SB_RIGHT;
        default:
            return std::nullopt;
    }
}

void OnPaint(HWND window) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    if (dc == 0)
        return;
    RECT client{};
    GetClientRect(window, &client);
    const Range range = RangeOf(window);
    PaintSlider(dc, {.width = client.right,
                     .height = client.bottom,
                     .minimum = range.minimum,
                     .maximum = range.maximum,
                     .position = range.position,
                     .enabled = IsWindowEnabled(window) != FALSE,
                     .focused = GetFocus() == window});
    EndPaint(window, &paint);
}

int XOf(LPARAM lParam) {
    return short(LOWORD(DWORD(lParam)));
}

}  // namespace

LRESULT SliderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_PAINT:
            OnPaint(window);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT covers every pixel.
        case WM_SETFOCUS:
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_KILLFOCUS:
        case WM_ENABLE:
            EndPress(window);
            InvalidateRect(window, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            OnButtonDown(window, XOf(lParam));
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(window, wParam, XOf(lParam));
            return 0;
        case WM_LBUTTONUP:
            EndPress(window);
            return 0;
        case WM_KEYDOWN:
            if (const auto code = CodeOfKey(wParam); code && IsWindowEnabled(window)) {
                Notify(window, *code, GetScrollPos(window, SB_CTL));
                return 0;
            }
            break;
        case WM_KEYUP:
            if (CodeOfKey(wParam) && IsWindowEnabled(window)) {
                Notify(window, SB_ENDSCROLL, GetScrollPos(window, SB_CTL));
                return 0;
            }
            break;
        default:
            break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

ATOM RegisterSliderClass(HINSTANCE instance) {
    const WNDCLASS slider{.style = CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS,
                          .lpfnWndProc = SliderProc,
                          .cbClsExtra = 0,
                          .cbWndExtra = kExtraBytes,
                          .hInstance = instance,
                          .hIcon = 0,
                          .hCursor = LoadCursor(0, IDC_ARROW),
                          .hbrBackground = 0,
                          .lpszMenuName = nullptr,
                          .lpszClassName = kSliderClass};
    return RegisterClass(&slider);
}

void UnregisterSliderClass(HINSTANCE instance) {
    UnregisterClass(kSliderClass, instance);
}

bool IsSlider(HWND window) {
    char name[16];
    return GetClassName(window, name, sizeof name) > 0 && lstrcmpi(name, kSliderClass) == 0;
}

}  // namespace platform
