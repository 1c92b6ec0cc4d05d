#include "config/config_dialog.h"

#include <QApplication>
#include <QTest>
#include <QTextBrowser>
#include <functional>

#include "config/picture_list_dialog.h"
#include "host/help_filter_hook.h"
#include "platform/companion.h"
#include "resources/dialog_ids.h"
#include "resources/help_pages.h"
#include "settings/program.h"
#include "settings/settings.h"
#include "tests/config/config_dialog_fixture.h"
#include "win16/user/qt/widget_windows.h"
#include "win16/user/scroll_position.h"
#include "win16/user/user.h"
#include "win16/winhelp/help_window.h"

namespace config_test {
namespace {

using namespace resources;

const auto kConfigure = reinterpret_cast<FARPROC>(SCREENSAVERCONFIGUREDIALOG);

// The companion's help window, shown or not; nullptr before the first help.
QTextBrowser* CompanionHelp() {
    const QString name =
        QString::fromUtf8(std::string(win16::winhelp::kHelpWindowPrefix) + kCompanionHelpFile);
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name)
            return qobject_cast<QTextBrowser*>(widget);
    return nullptr;
}

class ConfigureTest : public ConfigDialogTest {
protected:
    HWND OpenConfigure() { return Open(IDD_CONFIGURE, kConfigure); }
    static int SliderPosition(HWND dialog) {
        return GetScrollPos(GetDlgItem(dialog, IDC_WAIT_SLIDER), SB_CTL);
    }
};

TEST_F(ConfigureTest, TwoClicksOnThePasswordSwitchRestoreItAndOnlyOkStoresIt) {
    WriteIni("[ミルテア]\r\n待ち時間=2分\r\n");
    const HWND dialog = OpenConfigure();
    const std::string stored = ReadIni();
    struct State {
        UINT checked;
        std::string caption;
        BOOL partner;
        int flag;
    };
    auto now = [&] {
        return State{IsDlgButtonChecked(dialog, IDC_PASSWORD_ON), Text(dialog, IDC_PASSWORD_ON),
                     IsWindowEnabled(GetDlgItem(dialog, IDC_PASSWORD_SET)), PasswordOn};
    };
    const State before = now();
    EXPECT_EQ(before.caption, "OFF");
    EXPECT_FALSE(before.partner);

    Click(dialog, IDC_PASSWORD_ON);
    const State on = now();
    EXPECT_EQ(on.checked, 1u);
    EXPECT_EQ(on.caption, "ON");
    EXPECT_TRUE(on.partner);
    EXPECT_EQ(on.flag, 1);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_PASSWORD_ON));
    EXPECT_EQ(ReadIni(), stored) << "the switch alone writes nothing";

    Click(dialog, IDC_PASSWORD_ON);
    const State again = now();
    EXPECT_EQ(again.checked, before.checked);
    EXPECT_EQ(again.caption, before.caption);
    EXPECT_EQ(again.partner, before.partner);
    EXPECT_EQ(again.flag, 0);
    EXPECT_EQ(SliderPosition(dialog), 5) << "2分 opens the slider at its step";
}

