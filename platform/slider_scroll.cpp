// The slider operations the dialogs call: set up a slider and answer its
// WM_HSCROLL.

#include <algorithm>

#include "platform/companion.h"
#include "platform/slider_class.h"
#include "win16/user/paint.h"
#include "win16/user/scroll_position.h"
#include "win16/user/window.h"
#include "win16/user/window_record.h"
#include "win16/user/window_styles.h"

namespace {

// Gives the first match in window-list order, or 0 when the dialog is 0 or has no such slider.
HWND FindSlider(HWND dialog, WORD id) {
    if (dialog == 0)
        return 0;
    for (const HWND window : win16::user::WindowList()) {
        // The child style is tested first because GetParent gives a popup's owner, and a top-level
        // window's ID word can hold its menu handle.
        if ((GetWindowLong(window, GWL_STYLE) & LONG(WS_CHILD)) != 0 &&
            GetParent(window) == dialog && GetWindowWord(window, GWW_ID) == id &&
            platform::IsSlider(window))
            return window;
    }
    return 0;
}

// A page is a quarter of the range, at least one step: two of the wait
// time's eight.
int PageOf(int minimum, int maximum) {
    // A range of 0 to 3 gives 3 / 4 = 0, raised to 1 so that a page click still moves.
    return std::max(1, (maximum - minimum) / 4);
}

}  // namespace

void PxSliderInit(HWND dialog, WORD id, int minimum, int maximum, int position) {
    const HWND slider = FindSlider(dialog, id);
    // The range is set before the position, both without redrawing, so that the one InvalidateRect
    // below covers both changes; a refused range leaves the position alone.
    if (slider == 0 || SetScrollRange(slider, SB_CTL, minimum, maximum, FALSE) == FALSE)
        return;
    SetScrollPos(slider, SB_CTL, position, FALSE);
    InvalidateRect(slider, nullptr, FALSE);
}

void PxSliderScroll(HWND /*dialog*/, WORD code, HWND slider, int position) {
    if (!platform::IsSlider(slider))
        return;
    int minimum = 0, maximum = 0;
    GetScrollRange(slider, SB_CTL, &minimum, &maximum);
    const int now = GetScrollPos(slider, SB_CTL);
    int next = now;
    switch (code) {
        case SB_LINELEFT:
            next = now - 1;
            break;
        case SB_LINERIGHT:
            next = now + 1;
            break;
        case SB_PAGELEFT:
            next = now - PageOf(minimum, maximum);
            break;
        case SB_PAGERIGHT:
            next = now + PageOf(minimum, maximum);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // The message's position counts only for the two thumb codes; the other cases work
            // from the slider's stored position or range.
            next = position;
            break;
        case SB_LEFT:
            next = minimum;
            break;
        case SB_RIGHT:
            next = maximum;
            break;
        default:  // SB_ENDSCROLL and codes no slider sends
            return;
    }
    SetScrollPos(slider, SB_CTL, next, TRUE);
}
