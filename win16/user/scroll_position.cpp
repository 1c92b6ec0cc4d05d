#include "win16/user/scroll_position.h"

#include <algorithm>
#include <array>
#include <map>

#include "win16/user/paint.h"
#include "win16/user/window.h"
#include "win16/user/window_cleanup.h"

namespace {

struct Bar {
    int minimum = 0;
    int maximum = 0;
    int position = 0;
};

using Bars = std::array<Bar, 3>;

// Kept beside the window table, so a window that never scrolls costs nothing.
std::map<HWND, Bars>& AllBars() {
    static std::map<HWND, Bars> bars;
    return bars;
}

bool KnownBar(int bar) {
    return bar == SB_HORZ || bar == SB_VERT || bar == SB_CTL;
}

// The bar of a live window, made on first use; nullptr otherwise.
Bar* BarOf(HWND window, int bar) {
    if (!KnownBar(bar) || !IsWindow(window))
        return nullptr;
    return &AllBars()[window][std::size_t(bar)];
}

const Bar* FindBar(HWND window, int bar) {
    if (!KnownBar(bar) || !IsWindow(window))
        return nullptr;
    const auto found = AllBars().find(window);
    static const Bar unset{};
    return found != AllBars().end() ? &found->second[std::size_t(bar)] : &unset;
}

void Redraw(HWND window, int bar, BOOL redraw) {
    // Windows have no frame here, so only a control shows its bar.
    if (redraw != FALSE && bar == SB_CTL)
        InvalidateRect(window, nullptr, FALSE);
}

}  // namespace

namespace win16::user {

void ForgetScrollPositions(HWND window) {
    AllBars().erase(window);
}

}  // namespace win16::user

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
    // The range must fit a signed 16-bit difference, as positions travel in
    // one word of WM_HSCROLL.
    if (minimum > maximum || maximum - minimum > 32767 || minimum < -32768 || maximum > 32767)
        return FALSE;
    Bar* found = BarOf(window, bar);
    if (found == nullptr)
        return FALSE;
    found->minimum = minimum;
    found->maximum = maximum;
    found->position = std::clamp(found->position, minimum, maximum);
    Redraw(window, bar, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
    const Bar* found = FindBar(window, bar);
    if (minimum != nullptr)
        *minimum = found != nullptr ? found->minimum : 0;
    if (maximum != nullptr)
        *maximum = found != nullptr ? found->maximum : 0;
    return found != nullptr ? TRUE : FALSE;
}

int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
    Bar* found = BarOf(window, bar);
    if (found == nullptr)
        return 0;
    const int before = found->position;
    found->position = std::clamp(position, found->minimum, found->maximum);
    if (found->position != before)
        Redraw(window, bar, redraw);
    return before;
}

int GetScrollPos(HWND window, int bar) {
    const Bar* found = FindBar(window, bar);
    return found != nullptr ? found->position : 0;
}
