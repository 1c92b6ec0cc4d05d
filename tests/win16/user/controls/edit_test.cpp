/*
 * Types into edit controls through Qt and reads the outcome back through Win16 messages, where
 * lengths and positions are bytes of code page 932 while the widget counts characters. Typed keys
 * take effect when the queue runs, so a pump stands between typing and reading. TypedEdit gives
 * the selection tests a focused edit with known text; the rest check the length limit, the
 * notifications and the password style.
 */
#include <QLineEdit>
#include <QTest>

#include "tests/win16/user/controls/dialog_fixture.h"

namespace win16::user::controls::testing {
namespace {

// Characters as a keyboard (or an input method's key) types them.
void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

class EditTest : public DialogTest {
protected:
    // The form open with its edit focused and text typed into it; the
    // edit's widget.
    QWidget* TypedEdit(HWND& dialog, const QString& text) {
        // The handle goes back through the reference, because the tests need it for messages and
        // the return value is the widget.
        dialog = Open(FormTemplates(), kFormDialog);
        SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, kEdit), TRUE);
        Pump(dialog);
        QWidget* edit = Widget(dialog, kEdit);
        Type(edit, text);
        Pump(dialog);
        return edit;
    }
};

TEST_F(EditTest, TheLimitCountsBytesOfCodePage932) {
    const HWND dialog = Open(FormTemplates(), kFormDialog);
    SendDlgItemMessage(dialog, kEdit, EM_LIMITTEXT, 5, 0);
    SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, kEdit), TRUE);
    Pump(dialog);
    Commands().clear();
    // Two bytes each: the third would make six.
    Type(Widget(dialog, kEdit), QStringLiteral("あいう"));
    Pump(dialog);
    char text[16];
    // あ and い make four bytes; う would make six, over the limit of five, and is refused whole
    // rather than cut in half.
    EXPECT_EQ(GetDlgItemText(dialog, kEdit, text, sizeof text), 4);
    EXPECT_STREQ(text, "\x82\xA0\x82\xA2");
    // One byte still fits.
    Type(Widget(dialog, kEdit), QStringLiteral("ab"));
    Pump(dialog);
    GetDlgItemText(dialog, kEdit, text, sizeof text);
    EXPECT_STREQ(text,
                 "\x82\xA0\x82\xA2"
                 "a");
    // One change each for あ, い and a. The refused う and b send nothing.
    EXPECT_EQ(CodesOf(kEdit), (std::vector<WORD>{EN_CHANGE, EN_CHANGE, EN_CHANGE}));
}

TEST_F(EditTest, TheSelectionIsInBytesOfCodePage932AndIsTheCaretWhenEmpty) {
    HWND dialog = 0;
    QWidget* edit = TypedEdit(dialog, QStringLiteral("aあいb"));
    // The start is in the low word and the end in the high word. The characters of aあいb begin at
    // bytes 0, 1, 3 and 5, and the text ends at 6.
    const auto selection = [&] {
        return static_cast<DWORD>(SendDlgItemMessage(dialog, kEdit, EM_GETSEL, 0, 0));
    };
    EXPECT_EQ(selection(), MAKELONG(6, 6)) << "the caret after the last byte";
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Left);
    Pump(dialog);
    EXPECT_EQ(selection(), MAKELONG(3, 3)) << "the caret after あ";
    // Extends the selection from 3 back to 1. The answer is still the lower position first,
    // whichever end the caret is at.
    qobject_cast<QLineEdit*>(edit)->cursorBackward(true);
    EXPECT_EQ(selection(), MAKELONG(1, 3)) << "あ selected from the right";
    // In Win16 both ends travel in lParam. Bytes 3 to 6 are the third and fourth characters.
    SendDlgItemMessage(dialog, kEdit, EM_SETSEL, 0, MAKELONG(3, 6));
    EXPECT_EQ(selection(), MAKELONG(3, 6));
    EXPECT_EQ(qobject_cast<QLineEdit*>(edit)->selectedText(), QStringLiteral("いb"));
}

TEST_F(EditTest, KeysSelectWithTheModifiersTheyWereTypedWith) {
    HWND dialog = 0;
    QWidget* edit = TypedEdit(dialog, QStringLiteral("abcd"));
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        DWORD selection;
    };
    // The rows are one sequence, each starting from the selection the one before left: caret at 4,
    // then 3-4, 0-4, back to 4, then 3-4. Reordering them changes the expected values.
    const Case cases[] = {
        {"Shift+Left takes the last letter", Qt::Key_Left, Qt::ShiftModifier, MAKELONG(3, 4)},
        {"Shift+Home the rest to the start", Qt::Key_Home, Qt::ShiftModifier, MAKELONG(0, 4)},
        {"End alone ends the selection", Qt::Key_End, Qt::NoModifier, MAKELONG(4, 4)},
        {"Shift+Left again", Qt::Key_Left, Qt::ShiftModifier, MAKELONG(3, 4)},
    };
    for (const Case& c : cases) {
        // Qt replays the key only once the queue runs, when no modifier is
        // held any more.
        QTest::keyClick(edit, c.key, c.modifiers);
        Pump(dialog);
        EXPECT_EQ(static_cast<DWORD>(SendDlgItemMessage(dialog, kEdit, EM_GETSEL, 0, 0)),
                  c.selection)
            << c.what;
    }
}

TEST_F(EditTest, FocusComesAndGoesWithNotifications) {
    const HWND dialog = Open(FormTemplates(), kFormDialog);
    // The focus starts elsewhere, so that its arrival in the edit is a real change.
    SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, kBlack), TRUE);
    Pump(dialog);
    Commands().clear();
    SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, kEdit), TRUE);
    SendMessage(dialog, WM_NEXTDLGCTL, GetDlgItem(dialog, kBlack), TRUE);
    // No pump comes before this, so both notifications must have been sent during the two
    // messages.
    EXPECT_EQ(CodesOf(kEdit), (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS}));
}

TEST_F(EditTest, APasswordEditHidesWhatIsTyped) {
    constexpr DialogItemTemplate items[] = {
        {DialogClass::Edit, nullptr, "", 50, 5, 5, 80, 12,
         WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_PASSWORD, 0},
    };
    const DialogTemplate templates[] = {
        {20, WS_POPUP | WS_VISIBLE, 0, 0, 100, 30, "", nullptr, 0, items}};
    const HWND dialog = Open(templates, 20);
    const auto* edit = qobject_cast<QLineEdit*>(Widget(dialog, 50));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    QTest::keyClicks(Widget(dialog, 50), QStringLiteral("pw"));
    Pump(dialog);
    char text[8];
    GetDlgItemText(dialog, 50, text, sizeof text);
    // The style changes what is shown, not what the program reads.
    EXPECT_STREQ(text, "pw");
}

}  // namespace
}  // namespace win16::user::controls::testing
