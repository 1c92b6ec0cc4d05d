/*
 * Runs the modal Open dialog, from checking the caller's OPENFILENAME and picking a template to
 * returning the outcome. Run keeps a FileDialogState on its stack and parks it in a pending slot;
 * the first message to reach FileDialogProc binds it to the window handle, and later messages find
 * it in a map. WM_INITDIALOG is handled here before the caller's hook sees it, while other
 * messages up to WM_NCDESTROY go to the hook first and to OwnHandling only when it returns 0. The
 * process's current directory moves along with the dialog. Errors end up in one shared value that
 * CommDlgExtendedError reads.
 */
#include <map>
#include <string>

#include "win16/commdlg/commdlg.h"
#include "win16/commdlg/default_template.h"
#include "win16/commdlg/directory_listing.h"
#include "win16/commdlg/file_dialog_state.h"
#include "win16/kernel/directories.h"
#include "win16/user/dialog.h"
#include "win16/user/dialog_template.h"
#include "win16/user/far_pointer.h"
#include "win16/user/input_state.h"
#include "win16/user/message_queue.h"
#include "win16/user/messages.h"
#include "win16/user/virtual_keys.h"
#include "win16/user/window.h"
#include "win16/user/window_styles.h"

namespace win16::commdlg {
namespace {

// One value for the whole process. Run sets it on every way out, so a success also clears what an
// earlier failure left.
DWORD& LastError() {
    static DWORD error = 0;
    return error;
}

// The pointers are not owned: they lead to Run's stack, so an entry must be gone before its Run
// returns.
std::map<HWND, FileDialogState*>& States() {
    static std::map<HWND, FileDialogState*> states;
    return states;
}

// The state of the dialog being made: the procedure hears from the dialog
// (WM_MEASUREITEM of its lists) before WM_INITDIALOG names it.
FileDialogState*& Pending() {
    static FileDialogState* pending = nullptr;
    return pending;
}

FileDialogState* StateOf(HWND dialog) {
    const auto found = States().find(dialog);
    if (found != States().end())
        return found->second;
    // An unknown window claims the pending state. The slot is emptied at once so that a second
    // window cannot be bound to the same state; with nothing pending the result is null and
    // FileDialogProc declines the message.
    FileDialogState* state = Pending();
    if (state != nullptr) {
        Pending() = nullptr;
        States()[dialog] = state;
    }
    return state;
}

BOOL OwnHandling(HWND dialog, FileDialogState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DRAWITEM:
            DrawFileDialogItem(dialog, lParam);
            return TRUE;
        case WM_COMMAND: {
            // The control's id comes in wParam, its notification code in the high word of lParam
            // and its handle in the low word.
            const WORD code = HIWORD(static_cast<DWORD>(lParam));
            switch (static_cast<int>(wParam)) {
                case IDOK:
                    ConfirmFileName(dialog, state);
                    return TRUE;
                case IDCANCEL:
                    // FALSE with error 0 is how a caller tells a cancelled dialog from a failed
                    // one.
                    state.error = 0;
                    EndDialog(dialog, 0);
                    return TRUE;
                case lst1:
                    if (code == LBN_SELCHANGE) {
                        const LRESULT row = SendDlgItemMessage(dialog, lst1, LB_GETCURSEL, 0, 0);
                        char name[256] = "";
                        // The length leaves out the terminator, so a name of 255 bytes still fits
                        // the buffer, while one of 256 is passed over and the edit field keeps its
                        // text.
                        if (row != LB_ERR &&
                            SendDlgItemMessage(dialog, lst1, LB_GETTEXTLEN, row, 0) <
                                static_cast<LRESULT>(sizeof name)) {
                            const ScopedFarAddress address(name);
                            SendDlgItemMessage(dialog, lst1, LB_GETTEXT, row, address.value());
                            SetDlgItemText(dialog, edt1, name);
                        }
                    } else if (code == LBN_DBLCLK) {
                        // Through the procedure, so the hook sees this OK too.
                        SendMessage(dialog, WM_COMMAND, IDOK,
                                    MAKELONG(GetDlgItem(dialog, IDOK), BN_CLICKED));
                    }
                    return TRUE;
                case lst2:
                    if (code == LBN_DBLCLK) {
                        const LRESULT row = SendDlgItemMessage(dialog, lst2, LB_GETCURSEL, 0, 0);
                        const LRESULT length =
                            row == LB_ERR ? LB_ERR
                                          : SendDlgItemMessage(dialog, lst2, LB_GETTEXTLEN, row, 0);
                        // LB_ERR is negative, so this one test covers both no selection and a
                        // failed length query.
                        if (length >= 0) {
                            // The extra byte takes the terminator that LB_GETTEXT writes; the
                            // resize below drops it again.
                            std::string name(static_cast<std::size_t>(length) + 1, '\0');
                            const ScopedFarAddress address(name.data());
                            SendDlgItemMessage(dialog, lst2, LB_GETTEXT, row, address.value());
                            name.resize(static_cast<std::size_t>(length));
                            // Choosing ".." in "/a/b" asks for "/a/b/.."; EnterDirectory then
                            // reads the current directory back, so the joined form is not what
                            // gets stored.
                            if (!EnterDirectory(dialog, state, JoinPath(state.directory, name)))
                                MessageBeep(0);
                        }
                    }
                    return TRUE;
                case cmb1:
                    if (code == CBN_SELCHANGE)
                        SelectFilter(dialog, state);
                    return TRUE;
                case cmb2:
                    if (code == CBN_SELCHANGE) {
                        const LRESULT row = SendDlgItemMessage(dialog, cmb2, CB_GETCURSEL, 0, 0);
                        if (row >= 0 && static_cast<std::size_t>(row) < state.places.size() &&
                            !EnterDirectory(dialog, state,
                                            state.places[static_cast<std::size_t>(row)].path)) {
                            MessageBeep(0);
                            // The user's pick has already moved the combo, so the refresh puts its
                            // selection back on the place holding the unchanged directory.
                            RefreshLists(dialog, state);
                        }
                    }
                    return TRUE;
                default:
                    return FALSE;
            }
        }
        default:
            return FALSE;
    }
}

// Enter in the directory list opens the selected directory, as a
// double-click does, before any hook takes it for OK.
LRESULT DirectoryListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND dialog = GetParent(list);
    const auto found = States().find(dialog);
    const WNDPROC previous = found != States().end() ? found->second->directory_list_proc : nullptr;
    // The previous procedure is known only once SetWindowLong has returned and while the dialog is
    // still in the map; outside that time messages get the default handling.
    if (previous == nullptr)
        return DefWindowProc(list, message, wParam, lParam);
    if (message == WM_GETDLGCODE) {
        LRESULT code = CallWindowProc(previous, list, message, wParam, lParam);
        // lParam may carry the message being asked about, or be null. Only Enter is claimed, so
        // for other keys the list's own answer stands.
        const auto* typed = FarObject<const MSG>(static_cast<LONG>(lParam));
        if (typed != nullptr && typed->message == WM_KEYDOWN && typed->wParam == VK_RETURN)
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        // Sent to the dialog rather than handled here, so the hook can see it before the lst2 case
        // opens the directory.
        SendMessage(dialog, WM_COMMAND, lst2, MAKELONG(list, LBN_DBLCLK));
        return 0;
    }
    return CallWindowProc(previous, list, message, wParam, lParam);
}

