/*
 * Opens real message boxes and checks their button texts, answers, Esc handling and layout.
 * MessageBox does not return until the box is answered, so a single-shot timer is armed first and
 * the call made after it; the callback then runs inside the box's event loop, inspects the box and
 * presses something. A callback that finds the box not ready arms itself again after 20 ms.
 * Results travel back through locals captured by reference, which are read once MessageBox has
 * returned.
 */
#include "win16/user/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "tests/win16/user/controls/dialog_fixture.h"
#include "win16/kernel/cp932.h"
#include "win16/user/qt/widget_windows.h"

namespace win16::user::controls::testing {
namespace {

using MessageBoxTest = DialogTest;

// The buttons of the message box that is open now, by their texts.
std::vector<QAbstractButton*> OpenButtons() {
    std::vector<QAbstractButton*> buttons;
    // The layer's active window: Qt's may lag behind on a loaded machine.
    QWidget* active = win16::user::qt::WidgetWindows::Current()->DialogOf(GetActiveWindow());
    // An empty list tells the caller that no box is up yet, so it can try again later.
    if (active == nullptr)
        return buttons;
    for (QAbstractButton* button : active->findChildren<QAbstractButton*>())
        buttons.push_back(button);
    return buttons;
}

// The third row, for example, expects OK and then ｷｬﾝｾﾙ, clicks index 1 and wants IDCANCEL. Esc
// gives IDCANCEL where there is a cancel button, but IDOK in a box that has OK alone.
TEST_F(MessageBoxTest, EachKindHasItsJapaneseButtonsAndAnswersWithThePressedOne) {
    struct Case {
        UINT type;
        std::vector<QString> texts;
        int press;  // index of the button to click; -1: Esc
        int answer;
    };
    const Case cases[] = {
        {MB_OK, {"OK"}, 0, IDOK},
        {MB_OK, {"OK"}, -1, IDOK},
        {MB_OKCANCEL | MB_ICONEXCLAMATION, {"OK", "ｷｬﾝｾﾙ"}, 1, IDCANCEL},
        {MB_OKCANCEL, {"OK", "ｷｬﾝｾﾙ"}, -1, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, {"はい(&Y)", "いいえ(&N)"}, 1, IDNO},
        {MB_YESNOCANCEL, {"はい(&Y)", "いいえ(&N)", "ｷｬﾝｾﾙ"}, 0, IDYES},
    };
    for (const Case& c : cases) {
        std::vector<QString> seen;
        // A loaded machine may show the box later than the first look: look
        // again until its buttons and focus are there.
        std::function<void()> act;
        // The lambda captures act itself so that it can go back on the timer. Its references stay
        // valid because MessageBox blocks below, and once a button or key is pressed no further
        // timer is armed.
        act = [&] {
            const std::vector<QAbstractButton*> buttons = OpenButtons();
            if (buttons.empty() || QApplication::focusWidget() == nullptr) {
                QTimer::singleShot(20, act);
                return;
            }
            for (QAbstractButton* button : buttons)
                seen.push_back(button->text());
            // An index past the last button goes to Esc as well, instead of reading outside the
            // vector.
            if (c.press >= 0 && static_cast<std::size_t>(c.press) < buttons.size())
                QTest::mouseClick(buttons[static_cast<std::size_t>(c.press)], Qt::LeftButton);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        };
        // This has to come before MessageBox, since nothing after that call runs while the box is
        // open.
        QTimer::singleShot(50, act);
        // 選択 under the caption ミルテア.
        const int answer =
            MessageBox(0, "\x91\x49\x91\xF0", "\x83\x7E\x83\x8B\x83\x65\x83\x41", c.type);
        EXPECT_EQ(answer, c.answer) << c.type;
        EXPECT_EQ(seen, c.texts) << c.type;
    }
}

// A box with only Yes and No must stay open on Esc. The first round presses Esc and the second, 50
// ms later, presses Alt+N, the mnemonic of いいえ(&N), which ends the box with IDNO.
TEST_F(MessageBoxTest, EscDoesNothingWhereThereIsNoCancel) {
    int escapes = 0;
    std::function<void()> press;
    press = [&] {
        if (QApplication::focusWidget() == nullptr) {
            QTimer::singleShot(20, press);
            return;
        }
        // The counter goes from 0 to 1 on the Esc round and from 1 to 2 on the Alt+N round. Rounds
        // that only wait for focus return earlier and are not counted.
        if (escapes++ == 0) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTimer::singleShot(50, press);
            return;
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    };
    QTimer::singleShot(50, press);
    EXPECT_EQ(MessageBox(0, "?", "", MB_YESNO), IDNO);
    // Had Esc closed the box, the second round would not have run before MessageBox returned, and
    // the count would be 1.
    EXPECT_EQ(escapes, 2);
}

std::string Cp932(const char* utf8) {
    std::string text;
    EXPECT_TRUE(win16::Utf8ToCp932(utf8, text)) << utf8;
    return text;
}

// Pixels of the picture inside box whose colour is near colour.
int PixelsNear(const QImage& picture, QRect box, QColor colour) {
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                90)
                ++count;
        }
    return count;
}