TEST_F(ConfigureTest, TheWaitTimeChangedByKeysShowsAtOnceAndOkStoresAllSevenValues) {
    WriteIni("[ミルテア]\r\n待ち時間=30秒\r\n切替色が黒=0\r\nおまかせモード=1\r\n");
    const HWND dialog = OpenConfigure();
    EXPECT_EQ(Text(dialog, IDC_WAIT_LABEL), "待ち時間(&T):30秒");
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_WHITE), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_BLACK), 0u);

    // Alt+T, the label's mnemonic, gives the slider the focus; the arrow
    // moves it one step.
    QWidget* face = Face(dialog);
    ASSERT_NE(face, nullptr);
    QTest::keyClick(face, Qt::Key_T, Qt::AltModifier);
    Pump();
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_WAIT_SLIDER));
    QTest::keyClick(face, Qt::Key_Right);
    Pump();
    EXPECT_EQ(SliderPosition(dialog), 4);
    EXPECT_EQ(Text(dialog, IDC_WAIT_LABEL), "待ち時間(&T):1分");

    Click(dialog, IDC_BLACK);
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_WHITE), 0u) << "one group";
    EXPECT_NE(ReadIni().find("待ち時間=30秒"), std::string::npos) << "nothing stored before OK";
    Click(dialog, IDC_OK);
    EXPECT_FALSE(IsWindowVisible(dialog));
    const std::string ini = ReadIni();
    for (const char* line : {"待ち時間=1分\r\n", "エフェクト=スクロール\r\n", "切替色が黒=1\r\n",
                             "おまかせモード=1\r\n", "パスワード保護=0\r\n", "サウンド=0\r\n"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << ini;
    EXPECT_NE(ini.find("音量="), std::string::npos);
}

TEST_F(ConfigureTest, CancelAndEscWriteNothingAndOddStoredValuesGiveSafeControls) {
    const std::string odd = "[ミルテア]\r\n待ち時間=7分\r\n切替色が黒=7\r\nパスワード保護=3\r\n";
    WriteIni(odd);
    HWND dialog = OpenConfigure();
    EXPECT_EQ(SliderPosition(dialog), 0);
    EXPECT_EQ(Text(dialog, IDC_WAIT_LABEL), "待ち時間(&T):すぐ");
    EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_WHITE) + IsDlgButtonChecked(dialog, IDC_BLACK), 0u);
    EXPECT_EQ(Text(dialog, IDC_PASSWORD_ON), "ON") << "another number reads as on";
    QTest::keyClick(Face(dialog), Qt::Key_Escape);
    Pump();
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_EQ(ReadIni(), odd);

    dialog = OpenConfigure();
    SendMessage(dialog, WM_COMMAND, IDC_OK, MAKELONG(GetDlgItem(dialog, IDC_OK), BN_CLICKED));
    const std::string ini = ReadIni();
    EXPECT_NE(ini.find("待ち時間=すぐ\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("切替色が黒=0\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("パスワード保護=1\r\n"), std::string::npos) << ini;
}

TEST_F(ConfigureTest, TheSliderPositionFromItsMessageShowsAndIsStored) {
    const HWND dialog = OpenConfigure();
    const HWND slider = GetDlgItem(dialog, IDC_WAIT_SLIDER);
    SendMessage(dialog, WM_HSCROLL, SB_THUMBPOSITION, MAKELONG(4, slider));
    EXPECT_EQ(Text(dialog, IDC_WAIT_LABEL), "待ち時間(&T):1分");
    // A scroll message of another control moves nothing.
    SendMessage(dialog, WM_HSCROLL, SB_THUMBPOSITION, MAKELONG(8, GetDlgItem(dialog, IDC_OK)));
    EXPECT_EQ(SliderPosition(dialog), 4);
    EXPECT_TRUE(SaveConfigSettings(dialog));
    EXPECT_NE(ReadIni().find("待ち時間=1分\r\n"), std::string::npos);
}