BOOL FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    FileDialogState* state = StateOf(dialog);
    if (state == nullptr)
        return FALSE;
    // The last message a window gets. The entry goes now because the handle may later be given to
    // another window.
    if (message == WM_NCDESTROY) {
        States().erase(dialog);
        return FALSE;
    }
    const OPENFILENAME& request = *state->request;
    const LPOFNHOOKPROC hook = (request.Flags & OFN_ENABLEHOOK) ? request.lpfnHook : nullptr;
    if (message == WM_INITDIALOG) {
        // The lists are filled before the hook hears of the dialog, so it can
        // look at them.
        InitFileDialog(dialog, *state);
        if (const HWND list = GetDlgItem(dialog, lst2)) {
            // SetWindowLong returns the procedure it replaces, which DirectoryListProc needs for
            // passing messages on.
            state->directory_list_proc = FarProc<WNDPROC>(
                SetWindowLong(list, GWL_WNDPROC, FarProcAddress(DirectoryListProc)));
        }
        if (hook == nullptr)
            return TRUE;
        // The hook gets the request's address in lParam, and its answer decides whether the dialog
        // manager sets the default focus.
        return hook(dialog, message, wParam, state->request_address) != 0 ? TRUE : FALSE;
    }
    if (hook != nullptr && hook(dialog, message, wParam, lParam) != 0)
        return TRUE;
    return OwnHandling(dialog, *state, message, wParam, lParam);
}

