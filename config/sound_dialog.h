#pragma once

// The sound settings dialog: the file dialog with the program's template 160
// and hook, choosing SoundFile and Volume, with a preview of the file through
// MCI under the alias "battle".

#include "win16/user/user_types.h"

// The dialog's state, kept while the configuration process runs.
extern std::int16_t DialogVolume;
extern std::int16_t PreviewActive;
// The file name (no directory) the file list is to show selected.
extern char RememberedSoundName[256];
extern WORD PreviewVolumeToken;

// Asks the hook to select RememberedSoundName again.
inline constexpr UINT ReselectSoundName = 0x0400 + 100;
// StartPreview's result when the preview does not start.
inline constexpr int PreviewFailed = 1011;

// 1 when the user confirmed with OK (SoundFile is then stored), 0 when
// cancelled; 1 too, with nothing shown, when the request cannot be had.
int ChooseSoundFile(HWND owner);

UINT SSSETSOUNDDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

void ShowVolumeLabel(HWND dialog, int level);
// The full path of the file selected in the file list; 0, or 1 when none is
// selected or the path would not fit path's 256 bytes.
int BuildSoundPath(HWND dialog, char (&path)[256]);
// 0 when path plays, else PreviewFailed; MM_MCINOTIFY reaches dialog when
// the play ends or is stopped.
int StartPreview(HWND dialog, LPCSTR path, int level);
void StopPreview();
