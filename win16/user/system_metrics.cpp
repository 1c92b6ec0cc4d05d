/*
 * Holds the screen size and icon side that GetSystemMetrics reports, with setters to replace the
 * defaults.
 */
#include "win16/user/system_metrics.h"

namespace {

int screen_width = 640;
int screen_height = 480;
int icon_side = 32;

}  // namespace

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN:
            return screen_width;
        case SM_CYSCREEN:
            return screen_height;
        // Icons are square, so both measures share one value.
        case SM_CXICON:
        case SM_CYICON:
            return icon_side;
        default:
            return 0;
    }
}

namespace win16 {

void SetScreenSize(int width, int height) {
    // One bad measure rejects both, so width and height change only as a pair.
    if (width < 1 || height < 1)
        return;
    screen_width = width;
    screen_height = height;
}

void SetIconSize(int side) {
    if (side >= 1)
        icon_side = side;
}

}  // namespace win16