// The template the request names, or the layer's own; 0 with error set.
LPCSTR TemplateOf(const OPENFILENAME& request, HINSTANCE& instance, DWORD& error) {
    if (!(request.Flags & OFN_ENABLETEMPLATE)) {
        instance = DefaultTemplateModule();
        return MAKEINTRESOURCE(DefaultTemplateId());
    }
    instance = request.hInstance;
    if (instance == 0) {
        error = CDERR_NOHINSTANCE;
        return nullptr;
    }
    // Only integer resource ids are taken; a name given as a string ends in CDERR_FINDRESFAILURE.
    // The id test has to come before the cast, which keeps just 16 bits. Looking the template up
    // here gives a missing one its own error instead of the general one for a dialog that could
    // not be made.
    if (request.lpTemplateName == nullptr || !IS_INTRESOURCE(request.lpTemplateName) ||
        FindDialogTemplate(instance, static_cast<WORD>(reinterpret_cast<std::uintptr_t>(
                                         request.lpTemplateName))) == nullptr) {
        error = CDERR_FINDRESFAILURE;
        return nullptr;
    }
    return request.lpTemplateName;
}

BOOL Run(OPENFILENAME* request) {
    // The size is checked before any other field is read, since a structure of another size may
    // lay them out differently.
    if (request == nullptr || request->lStructSize != sizeof(OPENFILENAME))
        return LastError() = CDERR_STRUCTSIZE, FALSE;
    if ((request->Flags & OFN_ENABLEHOOK) && request->lpfnHook == nullptr)
        return LastError() = CDERR_NOHOOK, FALSE;
    if (request->lpstrFile == nullptr || request->nMaxFile == 0)
        return LastError() = CDERR_INITIALIZATION, FALSE;
    HINSTANCE instance = 0;
    DWORD error = 0;
    const LPCSTR template_name = TemplateOf(*request, instance, error);
    if (template_name == nullptr)
        return LastError() = error, FALSE;

    // Read before the dialog starts, because EnterDirectory changes the current directory of the
    // whole process.
    const std::string previous_directory = CurrentDirectory();
    FileDialogState state;
    state.request = request;
    const ScopedFarAddress request_address(request);
    state.request_address = request_address.value();
    Pending() = &state;
    const int result =
        DialogBoxParam(instance, template_name, request->hwndOwner,
                       reinterpret_cast<FARPROC>(FileDialogProc), state.request_address);
    // Still set if no message ever reached the procedure; left so, it would hand a dead state to
    // the next dialog.
    Pending() = nullptr;
    // Entries are found by state because the dialog's handle is not known here. erase returns the
    // next iterator, which keeps the loop valid.
    for (auto it = States().begin(); it != States().end();)
        it = it->second == &state ? States().erase(it) : std::next(it);
    // Applies after OK, cancel and failure alike.
    if ((request->Flags & OFN_NOCHANGEDIR) && !previous_directory.empty())
        (void)SetCurrentDirectory(previous_directory.c_str());
    if (result == -1)
        return LastError() = CDERR_INITIALIZATION, FALSE;
    LastError() = result != 0 ? 0 : state.error;
    return result != 0 ? TRUE : FALSE;
}

}  // namespace

// "/" and "usr" give "/usr", "/usr" and "bin" give "/usr/bin", and an empty dir gives the name
// alone.
std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

}  // namespace win16::commdlg

BOOL GetOpenFileName(OPENFILENAME* request) {
    return win16::commdlg::Run(request);
}

DWORD CommDlgExtendedError() {
    return win16::commdlg::LastError();
}
