/*
 * Paints real slider controls and checks the look by searching their pixels for the colours of the
 * enabled and disabled looks. Each Painted object creates a host and a slider, lets it paint once,
 * copies the pixels and tears the windows down, so the checks afterwards work on the copy alone.
 * Positions are found by colour instead of being fixed in the tests, which lets the same checks
 * run at both control sizes.
 */
#include "platform/slider_paint.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/companion.h"
#include "platform/slider_class.h"
#include "win16/gdi/gdi.h"
#include "win16/user/scroll_position.h"
#include "win16/user/user.h"

namespace {

constexpr HINSTANCE kCompanion = 0x5C1E;

// A painted slider's pixels.
class Painted {
public:
    // Does all the work with the windows. The order matters: attach, create, set range and state,
    // then paint, so that the single picture taken shows the final state.
    Painted(int width, int height, int position, bool enabled, bool focused)
        : width_(width), height_(height) {
        // The slider's window class exists only while something is attached, so this comes before
        // the slider is created.
        PxAttach(kCompanion);
        // The host class stays registered after the object is gone, so only the first Painted in
        // the process registers it.
        if (win16::user::FindWindowClass("PaintHost") == nullptr) {
            WNDCLASS plain{};
            plain.lpfnWndProc = DefWindowProc;
            plain.lpszClassName = "PaintHost";
            RegisterClass(&plain);
        }
        host_ = CreateWindow("PaintHost", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, 0, 0, 0,
                             nullptr);
        const HWND slider = CreateWindow(platform::kSliderClass, "", WS_CHILD | WS_VISIBLE, 0, 0,
                                         width, height, host_, 101, kCompanion, nullptr);
        // Finds the slider by its id, 101, within the host. The range 0 to 8 gives nine positions,
        // hence the nine ticks expected below.
        PxSliderInit(host_, 101, 0, 8, position);
        EnableWindow(slider, enabled ? TRUE : FALSE);
        if (focused)
            SetFocus(slider);
        // Makes the pending paint happen now, since GetPixel below reads what is already on the
        // surface.
        UpdateWindow(slider);
        const HDC dc = GetDC(slider);
        pixels_.resize(std::size_t(width) * std::size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels_[std::size_t(y * width + x)] = GetPixel(dc, x, y);
        ReleaseDC(slider, dc);
        SetFocus(0);
        DestroyWindow(host_);
        // Balances the attach above, after the host and its child slider have been destroyed.
        PxDetach(kCompanion);
    }

    // Does no range check: x = -1 would read the end of the row above, so callers must stay inside
    // the control.
    COLORREF At(int x, int y) const { return pixels_[std::size_t(y * width_ + x)]; }
    int Count(COLORREF colour) const {
        int n = 0;
        for (COLORREF p : pixels_)
            n += p == colour;
        return n;
    }
    // The first row holding colour, and its first and last column; -1 none.
    struct Span {
        int row = -1, first = -1, last = -1;
    };
    // Returns the topmost row that holds colour. The pixels between first and last may have other
    // colours, so the span is an extent and not a solid run.
    Span FirstRowOf(COLORREF colour) const {
        for (int y = 0; y < height_; ++y) {
            Span span{y, -1, -1};
            for (int x = 0; x < width_; ++x) {
                if (At(x, y) == colour) {
                    if (span.first < 0)
                        span.first = x;
                    span.last = x;
                }
            }
            if (span.first >= 0)
                return span;
        }
        return {};
    }
    // Runs of colour along row y.
    int RunsOn(int y, COLORREF colour) const {
        // A run is counted at its left end, where the pixel matches and its left neighbour does
        // not. Matches in columns 0, 1 and 3 give two runs. Testing x == 0 first keeps the
        // neighbour lookup inside the row.
        int runs = 0;
        for (int x = 0; x < width_; ++x)
            runs += At(x, y) == colour && (x == 0 || At(x - 1, y) != colour);
        return runs;
    }
    // Scans upward from the bottom and gives -1 when the colour is nowhere.
    int LastRowOf(COLORREF colour) const {
        for (int y = height_ - 1; y >= 0; --y)
            for (int x = 0; x < width_; ++x)
                if (At(x, y) == colour)
                    return y;
        return -1;
    }

private:
    int width_, height_;
    HWND host_ = 0;
    std::vector<COLORREF> pixels_;
};

// The wait-time slider at 96 DPI (75 x 10 dialog units) and at 192.
struct Size {
    int width, height;
};
// The small size has to come first, because the thumb width measured there is what the large one
// is compared with.
constexpr Size kSizes[] = {{150, 20}, {300, 40}};

TEST(SliderPaintTest, TheThumbWalksTheTrackStepByStepAndStaysWhole) {
    const auto& look = platform::EnabledSliderLook();
    int thumb_width_at_96 = 0;
    for (const Size size : kSizes) {
        // Below any column, so position 0 passes the comparison wherever its thumb starts.
        int previous = -1;
        for (int position = 0; position <= 8; ++position) {
            const Painted slider(size.width, size.height, position, true, false);
            const auto thumb = slider.FirstRowOf(look.thumb_edge);
            ASSERT_GE(thumb.first, 0) << position;
            EXPECT_GT(thumb.first, previous) << "thumb moves right at " << position;
            previous = thumb.first;
            const int thumb_width = thumb.last - thumb.first + 1;
            if (position == 0) {
                // The thumb must begin within the first 5 columns of the small slider and the
                // first 10 of the large one.
                EXPECT_LT(thumb.first, size.height / 4) << "starts at the left";
                if (size.height == 20) {
                    thumb_width_at_96 = thumb_width;
                } else {
                    EXPECT_EQ(thumb_width, 2 * thumb_width_at_96) << "scales with the control";
                }
            }
            if (position == 8) {
                // For the small slider the limit is 150 - 1 - 5 = 144, so the thumb must reach
                // column 145 or beyond.
                EXPECT_GT(thumb.last, size.width - 1 - size.height / 4) << "ends at the right";
            }
            // The track runs through the thumb's middle, filled up to it and plain after.
            const int track_row = (thumb.row + slider.LastRowOf(look.thumb_edge)) / 2;
            // At position 0 nothing is filled yet, and two pixels left of the thumb may not be
            // track at all. The check on the right leaves out position 8 for the same reason.
            if (position > 0) {
                EXPECT_EQ(slider.At(thumb.first - 2, track_row), look.filled) << position;
            }
            if (position < 8) {
                EXPECT_EQ(slider.At(thumb.last + 2, track_row), look.track) << position;
            }
            // One tick per step below the thumb.
            const int tick_row = slider.LastRowOf(look.tick);
            // Also catches a slider without ticks, for which tick_row is -1.
            ASSERT_GT(tick_row, thumb.row);
            EXPECT_EQ(slider.RunsOn(tick_row, look.tick), 9) << size.height << " " << position;
            EXPECT_EQ(slider.Count(look.focus), 0) << "no focus, no ring";
        }
    }
}

TEST(SliderPaintTest, FocusDrawsADottedRingAndDisabledLosesTheAccent) {
    const auto& look = platform::EnabledSliderLook();
    const auto& grey = platform::DisabledSliderLook();
    for (const Size size : kSizes) {
        const Painted focused(size.width, size.height, 3, true, true);
        // The ring's line width grows with the control: 1 pixel at height 20 and 2 at height 40.
        const int line = size.height / 20;
        // Dots of one line's length along the top edge.
        EXPECT_EQ(focused.RunsOn(0, look.focus), (size.width + 2 * line - 1) / (2 * line));
        EXPECT_EQ(focused.At(0, size.height - 1), look.focus);
        EXPECT_EQ(focused.At(size.width / 2, size.height / 2), look.face) << "the ring is a ring";

        const Painted disabled(size.width, size.height, 3, false, false);
        // These two counts work only while the disabled look uses neither of these enabled
        // colours.
        EXPECT_EQ(disabled.Count(look.filled), 0);
        EXPECT_EQ(disabled.Count(look.thumb_edge), 0);
        EXPECT_GT(disabled.Count(grey.thumb_edge), 0);
        // Disabled, the slider still has to show all nine ticks, in the grey look's colour.
        EXPECT_EQ(disabled.RunsOn(disabled.LastRowOf(grey.tick), grey.tick), 9);
    }
}

}  // namespace
