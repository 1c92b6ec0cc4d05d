#pragma once

// The file-open request both file dialogs make: one zero-filled movable
// block for the dialog's time, the program's template and hook, 256-byte
// name buffers, and the flags both set.

#include <optional>

#include "win16/commdlg/commdlg.h"

// Shows the file dialog; TRUE for OK, FALSE for ｷｬﾝｾﾙ; nullopt, nothing
// shown, when the request's block cannot be had. filter is NUL-separated
// and ends with an empty text.
std::optional<BOOL> RunFileRequest(HWND owner, const char* filter, const char* title,
                                   LPCSTR initial_dir, LPOFNHOOKPROC hook, WORD template_id);
