// The file dialog's lists: entering a directory, filling the file,
// directory, type and drive lists.

#include <algorithm>

#include "win16/commdlg/directory_listing.h"
#include "win16/commdlg/file_dialog_state.h"
#include "win16/kernel/cp932.h"
#include "win16/kernel/directories.h"
#include "win16/user/control_styles.h"
#include "win16/user/dialog.h"
#include "win16/user/far_pointer.h"
#include "win16/user/messages.h"
#include "win16/user/window.h"
#include "win16/user/window_styles.h"

namespace win16::commdlg {
namespace {

// The text must stay alive until the message returns. at is the row for LB_INSERTSTRING; the
// adding messages leave it at 0.
void AddRow(HWND dialog, int id, UINT message, const std::string& text, WPARAM at = 0) {
    const ScopedFarAddress address(text.c_str());
    SendDlgItemMessage(dialog, id, message, at, address.value());
}

}  // namespace

void RefreshLists(HWND dialog, FileDialogState& state) {
    SetDlgItemText(dialog, stc1, state.directory.c_str());
    DirectoryListing listing;
    std::string fs_directory;
    // A path that cannot be converted or read shows as empty lists, and whatever a failed listing
    // had gathered is dropped.
    if (!PathToFileSystem(state.directory, fs_directory) ||
        !ListDirectory(fs_directory, state.patterns, listing))
        listing = {};
    SendDlgItemMessage(dialog, lst1, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : listing.files)
        AddRow(dialog, lst1, LB_ADDSTRING, name);
    SendDlgItemMessage(dialog, lst2, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : listing.directories)
        AddRow(dialog, lst2, LB_ADDSTRING, name);
    // ".." heads the list whatever the sort makes of the others.
    if (state.directory != "/")
        AddRow(dialog, lst2, LB_INSERTSTRING, "..", 0);
    // PlaceOf gives -1 when no place holds the directory, and that clears the combo's selection.
    SendDlgItemMessage(dialog, cmb2, CB_SETCURSEL,
                       static_cast<WPARAM>(PlaceOf(state.places, state.directory)), 0);
}

bool EnterDirectory(HWND dialog, FileDialogState& state, const std::string& path) {
    if (!SetCurrentDirectory(path.c_str()))
        return false;
    // Read back rather than copied from path, so a request such as "/a/b/.." is stored as the
    // directory actually reached.
    const std::string now = CurrentDirectory();
    if (now.empty())
        return false;
    state.directory = now;
    RefreshLists(dialog, state);
    return true;
}

void SelectFilter(HWND dialog, FileDialogState& state) {
    const LRESULT row = SendDlgItemMessage(dialog, cmb1, CB_GETCURSEL, 0, 0);
    // No selection, or a row beyond the parsed filters, lists every name and leaves nFilterIndex
    // alone.
    if (row < 0 || static_cast<std::size_t>(row) >= state.filters.size()) {
        state.patterns = NamePatterns("*.*");
    } else {
        state.patterns = NamePatterns(state.filters[static_cast<std::size_t>(row)].patterns);
        // nFilterIndex counts from 1, so row 0 is reported as 1.
        state.request->nFilterIndex = static_cast<DWORD>(row + 1);
    }
    RefreshLists(dialog, state);
}

void InitFileDialog(HWND dialog, FileDialogState& state) {
    OPENFILENAME& request = *state.request;
    if (request.lpstrTitle != nullptr)
        SetWindowText(dialog, request.lpstrTitle);
    // The read-only box is either hidden or shows the caller's flag, never both.
    if (request.Flags & OFN_HIDEREADONLY)
        ShowWindow(GetDlgItem(dialog, chx1), SW_HIDE);
    else
        CheckDlgButton(dialog, chx1, (request.Flags & OFN_READONLY) ? 1 : 0);
    if (!(request.Flags & OFN_SHOWHELP))
        ShowWindow(GetDlgItem(dialog, pshHelp), SW_HIDE);
    // A long directory keeps its end in view; the text stays the whole path.
    if (const HWND directory = GetDlgItem(dialog, stc1))
        SetWindowLong(directory, GWL_STYLE,
                      GetWindowLong(directory, GWL_STYLE) | static_cast<LONG>(SS_ELIDELEFT));

    state.filters = ParseFilter(request.lpstrFilter);
    for (const FilterPair& pair : state.filters)
        AddRow(dialog, cmb1, CB_ADDSTRING, pair.label);
    if (!state.filters.empty()) {
        // With three filters an index of 0 becomes 1 and 9 becomes 3; the corrected value is
        // written back to the request. The clamp needs at least one filter, hence the test above.
        const DWORD index =
            std::clamp<DWORD>(request.nFilterIndex, 1, static_cast<DWORD>(state.filters.size()));
        SendDlgItemMessage(dialog, cmb1, CB_SETCURSEL, static_cast<WPARAM>(index - 1), 0);
        request.nFilterIndex = index;
        state.patterns = NamePatterns(state.filters[index - 1].patterns);
    } else {
        state.patterns = NamePatterns("*.*");
    }

    // Places and patterns must both be set before the first EnterDirectory, whose refresh lists
    // files by the patterns and picks the drive row from the places.
    state.places = FindPlaces();
    for (const Place& place : state.places)
        AddRow(dialog, cmb2, CB_ADDSTRING, place.label);

    if (request.lpstrFile != nullptr && request.lpstrFile[0] != 0)
        SetDlgItemText(dialog, edt1, request.lpstrFile);
    // The caller's directory is tried first, then the current one, then the root. If even the root
    // fails, the dialog still opens, with its lists unfilled.
    const bool entered = request.lpstrInitialDir != nullptr && request.lpstrInitialDir[0] != 0 &&
                         EnterDirectory(dialog, state, request.lpstrInitialDir);
    if (!entered && !EnterDirectory(dialog, state, CurrentDirectory()))
        (void)EnterDirectory(dialog, state, "/");
}

}  // namespace win16::commdlg
