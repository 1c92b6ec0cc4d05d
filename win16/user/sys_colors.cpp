/*
 * Keeps one table of 21 colours and a parallel table of brushes, both indexed by the COLOR_
 * numbers. A brush is made the first time it is asked for and then handed out again, until
 * SetSysColor changes its colour and empties the slot.
 */
#include "win16/user/sys_colors.h"

#include <array>

#include "win16/gdi/brush.h"

namespace win16::user {
namespace {

// Windows 3.1's standard scheme.
std::array<COLORREF, 21>& Colours() {
    static std::array<COLORREF, 21> colours{
        RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
        RGB(0, 0, 0),       RGB(255, 255, 255), RGB(192, 192, 192), RGB(192, 192, 192),
        RGB(255, 255, 255), RGB(0, 0, 128),     RGB(255, 255, 255), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(0, 0, 0),
        RGB(255, 255, 255),
    };
    return colours;
}

// 0 marks a brush not made yet.
std::array<HBRUSH, 21>& Brushes() {
    static std::array<HBRUSH, 21> brushes{};
    return brushes;
}

// The sign is tested before the cast, which would turn -1 into a huge index.
bool InTable(int index) {
    return index >= 0 && static_cast<std::size_t>(index) < Colours().size();
}

}  // namespace

void SetSysColor(int index, COLORREF colour) {
    if (!InTable(index))
        return;
    Colours()[index] = colour;
    // The old brush may be selected somewhere; the next ask makes a new one.
    Brushes()[index] = 0;
}

}  // namespace win16::user

COLORREF GetSysColor(int index) {
    return win16::user::InTable(index) ? win16::user::Colours()[index] : 0;
}

HBRUSH GetSysColorBrush(int index) {
    if (!win16::user::InTable(index))
        return 0;
    // A reference, so the new handle lands in the table and the next call returns it.
    HBRUSH& brush = win16::user::Brushes()[index];
    if (brush == 0)
        brush = CreateSolidBrush(win16::user::Colours()[index]);
    return brush;
}