// The picture list is stored when its dialog ends with OK, whatever the
// configuration dialog does afterwards; the random mode waits for this
// dialog's OK. The focus is not moved after the picture list.
TEST_F(ConfigureTest, ThePictureListIsStoredAtOnceAndTheRandomModeOnlyByOk) {
    WriteIni(
        "[ミルテア]\r\n総数=2\r\n組み合わせ1=/p/a.fif,ブロック\r\n"
        "組み合わせ2=/p/b.fif,ねじれ\r\n");
    const HWND dialog = OpenConfigure();
    const HWND pictures = GetDlgItem(dialog, IDC_PICTURES);
    HWND list_dialog = 0;
    WhenModal([&] {
        list_dialog = GetActiveWindow();
        SendDlgItemMessage(list_dialog, IDC_ROWS, LB_SETSEL, TRUE, 0);
        // The question's own loop runs here; the next step answers it.
        SendMessage(list_dialog, WM_COMMAND, IDC_DELETE, 0);
        CheckDlgButton(list_dialog, IDC_RANDOM, 1);
        SendMessage(list_dialog, WM_COMMAND, IDC_OK, 0);
    });
    WhenModal([] { ClickInActive("OK"); }, 200);
    Click(dialog, IDC_PICTURES);
    Pump(300);
    ASSERT_NE(list_dialog, 0);
    EXPECT_NE(list_dialog, dialog);
    EXPECT_EQ(GetFocus(), pictures) << "the focus stays where the dialog manager put it";
    EXPECT_EQ(RandomEffects, 1);
    const std::string ini = ReadIni();
    EXPECT_NE(ini.find("総数=1\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("組み合わせ1=/p/b.fif,ねじれ"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("組み合わせ2"), std::string::npos) << ini;
    SendMessage(dialog, WM_COMMAND, IDC_CANCEL, 0);
    EXPECT_EQ(ReadIni(), ini) << "ｷｬﾝｾﾙ keeps the stored list and stores no mode";
}

// After the change-password or the sound dialog, confirmed or cancelled, OK
// has the focus and is the default button again.
TEST_F(ConfigureTest, OkHasTheFocusAfterThePasswordAndSoundDialogs) {
    WriteIni("[ミルテア]\r\nパスワード保護=1\r\n");
    const HWND dialog = OpenConfigure();
    struct Case {
        int button;
        std::function<void()> answer;
    };
    const auto confirm_password = [] {
        const HWND change = GetActiveWindow();
        SetDlgItemText(change, IDC_NEW_PASSWORD, "neko");
        SetDlgItemText(change, IDC_RETYPE_PASSWORD, "neko");
        ClickInActive("OK");
    };
    const auto cancel = [] { ClickInActive("ｷｬﾝｾﾙ"); };
    for (const Case& c : {Case{IDC_PASSWORD_SET, confirm_password}, Case{IDC_PASSWORD_SET, cancel},
                          Case{IDC_SOUND_SET, cancel}}) {
        HWND sub = 0;
        WhenModal(
            [&] {
                sub = GetActiveWindow();
                c.answer();
            },
            300);
        const HWND button = GetDlgItem(dialog, c.button);
        SetFocus(button);
        // The sound button is disabled without wave output; its command is
        // what a click would send.
        SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(c.button),
                    MAKELONG(button, BN_CLICKED));
        Pump();
        EXPECT_NE(sub, 0) << c.button;
        EXPECT_NE(sub, dialog) << c.button;
        EXPECT_TRUE(sub == 0 || !IsWindow(sub) || !IsWindowVisible(sub)) << c.button;
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_OK)) << c.button;
        EXPECT_EQ(LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0)), IDC_OK) << c.button;
    }
    EXPECT_NE(ReadIni().find("パスワード="), std::string::npos)
        << "the confirmed password is stored";
}

// F1 in the configuration dialog shows its help, through the program's hook
// in the dialog's modal loop.
TEST_F(ConfigureTest, F1OnTheSliderShowsTheConfigurationHelp) {
    HelpMessage = RegisterWindowMessage(ProductName);
    PreviousFilterHook = SetWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
    auto shown = [] {
        QTextBrowser* help = CompanionHelp();
        std::string title;
        if (help != nullptr && help->isVisible()) {
            title = help->documentTitle().toStdString();
            help->close();
        }
        return title;
    };
    (void)shown();
    HWND configure = 0;
    std::string in_configure;
    // Each step is real input, which the modal loop wakes for.
    auto press = [](HWND dialog, int id) {
        QWidget* button = Widget(dialog, id);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    };
    WhenModal([&] {
        configure = GetActiveWindow();
        SetFocus(GetDlgItem(configure, IDC_WAIT_SLIDER));
        QTest::keyClick(Face(configure), Qt::Key_F1);
    });
    // The help comes after the key's own processing: look until it is there.
    int looks = 0;
    std::function<void()> look = [&] {
        in_configure = shown();
        if (in_configure.empty() && ++looks < 60) {
            WhenModal(look, 50);
            return;
        }
        press(configure, IDC_CANCEL);
    };
    WhenModal(look, 300);
    EXPECT_EQ(DialogBox(ProgramInstance, MAKEINTRESOURCE(IDD_CONFIGURE), 0, kConfigure), IDCANCEL);
    UnhookWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
    HelpMessage = 0;
    auto title_of = [](unsigned context) {
        const QString html = QString::fromUtf8(resources::FindHelpPage(context));
        const qsizetype from = html.indexOf("<title>") + 7;
        return html.mid(from, html.indexOf("</title>") - from).toStdString();
    };
    EXPECT_EQ(in_configure, title_of(5));
}

