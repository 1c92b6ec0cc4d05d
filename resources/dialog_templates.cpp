/*
 * Builds the program's dialogs as constant tables. Small constexpr helpers fill in one control row
 * apiece, the rows are gathered into an array per dialog, and kTemplates ties each array to a
 * dialog id, a style, a size and a caption. DialogTemplates then hands the finished table out. Row
 * order matters as much as the rows' contents, because the dialog manager takes tab order, button
 * groups and mnemonic targets from it. Rows with DialogClass::Named refer to window classes by
 * name, so those classes must be registered before such a dialog is created.
 */
#include "resources/dialog_templates.h"

#include "resources/dialog_ids.h"
#include "win16/user/control_styles.h"
#include "win16/user/window_styles.h"

namespace resources {
namespace {

// Every control row carries these bits, through its helper or written out; a row without
// WS_VISIBLE would exist but stay unseen.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// WS_VISIBLE shows the dialog as soon as it is created. The file and password dialogs use the same
// bits without it.
constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// Group boxes, check boxes, radio buttons and push buttons are one Windows class, told apart by
// the BS_ type in the low bits of style. That type is a number and no set of flags, so pass
// exactly one: BS_CHECKBOX (2) combined with BS_DEFPUSHBUTTON (1) would read as BS_AUTOCHECKBOX
// (3).
constexpr DialogItemTemplate Button(int id, const char* text, int x, int y, int cx, int cy,
                                    DWORD style) {
    return {DialogClass::Button, nullptr, text, id, x, y, cx, cy, kChild | style, 0};
}

// SS_LEFT is 0, so a caller can pass SS_CENTER and get centred text without first clearing the
// alignment.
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

// The combo's height of 45 is that of its dropped list, not of the closed box. The row list has
// LBS_OWNERDRAWFIXED without LBS_HASSTRINGS, so it stores a value per row and no text; adding a
// string to it would keep just the pointer.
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

// The file dialogs' templates: the common dialog shows them, so they carry no
// WS_VISIBLE. The file-name edit and the read-only box have no size, so files
// can be picked from the list only.
constexpr DWORD kFileDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// These lists are owner-drawn too, but LBS_HASSTRINGS makes them keep their text, which LBS_SORT
// needs for comparing entries. kChild is already included here because List adds nothing to the
// style.
constexpr DWORD kFileListStyle = kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY |
                                 LBS_SORT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                                 LBS_DISABLENOSCROLL;

// Takes style unchanged, unlike Combo, so the caller has to supply kChild itself, as
// kFileListStyle does.
constexpr DialogItemTemplate List(int id, int x, int y, int cx, int cy, DWORD style) {
    return {DialogClass::ListBox, nullptr, "", id, x, y, cx, cy, style, 0};
}
// Adds kChild to style. cy has to leave room for the dropped list, or the combo would open with
// nothing to choose from.
constexpr DialogItemTemplate Combo(int id, int x, int y, int cx, int cy, DWORD style) {
    return {DialogClass::ComboBox, nullptr, "", id, x, y, cx, cy, kChild | style, 0};
}
// Zero width and height leave nothing to see or click, while the common dialog still finds the
// control under its number. ES_OEMCONVERT keeps typed characters to those that survive conversion
// to the OEM set, as file names require.
constexpr DialogItemTemplate FileNameEdit(int x, int y) {
    return {DialogClass::Edit,
            nullptr,
            "",
            IDC_FILE_NAME,
            x,
            y,
            0,
            0,
            kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_OEMCONVERT,
            0};
}

// LBS_EXTENDEDSEL lets Shift and Ctrl extend the choice of files. The dialog is 141 units high, so
// IDC_FILE_HELP at y 155 and IDC_READ_ONLY at y 150 lie below its edge; the help button in view is
// IDC_HELP_BUTTON at y 75. The directory text between the &D label and its list takes no focus, so
// the mnemonic still reaches the list.
constexpr DialogItemTemplate kAddPicturesItems[] = {
    Label(IDC_FILES_LABEL, "ファイル名(&F):", 6, 5, 65, 9, WS_GROUP),
    List(IDC_FILES, 5, 17, 90, 75, kFileListStyle | LBS_MULTIPLESEL | LBS_EXTENDEDSEL),
    Button(IDC_SELECT_ALL, "すべて選択(&A)", 5, 95, 85, 12, BS_AUTOCHECKBOX | WS_TABSTOP),
    Label(IDC_FILE_TYPES_LABEL, "ファイルの種類(&K):", 5, 115, 90, 9, WS_GROUP),
    Combo(IDC_FILE_TYPES, 5, 125, 90, 45,
          CBS_DROPDOWNLIST | WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_AUTOHSCROLL),
    Label(IDC_NONE, "ディレクトリ(&D):", 105, 4, 92, 9, WS_GROUP),
    Label(IDC_DIRECTORY_TEXT, "c:\\windows", 105, 15, 92, 9, SS_NOPREFIX),
    List(IDC_DIRECTORIES, 105, 30, 90, 50, kFileListStyle),
    Label(IDC_DRIVES_LABEL, "ドライブ(&V):", 105, 85, 92, 9, WS_GROUP),
    Combo(IDC_DRIVES, 105, 95, 90, 45,
          CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_BORDER | WS_VSCROLL |
              WS_TABSTOP | CBS_AUTOHSCROLL | CBS_DISABLENOSCROLL),
    // Before its combo, so that its mnemonic reaches it rather than the
    // hidden file-name edit; a label is no tab stop, so Tab is unchanged.
    Label(IDC_NONE, "エフェクト(&E)：", 108, 115, 85, 8, WS_GROUP),
    Combo(IDC_EFFECT, 105, 125, 90, 45, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
    Button(IDC_OK, "OK", 205, 7, 50, 12, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP),
    Button(IDC_CANCEL, "ｷｬﾝｾﾙ", 205, 27, 50, 12, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP),
    Button(IDC_FILE_HELP, "ﾍﾙﾌﾟ(&H)", 205, 155, 40, 12, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP),
    FileNameEdit(65, 4),
    Button(IDC_READ_ONLY, "", 205, 150, 0, 0, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP),
    Button(IDC_HELP_BUTTON, "ﾍﾙﾌﾟ(&H)", 206, 75, 50, 12, BS_PUSHBUTTON | WS_TABSTOP),
};

// The file list takes a single choice here. The file type label and combo are kept at zero size
// and at y 150, below the dialog's 114 units, and the combo is no tab stop, so the user does not
// meet them. IDC_VOLUME_LABEL is a group box: it spans x 5 to 95 and y 85 to 110, around the
// slider at 15 to 90 and 95 to 105.
constexpr DialogItemTemplate kSoundItems[] = {
    Label(IDC_FILES_LABEL, "ファイル名(&F):", 6, 5, 65, 9),
    List(IDC_FILES, 5, 17, 90, 65, kFileListStyle),
    Label(IDC_FILE_TYPES_LABEL, "ファイルの種類(&K):", 205, 150, 0, 0),
    Combo(IDC_FILE_TYPES, 205, 150, 0, 0, CBS_DROPDOWNLIST | CBS_AUTOHSCROLL),
    Label(IDC_NONE, "ディレクトリ(&D):", 105, 4, 92, 9),
    Label(IDC_DIRECTORY_TEXT, "c:\\windows", 105, 15, 92, 9, SS_NOPREFIX),
    List(IDC_DIRECTORIES, 105, 30, 90, 50, kFileListStyle),
    Label(IDC_DRIVES_LABEL, "ドライブ(&V):", 105, 85, 92, 9),
    Combo(IDC_DRIVES, 105, 95, 90, 45,
          CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_AUTOHSCROLL | CBS_HASSTRINGS |
              CBS_DISABLENOSCROLL | WS_BORDER | WS_VSCROLL | WS_TABSTOP),
    Button(IDC_OK, "OK", 205, 7, 50, 12, BS_PUSHBUTTON | WS_TABSTOP),
    Button(IDC_CANCEL, "ｷｬﾝｾﾙ", 205, 27, 50, 12, BS_PUSHBUTTON | WS_TABSTOP),
    Button(IDC_FILE_HELP, "ﾍﾙﾌﾟ(&H)", 205, 125, 40, 12, BS_PUSHBUTTON | WS_TABSTOP),
    FileNameEdit(65, 4),
    Button(IDC_READ_ONLY, "", 205, 150, 0, 0, BS_AUTOCHECKBOX | WS_TABSTOP),
    Button(IDC_VOLUME_LABEL, "音量(&S):", 5, 85, 90, 25, BS_GROUPBOX),
    {DialogClass::Named, kSliderClass, "r", IDC_VOLUME_SLIDER, 15, 95, 75, 10, kChild | WS_TABSTOP,
     0},
    Button(IDC_PREVIEW, "再生(&T)", 205, 60, 50, 12, BS_PUSHBUTTON | WS_TABSTOP),
    Button(IDC_HELP_BUTTON, "ﾍﾙﾌﾟ(&H)", 205, 90, 50, 12, BS_PUSHBUTTON | WS_TABSTOP),
};

// A notice with no button of its own, so the code that shows it is expected to take it down.
constexpr DialogItemTemplate kWorkingItems[] = {
    Label(IDC_NONE, "おまかせ作成中です。", 5, 20, 165, 8, SS_CENTER),
};

// The password dialogs stay hidden until their procedures have placed them.
constexpr DWORD kHiddenDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// Without ES_AUTOHSCROLL a Windows edit accepts no more text than fits its width, so cx also
// bounds the length of a password. Changing the width of one field and not of the others would let
// them accept different lengths.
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

// With SS_ICON a static control sizes itself to its icon, so cx and cy do not scale the picture.
// The id lets a dialog procedure address the control.
constexpr DialogItemTemplate Icon(int id, int x, int y, int cx, int cy) {
    return {DialogClass::Static, nullptr, "", id, x, y, cx, cy, kChild | SS_ICON, 0};
}

// Each label stands directly before its edit, so that Alt+O, Alt+A and Alt+R move to the old, new
// and retyped password. Several ids repeat numbers of the configuration dialog; they need to be
// unique just within one dialog.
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

// The icon and the label are no tab stops, which makes the password edit the first one and so the
// default place for the focus. BS_DEFPUSHBUTTON lets Enter press OK from there.
constexpr DialogItemTemplate kPasswordPromptItems[] = {
    Icon(IDC_PASSWORD_ICON, 5, 5, 16, 14),
    Label(IDC_NONE, "パスワードを入力してください", 30, 5, 120, 10),
    PasswordEdit(IDC_PROMPT_PASSWORD, 29, 20, 120, 14),
    Button(IDC_OK, "OK", 40, 40, 40, 12, BS_DEFPUSHBUTTON | WS_TABSTOP),
    Button(IDC_CANCEL, "ｷｬﾝｾﾙ", 100, 40, 40, 12, BS_PUSHBUTTON | WS_TABSTOP),
};

// OK is the one tab stop. The icon shares its id with the prompt's, which is harmless as they
// belong to different dialogs.
constexpr DialogItemTemplate kWrongPasswordItems[] = {
    Icon(IDC_PASSWORD_ICON, 10, 10, 16, 14),
    {DialogClass::Static, nullptr, "パスワードがまちがっています", IDC_NONE, 30, 15, 125, 10,
     kChild | SS_CENTER, 0},
    Button(IDC_OK, "OK", 67, 35, 40, 12, BS_DEFPUSHBUTTON | WS_TABSTOP),
};

// Positions and sizes are in dialog units, and a size must enclose the rows meant to be seen: the
// configuration dialog's 195 by 135 holds buttons ending at x 190 and frames ending at y 129. The
// id selects a template, so no two entries may share one.
constexpr DialogTemplate kTemplates[] = {
    {IDD_CONFIGURE, kDialogStyle, 0, 0, 195, 135, "ミルテア", nullptr, 0, kConfigureItems},
    {IDD_PICTURE_LIST, kDialogStyle, 0, 0, 226, 141, "画面の設定", nullptr, 0, kPictureListItems},
    {IDD_ADD_PICTURES, kFileDialogStyle, 0, 0, 260, 141, "イメージファイルの追加", nullptr, 0,
     kAddPicturesItems},
    {IDD_SOUND, kFileDialogStyle, 0, 0, 260, 114, "サウンドファイルの選択", nullptr, 0,
     kSoundItems},
    {IDD_WORKING, kDialogStyle, 20, 20, 180, 46, "ミルテア", nullptr, 0, kWorkingItems},
    {IDD_CHANGE_PASSWORD, kHiddenDialogStyle, 0, 0, 190, 79, "ミルテア", nullptr, 0,
     kChangePasswordItems},
    {IDD_PASSWORD_PROMPT, kHiddenDialogStyle, 0, 0, 175, 60, "ミルテア", nullptr, 0,
     kPasswordPromptItems},
    {IDD_WRONG_PASSWORD, kHiddenDialogStyle, 0, 0, 175, 60, "ミルテア", nullptr, 0,
     kWrongPasswordItems},
};

}  // namespace

// The span views a static array, so it stays valid for the whole run and the caller frees nothing.
std::span<const DialogTemplate> DialogTemplates() {
    return kTemplates;
}

}  // namespace resources
