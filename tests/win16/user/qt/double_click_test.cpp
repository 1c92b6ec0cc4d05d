/*
 * Checks the rule that joins two presses into a double-click: the same window and button, close
 * together in place and time. Press returns true when a press completes a pair with the one
 * before, and a completed pair is then forgotten. Doubled ends a pair from outside, for a
 * double-click that was recognised elsewhere.
 */
#include "win16/user/qt/double_click.h"

#include <gtest/gtest.h>

namespace win16::user::qt {
namespace {

constexpr HWND kList = 0x100;
constexpr HWND kOther = 0x101;

struct Press {
    HWND window;
    Qt::MouseButton button;
    unsigned long time;
    QPoint at;
};

struct Case {
    const char* what;
    Press second;
    bool doubled;
};

TEST(DoubleClicksTest, ASecondPressPairsOnlyOnTheSameWindowSoonAndNear) {
    const Press first{kList, Qt::LeftButton, 1000, {50, 50}};
    // With a limit of 500 and a first press at 1000, a press at 1499 still pairs but one at 1500
    // does not. A pixel off in both directions is near enough, and two pixels across are not. The
    // times are unsigned, so the press at 900 checks that an earlier time does not pass for a
    // short gap.
    for (const Case& c : {
             Case{"same place soon", {kList, Qt::LeftButton, 1041, {50, 50}}, true},
             Case{"a pixel off", {kList, Qt::LeftButton, 1041, {51, 49}}, true},
             Case{"outside the rectangle", {kList, Qt::LeftButton, 1041, {52, 50}}, false},
             Case{"just within the time", {kList, Qt::LeftButton, 1499, {50, 50}}, true},
             Case{"at the time", {kList, Qt::LeftButton, 1500, {50, 50}}, false},
             Case{"another window", {kOther, Qt::LeftButton, 1041, {50, 50}}, false},
             Case{"another button", {kList, Qt::RightButton, 1041, {50, 50}}, false},
             Case{"an earlier time", {kList, Qt::LeftButton, 900, {50, 50}}, false},
         }) {
        // A new object for each case keeps the presses of the case before from pairing with this
        // one's first press.
        DoubleClicks clicks(500);
        ASSERT_FALSE(clicks.Press(first.window, first.button, first.time, first.at));
        EXPECT_EQ(clicks.Press(c.second.window, c.second.button, c.second.time, c.second.at),
                  c.doubled)
            << c.what;
    }
}

TEST(DoubleClicksTest, ThePressAfterADoubleClickStartsANewPair) {
    DoubleClicks clicks(500);
    const QPoint at(10, 10);
    // Time 0 counts as a real press and not as "none yet", since the press at 41 pairs with it.
    EXPECT_FALSE(clicks.Press(kList, Qt::LeftButton, 0, at));
    EXPECT_TRUE(clicks.Press(kList, Qt::LeftButton, 41, at));
    EXPECT_FALSE(clicks.Press(kList, Qt::LeftButton, 82, at)) << "a third press is a press";
    // The press at 82 became the first of a new pair, which this one completes.
    EXPECT_TRUE(clicks.Press(kList, Qt::LeftButton, 123, at));
    clicks.Press(kList, Qt::LeftButton, 1000, at);
    clicks.Doubled();
    // Without Doubled, this press would pair with the one at 1000, as it is only 41 later and in
    // the same place.
    EXPECT_FALSE(clicks.Press(kList, Qt::LeftButton, 1041, at))
        << "a double-click judged elsewhere ends the pair too";
}

}  // namespace
}  // namespace win16::user::qt
