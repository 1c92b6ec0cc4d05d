#include "win16/user/dialog.h"

#include "win16/gdi/text_out.h"

namespace win16::user {
namespace {

int base_width = 8;
int base_height = 16;

}  // namespace

void SetDialogBaseUnits(int width, int height) {
    if (width < 1 || height < 1)
        return;
    base_width = width;
    base_height = height;
    // The system font is the dialogs' font: text drawn into a control's
    // rows is as high as its neighbours' labels.
    gdi::SetSystemTextHeight(height);
}

}  // namespace win16::user

LONG GetDialogBaseUnits() {
    return MAKELONG(static_cast<WORD>(win16::user::base_width),
                    static_cast<WORD>(win16::user::base_height));
}

void MapDialogRect(HWND /*dialog*/, RECT* rect) {
    if (rect == nullptr)
        return;
    const int width = win16::user::base_width;
    const int height = win16::user::base_height;
    rect->left = rect->left * width / 4;
    rect->right = rect->right * width / 4;
    rect->top = rect->top * height / 8;
    rect->bottom = rect->bottom * height / 8;
}
