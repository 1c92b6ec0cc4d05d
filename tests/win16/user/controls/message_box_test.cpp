#include "win16/user/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "tests/win16/user/controls/dialog_fixture.h"
#include "win16/user/qt/widget_windows.h"

namespace win16::user::controls::testing {
namespace {

using MessageBoxTest = DialogTest;

// The buttons of the message box that is open now, by their texts.
std::vector<QAbstractButton*> OpenButtons() {
    std::vector<QAbstractButton*> buttons;
    QWidget* active = QApplication::activeWindow();
    if (active == nullptr)
        return buttons;
    for (QAbstractButton* button : active->findChildren<QAbstractButton*>())
        buttons.push_back(button);
    return buttons;
}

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
        QTimer::singleShot(50, [&] {
            const std::vector<QAbstractButton*> buttons = OpenButtons();
            for (QAbstractButton* button : buttons)
                seen.push_back(button->text());
            if (c.press >= 0 && static_cast<std::size_t>(c.press) < buttons.size())
                QTest::mouseClick(buttons[static_cast<std::size_t>(c.press)], Qt::LeftButton);
            else if (QApplication::focusWidget() != nullptr)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        // 選択 under the caption ミルテア.
        const int answer =
            MessageBox(0, "\x91\x49\x91\xF0", "\x83\x7E\x83\x8B\x83\x65\x83\x41", c.type);
        EXPECT_EQ(answer, c.answer) << c.type;
        EXPECT_EQ(seen, c.texts) << c.type;
    }
}

TEST_F(MessageBoxTest, EscDoesNothingWhereThereIsNoCancel) {
    int escapes = 0;
    std::function<void()> press;
    press = [&] {
        if (escapes++ == 0) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTimer::singleShot(50, press);
            return;
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    };
    QTimer::singleShot(50, press);
    EXPECT_EQ(MessageBox(0, "?", "", MB_YESNO), IDNO);
    EXPECT_EQ(escapes, 2);
}

}  // namespace
}  // namespace win16::user::controls::testing
