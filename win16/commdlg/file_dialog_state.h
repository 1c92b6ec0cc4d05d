#pragma once

// What one running file dialog keeps, and the steps its procedure takes.

#include <string>
#include <vector>

#include "win16/commdlg/commdlg.h"
#include "win16/commdlg/file_filter.h"
#include "win16/commdlg/places.h"

namespace win16::commdlg {

struct FileDialogState {
    OPENFILENAME* request = nullptr;
    LPARAM request_address = 0;  // what the hook's WM_INITDIALOG gets
    std::vector<FilterPair> filters;
    NamePatterns patterns;
    std::vector<Place> places;
    std::string directory;  // stored form; the process's current directory
    DWORD error = 0;
    // The directory list's own procedure, under the dialog's subclass.
    WNDPROC directory_list_proc = nullptr;
};

// dir and name joined by one "/", none doubled at the root.
std::string JoinPath(const std::string& dir, const std::string& name);

// Fills the controls from the request and enters its initial directory.
void InitFileDialog(HWND dialog, FileDialogState& state);
// Makes path (stored form) the current directory and shows it; false, with
// nothing changed, when it cannot be entered.
bool EnterDirectory(HWND dialog, FileDialogState& state, const std::string& path);
// Fills the file and directory lists and the directory text again.
void RefreshLists(HWND dialog, FileDialogState& state);
// Takes the active file type from cmb1 and lists by it.
void SelectFilter(HWND dialog, FileDialogState& state);
// The dialog's own OK: the typed or selected name, checked as the flags ask.
void ConfirmFileName(HWND dialog, FileDialogState& state);
// A row of an owner-drawn list or combo of the dialog.
void DrawFileDialogItem(HWND dialog, LPARAM draw_address);

}  // namespace win16::commdlg
