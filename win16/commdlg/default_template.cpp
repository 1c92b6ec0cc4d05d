/*
 * Holds a file-open dialog as constant tables, using the control ids that the dialog code looks
 * up. DefaultTemplateModule registers the tables on its first call and returns their module
 * number; DefaultTemplateId only returns the template's number, so the module has to be asked for
 * before the template can be found.
 */
#include "win16/commdlg/default_template.h"

#include "win16/commdlg/commdlg.h"
#include "win16/user/control_styles.h"
#include "win16/user/dialog_messages.h"
#include "win16/user/dialog_template.h"
#include "win16/user/window_styles.h"

namespace win16::commdlg {
namespace {

// A module number no program hands out.
constexpr HINSTANCE kModule = 0xCD01;
constexpr WORD kTemplate = 1536;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// Shared by the file and directory lists. Owner-drawn lists keep their text only with
// LBS_HASSTRINGS, and ConfirmFileName needs it to read the selected name back with LB_GETTEXT.
constexpr DWORD kList = kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT |
                        LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_DISABLENOSCROLL;

// The order here is the tab order, and each label stands before its control so that its & key
// leads there, as &N does to edt1. Labels that are not looked up have the id -1. stc1 has
// SS_NOPREFIX because a directory name may contain '&'.
constexpr DialogItemTemplate kItems[] = {
    {DialogClass::Static, nullptr, "ファイル名(&N):", -1, 6, 6, 76, 9, kChild | SS_LEFT | WS_GROUP,
     0},
    {DialogClass::Edit, nullptr, "", edt1, 6, 16, 90, 12,
     kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_OEMCONVERT, 0},
    {DialogClass::ListBox, nullptr, "", lst1, 6, 32, 90, 68, kList, 0},
    {DialogClass::Static, nullptr, "ディレクトリ(&D):", -1, 110, 6, 92, 9,
     kChild | SS_LEFT | WS_GROUP, 0},
    {DialogClass::Static, nullptr, "", stc1, 110, 18, 92, 9, kChild | SS_LEFT | SS_NOPREFIX, 0},
    {DialogClass::ListBox, nullptr, "", lst2, 110, 32, 92, 68, kList, 0},
    {DialogClass::Static, nullptr, "ファイルの種類(&T):", -1, 6, 104, 90, 9,
     kChild | SS_LEFT | WS_GROUP, 0},
    {DialogClass::ComboBox, nullptr, "", cmb1, 6, 114, 90, 36,
     kChild | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 0},
    {DialogClass::Static, nullptr, "ドライブ(&V):", -1, 110, 104, 92, 9,
     kChild | SS_LEFT | WS_GROUP, 0},
    {DialogClass::ComboBox, nullptr, "", cmb2, 110, 114, 92, 68,
     kChild | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | CBS_HASSTRINGS | WS_BORDER | WS_VSCROLL |
         WS_TABSTOP,
     0},
    {DialogClass::Button, nullptr, "OK", IDOK, 208, 6, 50, 14,
     kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0},
    {DialogClass::Button, nullptr, "ｷｬﾝｾﾙ", IDCANCEL, 208, 24, 50, 14,
     kChild | BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, 0},
    {DialogClass::Button, nullptr, "ﾍﾙﾌﾟ(&H)", pshHelp, 208, 46, 50, 14,
     kChild | BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, 0},
    {DialogClass::Button, nullptr, "読み取り専用(&R)", chx1, 208, 68, 50, 12,
     kChild | BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 0},
};

// The width of 264 leaves 6 units to the right of the buttons, which end at 208 + 50 = 258,
// matching the left margin.
constexpr DialogTemplate kTemplates[] = {
    {kTemplate, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 36, 24, 264, 134,
     "ファイルを開く", nullptr, 0, kItems},
};

}  // namespace

HINSTANCE DefaultTemplateModule() {
    // Runs once. A failed registration is remembered too, and every later call then returns 0.
    static const bool registered = RegisterDialogTemplates(kModule, kTemplates) != FALSE;
    return registered ? kModule : 0;
}

WORD DefaultTemplateId() {
    return kTemplate;
}

}  // namespace win16::commdlg
