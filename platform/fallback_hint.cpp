#include "platform/fallback_hint.h"

#include <algorithm>
#include <string>

#include "win16/gdi/device_context.h"
#include "win16/gdi/text_out.h"
#include "win16/kernel/cp932.h"

namespace platform {

RECT DrawFallbackHint(HDC dc, int width, int height, bool black_background) {
    std::string hint;
    if (!win16::Utf8ToCp932("「画面の設定」で絵を加えてください", hint))
        return {};
    // Large enough to read across a room, quiet enough not to glare.
    const int text_height = std::clamp(height / 28, 12, 48);
    const win16::gdi::TextExtent extent = win16::gdi::MeasureTextLine(hint, text_height);
    if (extent.width == 0)
        return {};
    const int left = (width - extent.width) / 2;
    const int top = (height - extent.height) / 2;
    SetTextColor(dc, black_background ? RGB(150, 150, 160) : RGB(100, 100, 110));
    if (!win16::gdi::DrawTextLine(dc, left, top, hint, text_height))
        return {};
    return RECT{left, top, left + extent.width, top + extent.height};
}

}  // namespace platform
