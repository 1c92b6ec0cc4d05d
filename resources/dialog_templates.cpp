#include "resources/dialog_templates.h"

#include "resources/dialog_ids.h"
#include "win16/user/control_styles.h"
#include "win16/user/window_styles.h"

namespace resources {
namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

constexpr DialogItemTemplate Button(int id, const char* text, int x, int y, int cx, int cy,
                                    DWORD style) {
    return {DialogClass::Button, nullptr, text, id, x, y, cx, cy, kChild | style, 0};
}

constexpr DialogItemTemplate Label(int id, const char* text, int x, int y, int cx, int cy,
                                   DWORD style = 0) {
    return {DialogClass::Static, nullptr, text, id, x, y, cx, cy, kChild | SS_LEFT | style, 0};
}

// Rows in tab order.
constexpr DialogItemTemplate kConfigureItems[] = {
    Button(IDC_NONE, "イメージ(&I):", 5, 65, 95, 65, BS_GROUPBOX | WS_GROUP),
    Label(IDC_WAIT_LABEL, "切替時間:30秒", 10, 77, 75, 8),
    {DialogClass::Named, kSliderClass, "r", IDC_WAIT_SLIDER, 20, 87, 75, 10, kChild | WS_TABSTOP,
     0},
    Label(IDC_NONE, "背景色:", 10, 98, 30, 8),
    Button(IDC_BLACK, "黒", 45, 98, 20, 10, BS_AUTORADIOBUTTON | WS_TABSTOP),
    Button(IDC_WHITE, "白", 70, 98, 25, 10, BS_AUTORADIOBUTTON),
    Button(IDC_PICTURES, "画面の設定", 10, 110, 84, 16, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP),
    Button(IDC_NONE, "サウンド(&S):", 105, 65, 85, 30, BS_GROUPBOX | WS_GROUP),
    Button(IDC_SOUND_ON, "OFF", 111, 77, 28, 12, BS_CHECKBOX | WS_TABSTOP),
    Button(IDC_SOUND_SET, "設定", 141, 77, 41, 12, BS_PUSHBUTTON | WS_TABSTOP),
    Button(IDC_NONE, "パスワード(&P):", 105, 99, 85, 30, BS_GROUPBOX),
    Button(IDC_PASSWORD_ON, "OFF", 111, 113, 28, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
    Button(IDC_PASSWORD_SET, "設定", 141, 112, 40, 12, BS_PUSHBUTTON | WS_TABSTOP),
    Button(IDC_OK, "OK", 150, 5, 40, 12, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP),
    Button(IDC_CANCEL, "ｷｬﾝｾﾙ", 150, 25, 40, 12, BS_PUSHBUTTON | WS_TABSTOP),
    Button(IDC_HELP_BUTTON, "ﾍﾙﾌﾟ(&H)", 150, 45, 40, 12, BS_PUSHBUTTON | WS_TABSTOP),
    {DialogClass::Named, kTitlePictureClass, "pictBMP", IDC_TITLE_PICTURE, 5, 5, 140, 54, kChild,
     0},
};

constexpr DialogItemTemplate kPictureListItems[] = {
    Label(IDC_NONE, "エフェクト(&E):", 5, 5, 60, 8, WS_GROUP),
    Button(IDC_RANDOM, "おまかせモード(&R)", 65, 3, 100, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
    Label(IDC_NONE, "イメージ(&I):", 5, 30, 55, 8, WS_GROUP),
    {DialogClass::ComboBox, nullptr, "", IDC_EFFECT, 65, 17, 85, 45,
     kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0},
    // Rows are drawn by the dialog from the records their item data names.
    {DialogClass::ListBox, nullptr, "", IDC_ROWS, 5, 41, 215, 70,
     kChild | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_MULTIPLESEL |
         LBS_OWNERDRAWFIXED | LBS_USETABSTOPS | LBS_DISABLENOSCROLL,
     0},
    Button(IDC_SELECT_ALL, "すべて選択(&S)", 5, 109, 85, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
    Button(IDC_ADD, "追加(&A)", 10, 125, 40, 12, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP),
    Button(IDC_DELETE, "削除(&D)", 60, 125, 40, 12, BS_PUSHBUTTON | WS_TABSTOP),
    Button(IDC_HELP_BUTTON, "ﾍﾙﾌﾟ(&H)", 180, 125, 40, 12, BS_PUSHBUTTON | WS_TABSTOP),
    Button(IDC_OK, "OK", 175, 5, 40, 12, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP),
    Button(IDC_CANCEL, "ｷｬﾝｾﾙ", 175, 22, 40, 12, BS_PUSHBUTTON | WS_TABSTOP),
};

// The password dialogs stay hidden until their procedures have placed them.
constexpr DWORD kHiddenDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

constexpr DialogItemTemplate PasswordEdit(int id, int x, int y, int cx, int cy) {
    return {DialogClass::Edit,
            nullptr,
            "",
            id,
            x,
            y,
            cx,
            cy,
            kChild | ES_PASSWORD | WS_BORDER | WS_TABSTOP,
            0};
}

constexpr DialogItemTemplate Icon(int id, int x, int y, int cx, int cy) {
    return {DialogClass::Static, nullptr, "", id, x, y, cx, cy, kChild | SS_ICON, 0};
}

constexpr DialogItemTemplate kChangePasswordItems[] = {
    Label(IDC_OLD_LABEL, "旧パスワード(&O):", 4, 5, 80, 14),
    PasswordEdit(IDC_OLD_PASSWORD, 103, 3, 80, 14),
    Label(IDC_NEW_LABEL, "新パスワード(&A):", 4, 23, 80, 14),
    PasswordEdit(IDC_NEW_PASSWORD, 103, 21, 80, 14),
    Label(IDC_RETYPE_LABEL, "新パスワードの再入力(&R):", 4, 41, 100, 14),
    PasswordEdit(IDC_RETYPE_PASSWORD, 103, 39, 80, 14),
    Button(IDC_OK, "OK", 10, 59, 40, 12, BS_DEFPUSHBUTTON | WS_TABSTOP),
    Button(IDC_CANCEL, "ｷｬﾝｾﾙ", 60, 59, 40, 12, BS_PUSHBUTTON | WS_TABSTOP),
    Button(IDC_PASSWORD_HELP, "ﾍﾙﾌﾟ(&H)", 130, 59, 40, 12, BS_PUSHBUTTON | WS_TABSTOP),
};

constexpr DialogItemTemplate kPasswordPromptItems[] = {
    Icon(IDC_PASSWORD_ICON, 5, 5, 16, 14),
    Label(IDC_NONE, "パスワードを入力してください", 30, 5, 120, 10),
    PasswordEdit(IDC_PROMPT_PASSWORD, 29, 20, 120, 14),
    Button(IDC_OK, "OK", 40, 40, 40, 12, BS_DEFPUSHBUTTON | WS_TABSTOP),
    Button(IDC_CANCEL, "ｷｬﾝｾﾙ", 100, 40, 40, 12, BS_PUSHBUTTON | WS_TABSTOP),
};

constexpr DialogItemTemplate kWrongPasswordItems[] = {
    Icon(IDC_PASSWORD_ICON, 10, 10, 16, 14),
    {DialogClass::Static, nullptr, "パスワードがまちがっています", IDC_NONE, 30, 15, 125, 10,
     kChild | SS_CENTER, 0},
    Button(IDC_OK, "OK", 67, 35, 40, 12, BS_DEFPUSHBUTTON | WS_TABSTOP),
};

constexpr DialogTemplate kTemplates[] = {
    {IDD_CONFIGURE, kDialogStyle, 0, 0, 195, 135, "ミルテア", nullptr, 0, kConfigureItems},
    {IDD_PICTURE_LIST, kDialogStyle, 0, 0, 226, 141, "画面の設定", nullptr, 0, kPictureListItems},
    {IDD_CHANGE_PASSWORD, kHiddenDialogStyle, 0, 0, 190, 79, "ミルテア", nullptr, 0,
     kChangePasswordItems},
    {IDD_PASSWORD_PROMPT, kHiddenDialogStyle, 0, 0, 175, 60, "ミルテア", nullptr, 0,
     kPasswordPromptItems},
    {IDD_WRONG_PASSWORD, kHiddenDialogStyle, 0, 0, 175, 60, "ミルテア", nullptr, 0,
     kWrongPasswordItems},
};

}  // namespace

std::span<const DialogTemplate> DialogTemplates() {
    return kTemplates;
}

}  // namespace resources