// F1 shows the help of the dialog it is pressed in, through the program's
// hook in each modal loop: 5 in the configuration dialog, 6 in the picture
// list opened from it, and clicks reach the list after its help opened.
// Off until the nested loop hands F1 on: the list's help never shows.
TEST_F(ConfigureTest, F1ShowsTheHelpOfTheDialogItIsPressedIn) {
    HelpMessage = RegisterWindowMessage(ProductName);
    PreviousFilterHook = SetWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
    // The title of the help shown, if any; closed unless keep.
    auto shown = [](bool keep = false) {
        QTextBrowser* help = CompanionHelp();
        std::string title;
        if (help != nullptr && help->isVisible()) {
            title = help->documentTitle().toStdString();
            if (!keep)
                help->close();
        }
        return title;
    };
    (void)shown();
    HWND configure = 0;
    HWND list = 0;
    std::string in_configure;
    std::string in_list;
    bool list_took_click = false;
    // Each step is real input, which the modal loops wake for.
    auto press = [](HWND dialog, int id) {
        QWidget* button = Widget(dialog, id);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    };
    // The help comes after the key's own processing: look until it is there,
    // then go on with next.
    std::function<void(std::string&, std::function<void()>)> await;
    int looks = 0;
    // The list's help stays open while the list is clicked.
    await = [&](std::string& title, std::function<void()> next) {
        const std::string now = shown(&title == &in_list);
        if (now.empty() && ++looks < 60) {
            WhenModal([&, next] { await(title, next); }, 50);
            return;
        }
        title = now;
        looks = 0;
        next();
    };
    WhenModal(
        [&] {
            configure = GetActiveWindow();
            SetFocus(GetDlgItem(configure, IDC_WAIT_SLIDER));
            QTest::keyClick(Face(configure), Qt::Key_F1);
            WhenModal([&] {
                await(in_configure, [&] {
                    press(configure, IDC_PICTURES);
                    WhenModal(
                        [&] {
                            list = GetActiveWindow();
                            SetFocus(GetDlgItem(list, IDC_OK));
                            QTest::keyClick(Face(list), Qt::Key_F1);
                            WhenModal([&] {
                                await(in_list, [&] {
                                    press(list, IDC_SELECT_ALL);
                                    WhenModal([&] {
                                        list_took_click =
                                            IsDlgButtonChecked(list, IDC_SELECT_ALL) == 1;
                                        press(list, IDC_CANCEL);
                                        WhenModal([&] { press(configure, IDC_CANCEL); }, 200);
                                    });
                                });
                            });
                        },
                        300);
                });
            });
        },
        300);
    EXPECT_EQ(DialogBox(ProgramInstance, MAKEINTRESOURCE(IDD_CONFIGURE), 0, kConfigure), IDCANCEL);
    UnhookWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
    HelpMessage = 0;
    auto title_of = [](unsigned context) {
        const QString html = QString::fromUtf8(resources::FindHelpPage(context));
        const qsizetype from = html.indexOf("<title>") + 7;
        return html.mid(from, html.indexOf("</title>") - from).toStdString();
    };
    (void)shown();
    EXPECT_EQ(in_configure, title_of(5));
    EXPECT_NE(list, configure);
    EXPECT_EQ(in_list, title_of(6));
    EXPECT_TRUE(list_took_click);
}

}  // namespace
}  // namespace config_test
