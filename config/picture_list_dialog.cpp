/*
 * Runs the dialog in which the user adds, deletes, reorders and re-assigns effects to pictures.
 * Opening it loads DialogWorkingList and gives the list box one row per record, holding a
 * reference rather than text; the rows are owner-drawn. OK collects the rows into the caller's
 * ResultList, while Cancel leaves that untouched. Both go through End, which undoes the
 * subclassing and releases the working list. The state is global, so one such dialog can be open
 * at a time.
 */
#include "config/picture_list_dialog.h"

#include "config/add_pictures.h"
#include "config/drag_list.h"
#include "config/fixed_text.h"
#include "platform/companion.h"
#include "resources/dialog_ids.h"
#include "settings/effect_table.h"
#include "settings/program.h"
#include "settings/settings.h"
#include "win16/user/user.h"

using namespace resources;

// Belongs to the caller of the dialog and is set on WM_INITDIALOG from its lParam.
ResultList* DialogResultList = nullptr;
WorkingList DialogWorkingList;
// The list box's own procedure: the drag subclass forwards to it, and End puts it back.
WNDPROC PreviousListProc = nullptr;
int RowTabStops[2] = {0, 0};

namespace {

constexpr char kDeleteQuestion[] = "選択されているイメージを一覧から削除します。";
constexpr char kNoMemoryText[] = "メモリが足りないため、一覧を渡せません。";
constexpr char kUnreadableText[] = "メモリが足りないため、一覧を読めません。";

// The subclass's procedure instance while the list box has it.
WNDPROC DragSubclass = nullptr;
// LB_SETSEL's index for every row.
constexpr LPARAM kAllRows = MAKELONG(0xFFFF, 0);

LRESULT List(HWND dialog, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessage(dialog, IDC_ROWS, message, wParam, lParam);
}

void Enable(HWND dialog, int id, bool enable) {
    EnableWindow(GetDlgItem(dialog, id), enable ? TRUE : FALSE);
}

// The reference travels in lParam where a string pointer would otherwise go, and the list box
// keeps it as the row's item data.
void AddRow(HWND dialog, RecordRef ref) {
    List(dialog, LB_ADDSTRING, 0, ref);
}

// Names are added in effect order because EffectChosen uses the combo box's index as the Effect.
void FillEffects(HWND dialog) {
    for (Effect effect = 0; effect < EffectCount; ++effect) {
        char name[EffectNameSize];
        LoadEffectName(effect, name, sizeof name);
        const win16::ScopedFarAddress address(name);
        SendDlgItemMessage(dialog, IDC_EFFECT, CB_ADDSTRING, 0, address.value());
    }
    SendDlgItemMessage(dialog, IDC_EFFECT, CB_SETCURSEL, 0, 0);
}

// Ends the dialog on each path. The list box gets its own procedure back before the subclass
// instance is freed, or its next message would call a freed address.
void End(HWND dialog, int result) {
    const HWND list = GetDlgItem(dialog, IDC_ROWS);
    SetWindowLong(list, GWL_WNDPROC, win16::FarProcAddress(PreviousListProc));
    FreeProcInstance(DragSubclass);
    DragSubclass = nullptr;
    DialogWorkingList.Release();
    EndDialog(dialog, result);
}

void InitDialog(HWND dialog, LPARAM lParam) {
    DialogResultList = win16::FarObject<ResultList>(lParam);
    CheckDlgButton(dialog, IDC_RANDOM, RandomEffects != 0 ? 1 : 0);
    FillEffects(dialog);

    const HWND list = GetDlgItem(dialog, IDC_ROWS);
    DragSubclass = MakeProcInstance(SSDRAGLISTSUBPROC, ProgramInstance);
    // SetWindowLong returns the procedure it replaces, which is what the subclass needs for
    // forwarding.
    PreviousListProc = win16::FarProc<WNDPROC>(
        SetWindowLong(list, GWL_WNDPROC, win16::FarProcAddress(DragSubclass)));

    // A list that cannot be read is not shown as an empty one, which OK
    // would then store over the user's pictures.
    if (DialogWorkingList.Load() < 0) {
        MessageBeep(MB_ICONEXCLAMATION);
        MessageBox(dialog, FixedText(kUnreadableText).c_str(), ProductName,
                   MB_OK | MB_ICONEXCLAMATION);
        // The subclass is already in place, so even this early exit has to pass through End.
        End(dialog, IDCANCEL);
        return;
    }
    // The average character width of the system font. With u = 8 the tab stops are 32 and 160 and
    // the horizontal extent is 1184.
    const int u = LOWORD(static_cast<DWORD>(GetDialogBaseUnits()));
    RowTabStops[0] = 4 * u;
    RowTabStops[1] = 20 * u;
    List(dialog, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(148 * u));
    for (int i = 0; i < DialogWorkingList.Count(); ++i)
        AddRow(dialog, DialogWorkingList.RefAt(i));
    Enable(dialog, IDC_DELETE, false);
    if (DialogWorkingList.Count() >= MaxPictures)
        Enable(dialog, IDC_ADD, false);
}

void Confirm(HWND dialog) {
    // Collecting comes before End, which releases the working list that the rows refer to.
    if (DialogResultList == nullptr || !CollectRows(dialog, *DialogResultList)) {
        // The rows stay for another try or ｷｬﾝｾﾙ; nothing half-made is handed on.
        MessageBeep(MB_ICONEXCLAMATION);
        MessageBox(dialog, FixedText(kNoMemoryText).c_str(), ProductName,
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Changed on OK alone, so Cancel keeps the earlier setting.
    RandomEffects = IsDlgButtonChecked(dialog, IDC_RANDOM) != 0 ? 1 : 0;
    End(dialog, IDOK);
}

void UpdateButtons(HWND dialog) {
    const LRESULT selected = List(dialog, LB_GETSELCOUNT);
    const LRESULT rows = List(dialog, LB_GETCOUNT);
    Enable(dialog, IDC_DELETE, selected != 0);
    // Three rows selected out of three check the box; two out of three clear it.
    CheckDlgButton(dialog, IDC_SELECT_ALL, selected == rows ? 1 : 0);
}

void SelectAll(HWND dialog) {
    const bool checked = IsDlgButtonChecked(dialog, IDC_SELECT_ALL) != 0;
    List(dialog, LB_SETSEL, checked ? TRUE : FALSE, kAllRows);
    // LB_SETSEL brings no LBN_SELCHANGE, so UpdateButtons does not run and the delete button is
    // set here.
    Enable(dialog, IDC_DELETE, checked);
}

void Add(HWND dialog) {
    // The count before adding is the index of the first new record, from which ShowAddedRows goes
    // on.
    const int old = DialogWorkingList.Count();
    if (AddPictures(dialog, DialogWorkingList) != 1)
        return;
    ShowAddedRows(dialog, old);
}

void Delete(HWND dialog) {
    // The button can be enabled with nothing selected, for instance after select-all on an empty
    // list, so the question is asked only when there is something to delete.
    if (List(dialog, LB_GETSELCOUNT) == 0)
        return;
    MessageBeep(MB_ICONEXCLAMATION);
    if (MessageBox(dialog, FixedText(kDeleteQuestion).c_str(), ProductName,
                   MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    DeleteSelectedRows(dialog);
    Enable(dialog, IDC_DELETE, false);
    CheckDlgButton(dialog, IDC_SELECT_ALL, 0);
    // Adding may have been disabled at MaxPictures and becomes possible again once rows are gone.
    if (List(dialog, LB_GETCOUNT) < MaxPictures)
        Enable(dialog, IDC_ADD, true);
}

// A combo box also reports focus changes and its list opening; acting on those would overwrite the
// selected rows' effects without a new choice.
void EffectChosen(HWND dialog, WORD code) {
    if (code != CBN_SELCHANGE)
        return;
    const LRESULT effect = SendDlgItemMessage(dialog, IDC_EFFECT, CB_GETCURSEL, 0, 0);
    if (effect == CB_ERR || effect < 0 || effect >= EffectCount)
        return;
    ApplyEffectToSelection(dialog, static_cast<Effect>(effect));
}

}  // namespace

void ShowAddedRows(HWND dialog, int old) {
    // i walks the working list's records and row the list box's positions. They are counted apart
    // because dragging and deleting change the rows, so a record's index need not be its position.
    LRESULT row = List(dialog, LB_GETCOUNT);
    // The old selection is dropped so that exactly the new rows end up selected, ready to be given
    // an effect together.
    List(dialog, LB_SETSEL, FALSE, kAllRows);
    for (int i = old; i < DialogWorkingList.Count(); ++i, ++row) {
        AddRow(dialog, DialogWorkingList.RefAt(i));
        List(dialog, LB_SETSEL, TRUE, MAKELONG(static_cast<WORD>(row), 0));
    }
    if (DialogWorkingList.Count() >= MaxPictures)
        Enable(dialog, IDC_ADD, false);
    // Selecting rows by message sends no notification, so the buttons are updated by hand.
    UpdateButtons(dialog);
}

BOOL PVXSETIMAGESDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // A registered number, so it cannot be a case of the switch.
    if (HelpMessage != 0 && message == HelpMessage) {
        PxHelp(dialog, 0, 6);
        return FALSE;
    }
    switch (message) {
        case WM_INITDIALOG:
            InitDialog(dialog, lParam);
            return TRUE;
        case WM_DRAWITEM:
            if (const auto* draw = win16::FarObject<const DRAWITEMSTRUCT>(lParam))
                DrawPictureRow(*draw);
            return FALSE;
        case WM_COMMAND: {
            // In 16-bit Windows WM_COMMAND carries the control's id in wParam and the notification
            // code in the high word of lParam.
            const WORD code = HIWORD(static_cast<DWORD>(lParam));
            switch (static_cast<int>(wParam)) {
                case IDC_OK:
                    Confirm(dialog);
                    return TRUE;
                case IDC_CANCEL:
                    End(dialog, IDCANCEL);
                    return TRUE;
                case IDC_EFFECT:
                    EffectChosen(dialog, code);
                    return TRUE;
                case IDC_HELP_BUTTON:
                    PxHelp(dialog, 0, 6);
                    return FALSE;
                case IDC_SELECT_ALL:
                    SelectAll(dialog);
                    return FALSE;
                case IDC_ROWS:
                    if (code == LBN_SELCHANGE)
                        UpdateButtons(dialog);
                    return FALSE;
                case IDC_ADD:
                    Add(dialog);
                    return FALSE;
                case IDC_DELETE:
                    Delete(dialog);
                    return FALSE;
                default:
                    return FALSE;
            }
        }
        default:
            return FALSE;
    }
}
