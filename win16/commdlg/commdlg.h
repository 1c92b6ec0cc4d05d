#pragma once

// The file-open dialog: a template of the program's own holding the controls
// the dialog fills (the ids below), and a hook that sees the messages before
// the dialog handles them. Names and directories are code page 932 text in
// the stored form of win16/kernel/stored_path.h, so every file the user can
// pick can be written to the settings.

#include "win16/user/user_types.h"

// Answers nonzero when the dialog must not handle the message itself.
using LPOFNHOOKPROC = UINT (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;  // pairs of NUL-terminated texts, ended by an empty one
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;  // from 1; 0 takes the first pair
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    UINT nFileOffset;
    UINT nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_SHOWHELP = 0x00000010;
inline constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
inline constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// The controls of a file dialog's template.
inline constexpr int chx1 = 1040;  // read-only check box
inline constexpr int pshHelp = 1038;
inline constexpr int stc1 = 1088;  // the directory shown
inline constexpr int lst1 = 1120;  // files of that directory matching the filter
inline constexpr int lst2 = 1121;  // its directories, ".." first
inline constexpr int cmb1 = 1136;  // file types
inline constexpr int cmb2 = 1137;  // drives: the file system's roots and places
inline constexpr int edt1 = 1152;  // file name

// CommDlgExtendedError's values.
inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
inline constexpr DWORD CDERR_INITIALIZATION = 0x0002;
inline constexpr DWORD CDERR_NOTEMPLATE = 0x0003;
inline constexpr DWORD CDERR_NOHINSTANCE = 0x0004;
inline constexpr DWORD CDERR_FINDRESFAILURE = 0x0006;
inline constexpr DWORD CDERR_NOHOOK = 0x000B;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// Runs the dialog modally over hwndOwner. TRUE when it ended with OK: the
// full path is in lpstrFile, its name in lpstrFileTitle (when given), and the
// current directory is the one shown. A hook that ends the dialog itself with
// EndDialog(dialog, 1) stands for OK and fills in what it wants. FALSE for
// ｷｬﾝｾﾙ (CommDlgExtendedError 0) and for every failure (its code); a
// lpstrFile too small for the path gives FNERR_BUFFERTOOSMALL with the size
// needed in its first two bytes.
BOOL GetOpenFileName(OPENFILENAME* request);
// Why the last GetOpenFileName returned FALSE; 0 for ｷｬﾝｾﾙ.
DWORD CommDlgExtendedError();