// The rectangles are in logical pixels, while picture may hold more device pixels than that, so a
// rectangle must be scaled by the picture's ratio before it is used to index pixels.
struct Looks {
    QRect icon;  // of the icon static; empty without one
    QRect text;
    int text_needs = 0;  // the height its text needs at its width
    int line = 0;        // the height of one of its lines
    int buttons_top = 0;
    QSize client;
    QImage picture;
};

// The message box as it is shown: where its parts are, in its widget's
// logical pixels, and its picture.
Looks LooksOf(const std::string& text, UINT type) {
    Looks looks;
    std::function<void()> look;
    look = [&] {
        QWidget* box = QApplication::activeWindow();
        if (box == nullptr || QApplication::focusWidget() == nullptr) {
            QTimer::singleShot(20, look);
            return;
        }
        looks.client = box->size();
        // Starts at the box's lower edge so that the minimum taken over the buttons below ends at
        // the highest one.
        looks.buttons_top = box->height();
        for (QLabel* label : box->findChildren<QLabel*>()) {
            // A label with a pixmap is taken as the icon and one with text as the message; labels
            // with neither are passed over.
            if (!label->pixmap().isNull())
                looks.icon = label->geometry();
            else if (!label->text().isEmpty()) {
                looks.text = label->geometry();
                looks.text_needs = label->heightForWidth(label->width());
                looks.line = label->fontMetrics().lineSpacing();
            }
        }
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
            looks.buttons_top = std::min(looks.buttons_top, button->geometry().top());
        // The picture must be taken before Esc is pressed, while the box is still shown.
        looks.picture = box->grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    };
    QTimer::singleShot(50, look);
    MessageBox(0, text.c_str(), "", type);
    return looks;
}

TEST_F(MessageBoxTest, TheIconStandsLeftOfTheWholeTextAndTheButtonsBelowBoth) {
    const struct {
        const char* what;
        std::string text;
        UINT type;
        QColor mark;  // a colour only the icon has
        int lines;
    } cases[] = {
        {"hand",
         Cp932("新しいパスワードと再入力した新しいパスワードが一致していません。\n\n"
               "入力し直してください。"),
         MB_OK | MB_ICONHAND, QColor(0xE0, 0, 0), 3},
        {"hand, two lines",
         Cp932("古いパスワードが正しくありませんでした。.\n\n正しいパスワードを入力してください。"),
         MB_OK | MB_ICONHAND, QColor(0xE0, 0, 0), 3},
        {"question", Cp932("すべて登録できませんが、よろしいでしょうか。"),
         MB_OKCANCEL | MB_ICONQUESTION, QColor(0, 0, 0xC0), 1},
        {"exclamation", Cp932("削除します。"), MB_OKCANCEL | MB_ICONEXCLAMATION,
         QColor(0xFF, 0xD8, 0), 1},
        {"asterisk", "OK", MB_OK | MB_ICONASTERISK, QColor(0, 0, 0xC0), 1},
        {"none", Cp932("ヘルプを起動するのに必要なメモリが足りません。"), MB_OK, QColor(), 1},
    };
    for (const auto& c : cases) {
        const Looks looks = LooksOf(c.text, c.type);
        ASSERT_FALSE(looks.picture.isNull()) << c.what;
        // The needed height must lie from lines up to, but not including, lines + 1 line heights.
        // With 16-pixel lines and a text of 3 lines, the blank one counted, that is 48 to 63.
        EXPECT_GE(looks.text_needs, c.lines * looks.line) << c.what << ": its line breaks";
        EXPECT_LT(looks.text_needs, (c.lines + 1) * looks.line) << c.what << ": no other breaks";
        EXPECT_LE(looks.text_needs, looks.text.height()) << c.what << ": the text is cut off";
        EXPECT_LE(looks.text.right(), looks.client.width()) << c.what;
        EXPECT_LE(looks.text.bottom(), looks.buttons_top) << c.what;
        // The row without an icon carries an invalid colour; it must have no icon label, and the
        // icon checks are skipped.
        if (!c.mark.isValid()) {
            EXPECT_TRUE(looks.icon.isEmpty()) << c.what;
            continue;
        }
        ASSERT_FALSE(looks.icon.isEmpty()) << c.what << ": no icon";
        EXPECT_GE(looks.icon.width(), 32) << c.what;
        EXPECT_LT(looks.icon.right(), looks.text.left()) << c.what;
        EXPECT_LE(looks.icon.bottom(), looks.buttons_top) << c.what;
        const qreal ratio = looks.picture.devicePixelRatio();
        const QRect icon(looks.icon.topLeft() * ratio, looks.icon.size() * ratio);
        // More than a fiftieth of the icon's area must show the mark. A 32 by 32 icon at ratio 1
        // has 1024 pixels, so at least 21 must match; at ratio 2 it has 4096, so at least 82.
        EXPECT_GT(PixelsNear(looks.picture, icon, c.mark), icon.width() * icon.height() / 50)
            << c.what << ": the icon is not drawn";
    }
}

}  // namespace
}  // namespace win16::user::controls::testing
