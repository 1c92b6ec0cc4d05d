/*
 * Drives the slider control through its window class, its two helper calls and plain window
 * messages. The host window's procedure records each WM_HSCROLL it receives and passes it on to
 * PxSliderScroll, as a dialog would, so a test can compare both the messages sent and the position
 * reached. The record is shared by the whole program and has to be cleared before each step that
 * is checked. Attaching registers the class, so the fixture attaches before a slider is made and
 * detaches after its host is gone.
 */
#include "platform/slider_class.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/companion.h"
#include "win16/gdi/gdi.h"
#include "win16/user/scroll_position.h"
#include "win16/user/user.h"

namespace {

constexpr HINSTANCE kCompanion = 0x5C1D;
constexpr WORD kSliderId = 101;
constexpr char kHostClass[] = "SliderHost";

// One WM_HSCROLL as the host saw it. The defaulted comparison lets a test check a whole sequence,
// order included, in one EXPECT_EQ.
struct Scroll {
    WPARAM code;
    int position;
    HWND control;
    bool operator==(const Scroll&) const = default;
};

// A window procedure gets no pointer to the fixture, so the record lives in a function-level
// static that both can reach.
std::vector<Scroll>& Scrolls() {
    static std::vector<Scroll> scrolls;
    return scrolls;
}

// As the configuration dialog does: every WM_HSCROLL goes to PxSliderScroll.
LRESULT HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HSCROLL) {
        // The position travels as 16 bits; going through short restores the sign, so that -4 does
        // not arrive as 65532.
        const int position = short(LOWORD(DWORD(lParam)));
        const HWND control = HIWORD(DWORD(lParam));
        Scrolls().push_back({wParam, position, control});
        // For the thumb codes the position is the target; the line, page and end codes work from
        // the slider's current position and ignore it.
        PxSliderScroll(window, WORD(wParam), control, position);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Packs x into the low word and y into the high one, as mouse messages carry them. A negative x
// survives as its 16-bit pattern: -30 becomes 65506.
LPARAM At(int x, int y) {
    return MAKELONG(WORD(x), WORD(y));
}

class SliderTest : public ::testing::Test {
protected:
    SliderTest() {
        PxAttach(kCompanion);
        // The host class outlives each test, so it is registered once and found again by the later
        // ones.
        if (win16::user::FindWindowClass(kHostClass) == nullptr) {
            WNDCLASS host{};
            host.lpfnWndProc = HostProc;
            host.lpszClassName = kHostClass;
            EXPECT_NE(RegisterClass(&host), 0);
        }
        Scrolls().clear();
    }
    ~SliderTest() override {
        // Destroying the host takes its child slider with it, before the detach that may remove
        // the slider's class.
        DestroyWindow(host_);
        PxDetach(kCompanion);
        SetFocus(0);
    }

    // A slider of width x height in a host window, set up as the wait-time
    // slider is.
    HWND MakeSlider(int width = 150, int height = 20, int position = 3) {
        // The host is 20 pixels larger each way, which leaves a margin of 10 around the slider.
        // The handle in host_ is overwritten, so a test that makes a second slider destroys the
        // first host itself.
        host_ = CreateWindow(kHostClass, "", WS_POPUP | WS_VISIBLE, 0, 0, width + 20, height + 20,
                             0, 0, 0, nullptr);
        const HWND slider =
            CreateWindow(platform::kSliderClass, "r", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10,
                         width, height, host_, kSliderId, kCompanion, nullptr);
        EXPECT_NE(slider, 0);
        PxSliderInit(host_, kSliderId, 0, 8, position);
        // Drops whatever creation and setup may have recorded, so each test starts from an empty
        // list.
        Scrolls().clear();
        return slider;
    }

    HWND host_ = 0;
};

TEST_F(SliderTest, TheClassComesWithTheFirstAttachAndGoesWithTheLast) {
    EXPECT_NE(win16::user::FindWindowClass("qvslider"), nullptr);
    // The fixture already attached once, so this pair goes to two and back to one, and the class
    // must survive it. The lookups use both spellings because class names ignore case.
    PxAttach(kCompanion);
    PxDetach(kCompanion);
    EXPECT_NE(win16::user::FindWindowClass("QVSLIDER"), nullptr) << "still attached once";
    PxDetach(kCompanion);
    EXPECT_EQ(win16::user::FindWindowClass("QVSLIDER"), nullptr);
    PxAttach(kCompanion);  // for the fixture's own detach
    EXPECT_NE(win16::user::FindWindowClass("QVSLIDER"), nullptr);
}

TEST_F(SliderTest, InitSetsRangeAndPositionOfTheSliderWithThatId) {
    const HWND slider = MakeSlider();
    // Positions outside the range are clamped to its nearer end: 12 in 0 to 8 becomes 8, -3
    // becomes 0, and 0 in 2 to 5 becomes 2. An empty range, 0 to 0, is accepted and holds only 0.
    const struct {
        int minimum, maximum, position, want;
    } cases[] = {{0, 8, 4, 4}, {0, 8, 12, 8}, {0, 8, -3, 0}, {2, 5, 0, 2}, {0, 0, 7, 0}};
    for (const auto& c : cases) {
        PxSliderInit(host_, kSliderId, c.minimum, c.maximum, c.position);
        int minimum = -1, maximum = -1;
        GetScrollRange(slider, SB_CTL, &minimum, &maximum);
        EXPECT_EQ(minimum, c.minimum);
        EXPECT_EQ(maximum, c.maximum);
        EXPECT_EQ(GetScrollPos(slider, SB_CTL), c.want) << c.position;
    }
    PxSliderInit(host_, kSliderId, 0, 8, 6);
    PxSliderInit(host_, 102, 0, 8, 1);        // no such control
    PxSliderInit(0, kSliderId, 0, 8, 1);      // no dialog
    PxSliderInit(host_, kSliderId, 8, 0, 1);  // a range upside down is refused whole
    // The position is still 6, so none of the three calls above touched this slider.
    EXPECT_EQ(GetScrollPos(slider, SB_CTL), 6);
    EXPECT_TRUE(Scrolls().empty()) << "setting up tells the parent nothing";
}

TEST_F(SliderTest, ScrollCodesMoveWithinTheRange) {
    const HWND slider = MakeSlider();
    // A line is one step and a page two, so from 3 a page goes to 1 or 5, and from 7 a page right
    // stops at 8. SB_ENDSCROLL and the unknown code 99 come with position 7 and must still leave
    // the slider at 3.
    const struct {
        int from;
        WPARAM code;
        int position;
        int want;
    } cases[] = {
        {3, SB_LINELEFT, 0, 2},    {3, SB_LINERIGHT, 0, 4},      {3, SB_PAGELEFT, 0, 1},
        {3, SB_PAGERIGHT, 0, 5},   {3, SB_THUMBTRACK, 7, 7},     {3, SB_THUMBPOSITION, 6, 6},
        {3, SB_THUMBTRACK, 20, 8}, {3, SB_THUMBPOSITION, -4, 0}, {3, SB_LEFT, 0, 0},
        {3, SB_RIGHT, 0, 8},       {3, SB_ENDSCROLL, 7, 3},      {3, 99, 7, 3},
        {0, SB_LINELEFT, 0, 0},    {1, SB_PAGELEFT, 0, 0},       {8, SB_LINERIGHT, 0, 8},
        {7, SB_PAGERIGHT, 0, 8},
    };
    for (const auto& c : cases) {
        // Sets the start directly, so each case stands alone and does not build on the one before.
        SetScrollPos(slider, SB_CTL, c.from, FALSE);
        PxSliderScroll(host_, WORD(c.code), slider, c.position);
        EXPECT_EQ(GetScrollPos(slider, SB_CTL), c.want) << "code " << c.code << " from " << c.from;
    }
    // Only sliders move.
    SetScrollRange(host_, SB_CTL, 0, 8, FALSE);
    // The host is given a range of its own first, so a wrongly accepted SB_RIGHT would show as
    // position 8.
    PxSliderScroll(host_, SB_RIGHT, host_, 0);
    EXPECT_EQ(GetScrollPos(host_, SB_CTL), 0);
    PxSliderScroll(host_, SB_RIGHT, 0, 0);
}

// Input as messages: the window layer does not yet route the pointer and
// the keys to children, so these send what it will post.
TEST_F(SliderTest, MessagesKeysScrollAndTheirReleaseEndsTheScroll) {
    const HWND slider = MakeSlider();
    EXPECT_EQ(SendMessage(slider, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    // The rows build on one another: the slider starts at 3 and each key begins where the last one
    // ended, so reordering them changes the expected positions.
    const struct {
        WPARAM key;
        WPARAM code;
        int after;
    } keys[] = {{VK_RIGHT, SB_LINERIGHT, 4}, {VK_DOWN, SB_LINERIGHT, 5}, {VK_LEFT, SB_LINELEFT, 4},
                {VK_UP, SB_LINELEFT, 3},     {VK_NEXT, SB_PAGERIGHT, 5}, {VK_PRIOR, SB_PAGELEFT, 3},
                {VK_END, SB_RIGHT, 8},       {VK_HOME, SB_LEFT, 0}};
    for (const auto& k : keys) {
        // The key press reports the position from before the step, and the release reports the one
        // after it. Right from 3 gives SB_LINERIGHT with 3, then SB_ENDSCROLL with 4.
        const int before = GetScrollPos(slider, SB_CTL);
        Scrolls().clear();
        SendMessage(slider, WM_KEYDOWN, k.key, 1);
        SendMessage(slider, WM_KEYUP, k.key, 1);
        EXPECT_EQ(Scrolls(),
                  (std::vector<Scroll>{{k.code, before, slider}, {SB_ENDSCROLL, k.after, slider}}))
            << "key " << k.key;
        EXPECT_EQ(GetScrollPos(slider, SB_CTL), k.after);
    }
    Scrolls().clear();
    // Keys without a scroll meaning must send nothing to the parent.
    SendMessage(slider, WM_KEYDOWN, 'A', 1);
    SendMessage(slider, WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_TRUE(Scrolls().empty());
}

TEST_F(SliderTest, MessagesAClickOnTheTrackPagesTowardIt) {
    const HWND slider = MakeSlider(150, 20, 4);
    // Position 4 of 8 puts the thumb in the middle; the ends are track.
    SendMessage(slider, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 10));
    SendMessage(slider, WM_LBUTTONUP, 0, At(5, 10));
    SendMessage(slider, WM_LBUTTONDOWN, MK_LBUTTON, At(145, 10));
    SendMessage(slider, WM_LBUTTONUP, 0, At(145, 10));
    // The first click pages from 4 to 2. At 2 the thumb is still left of x = 145, so the second
    // click pages back to 4. Each release adds its own SB_ENDSCROLL.
    EXPECT_EQ(Scrolls(), (std::vector<Scroll>{{SB_PAGELEFT, 4, slider},
                                              {SB_ENDSCROLL, 2, slider},
                                              {SB_PAGERIGHT, 2, slider},
                                              {SB_ENDSCROLL, 4, slider}}));
    EXPECT_EQ(GetFocus(), slider) << "a click takes the focus";
}

TEST_F(SliderTest, MessagesDraggingTheThumbTracksEachStepAndReleaseSettles) {
    for (const int height : {20, 40}) {
        // Keeps the proportions of the 150 x 20 slider: height 40 gives 300.
        const int width = height * 15 / 2;
        const HWND slider = MakeSlider(width, height, 0);
        // Find the thumb: the click that pages nothing.
        int grab = -1;
        // Presses column after column at position 0. A press on the track scrolls and is released
        // again; the first press that sends nothing has hit the thumb and is left held down, so
        // the drag below continues from it.
        for (int x = 0; x < width && grab < 0; ++x) {
            SendMessage(slider, WM_LBUTTONDOWN, MK_LBUTTON, At(x, height / 2));
            if (Scrolls().empty())
                grab = x;
            else
                SendMessage(slider, WM_LBUTTONUP, 0, At(x, height / 2));
            Scrolls().clear();
            // A press right of the thumb would have paged it away, so it goes back to 0 before the
            // next column is tried.
            SetScrollPos(slider, SB_CTL, 0, FALSE);
        }
        ASSERT_GE(grab, 0);
        // Sweep right in single pixels: each step once, in order, then back.
        std::vector<int> tracked;
        // Runs 20 pixels past the right edge, where the position must stay at 8 and send no
        // further message.
        for (int x = grab; x <= width + 20; ++x)
            SendMessage(slider, WM_MOUSEMOVE, MK_LBUTTON, At(x, height / 2));
        for (const Scroll& s : Scrolls()) {
            EXPECT_EQ(s.code, SB_THUMBTRACK);
            tracked.push_back(s.position);
        }
        EXPECT_EQ(tracked, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << height;
        EXPECT_EQ(GetScrollPos(slider, SB_CTL), 8);
        Scrolls().clear();
        // One jump from 8 to far left of the control sends a single SB_THUMBTRACK with the clamped
        // 0 and does not report the steps in between. The release then sends the final position
        // and the end of the scroll.
        SendMessage(slider, WM_MOUSEMOVE, MK_LBUTTON, At(-30, height / 2));
        SendMessage(slider, WM_LBUTTONUP, 0, At(-30, height / 2));
        EXPECT_EQ(Scrolls(), (std::vector<Scroll>{{SB_THUMBTRACK, 0, slider},
                                                  {SB_THUMBPOSITION, 0, slider},
                                                  {SB_ENDSCROLL, 0, slider}}));
        // MakeSlider replaces host_ on the next pass, so this host has to go now.
        DestroyWindow(host_);
    }
}

TEST_F(SliderTest, MessagesAPressEndsWhenItsReleaseCannotCome) {
    const HWND slider = MakeSlider(150, 20, 0);
    // Grabs the thumb at position 0 and moves it 20 pixels right. That is a single move, so
    // exactly one SB_THUMBTRACK is expected.
    const auto press_thumb = [&] {
        SendMessage(slider, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 10));
        SendMessage(slider, WM_MOUSEMOVE, MK_LBUTTON, At(25, 10));
    };
    // The pointer came back with the button up, the focus went, the
    // slider was disabled: each settles the drag once.
    const std::vector<std::function<void()>> ends = {
        [&] { SendMessage(slider, WM_MOUSEMOVE, 0, At(30, 10)); },
        [&] { SetFocus(host_); },
        [&] { EnableWindow(slider, FALSE); },
    };
    for (std::size_t i = 0; i < ends.size(); ++i) {
        SetScrollPos(slider, SB_CTL, 0, FALSE);
        // The last of the ends leaves the slider disabled, and a disabled slider would ignore the
        // press.
        EnableWindow(slider, TRUE);
        press_thumb();
        ASSERT_EQ(Scrolls().size(), 1u) << i;
        // The position is taken from the message, so the test does not depend on how many pixels
        // make a step.
        const int tracked = Scrolls()[0].position;
        Scrolls().clear();
        ends[i]();
        // By now the drag must already be over: this late release may add nothing to the two
        // messages expected below.
        SendMessage(slider, WM_LBUTTONUP, 0, At(30, 10));
        EXPECT_EQ(Scrolls(), (std::vector<Scroll>{{SB_THUMBPOSITION, tracked, slider},
                                                  {SB_ENDSCROLL, tracked, slider}}))
            << i;
        Scrolls().clear();
    }
    // Disabled, it answers nothing.
    SendMessage(slider, WM_LBUTTONDOWN, MK_LBUTTON, At(140, 10));
    SendMessage(slider, WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_TRUE(Scrolls().empty());
}

}  // namespace
