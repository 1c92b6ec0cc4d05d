#pragma once

// The companion's slider control, class "QVSLIDER": a horizontal scale that
// keeps its range and position as its SB_CTL scroll position and tells its
// parent of the user's moves with WM_HSCROLL, as a scroll bar does. It moves
// only when the parent answers with PxSliderScroll (or SetScrollPos).

#include "win16/user/user_types.h"

namespace platform {

inline constexpr const char* kSliderClass = "QVSLIDER";

// Registered by the first PxAttach and unregistered by the last PxDetach.
// The dialogs detach before their windows go, so the class may outlive the
// detach; the next attach then finds it there.
ATOM RegisterSliderClass(HINSTANCE instance);
void UnregisterSliderClass(HINSTANCE instance);
// A live window of the slider class.
bool IsSlider(HWND window);

LRESULT SliderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform
