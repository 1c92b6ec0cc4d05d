#include "platform/fallback_hint.h"

#include <algorithm>
#include <string>
#include <vector>

#include "win16/gdi/device_context.h"
#include "win16/gdi/text_out.h"
#include "win16/kernel/cp932.h"

namespace platform {
namespace {

// The hint on one line, and broken in two for narrow windows such as the
// preview.
const std::vector<std::vector<const char*>>& Layouts() {
    static const std::vector<std::vector<const char*>> layouts = {
        {"「画面の設定」で絵を加えてください"},
        {"「画面の設定」で", "絵を加えてください"},
    };
    return layouts;
}

constexpr int kSmallestHeight = 8;

struct Layout {
    std::vector<std::string> lines;  // code page 932
    int text_height = 0;
    int width = 0;  // of the widest line
    int line_height = 0;
};

bool Measure(Layout& layout) {
    layout.width = 0;
    for (const std::string& line : layout.lines) {
        const win16::gdi::TextExtent extent = win16::gdi::MeasureTextLine(line, layout.text_height);
        if (extent.width == 0)
            return false;
        layout.width = std::max(layout.width, extent.width);
        layout.line_height = extent.height;
    }
    return true;
}

// The layout whose text can be largest within the width, no larger than the
// preferred size for the screen and no smaller than legible; the first of
// equals, so a line is broken only when that makes it larger.
bool Choose(int width, int height, Layout& chosen) {
    const int preferred = std::clamp(height / 28, 12, 48);
    const int room = std::max(1, width * 9 / 10);
    bool found = false;
    for (const std::vector<const char*>& lines : Layouts()) {
        Layout layout;
        for (const char* utf8 : lines) {
            std::string line;
            if (!win16::Utf8ToCp932(utf8, line))
                return false;
            layout.lines.push_back(line);
        }
        layout.text_height = preferred;
        if (!Measure(layout))
            return false;
        if (layout.width > room) {
            layout.text_height =
                std::max(kSmallestHeight, layout.text_height * room / layout.width);
            if (!Measure(layout))
                return false;
        }
        if (!found || layout.text_height > chosen.text_height)
            chosen = layout;
        found = true;
    }
    return found;
}

}  // namespace

RECT DrawFallbackHint(HDC dc, int width, int height, bool black_background) {
    Layout layout;
    if (!Choose(width, height, layout))
        return {};
    const int total = layout.line_height * int(layout.lines.size());
    const int top = (height - total) / 2;
    SetTextColor(dc, black_background ? RGB(150, 150, 160) : RGB(100, 100, 110));
    RECT box{width, top, 0, top + total};
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const std::string& line = layout.lines[i];
        const int line_width = win16::gdi::MeasureTextLine(line, layout.text_height).width;
        const int left = (width - line_width) / 2;
        const int y = top + int(i) * layout.line_height;
        if (!win16::gdi::DrawTextLine(dc, left, y, line, layout.text_height))
            return {};
        box.left = std::min(box.left, left);
        box.right = std::max(box.right, left + line_width);
    }
    return box;
}

}  // namespace platform
