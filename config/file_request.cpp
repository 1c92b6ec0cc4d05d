/*
 * Runs the common file-open dialog with the caller's filter, title, directory, hook and template.
 * The request lives in a global block that is locked for the whole call and freed afterwards. The
 * chosen name stays in local buffers, so a caller learns which file was picked through its hook,
 * not from here.
 */
#include "config/file_request.h"

#include "settings/program.h"
#include "win16/kernel/global_memory.h"
#include "win16/user/proc_instance.h"

std::optional<BOOL> RunFileRequest(HWND owner, const char* filter, const char* title,
                                   LPCSTR initial_dir, LPOFNHOOKPROC hook, WORD template_id) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(OPENFILENAME));
    auto* request = static_cast<OPENFILENAME*>(GlobalLock(block));
    // Locking can fail although the block was allocated, so the block is still freed on this path.
    if (request == nullptr) {
        if (block != 0)
            GlobalFree(block);
        return std::nullopt;
    }
    char file[256] = "";
    char file_title[256] = "";
    // The dialog calls the hook through this instance until it closes, so it is freed after
    // GetOpenFileName returns.
    const LPOFNHOOKPROC instance = MakeProcInstance(hook, ProgramInstance);

    request->lStructSize = sizeof(OPENFILENAME);
    request->hwndOwner = owner;
    request->hInstance = ProgramInstance;
    request->lpstrFilter = filter;
    request->nFilterIndex = 1;
    // file starts empty, so the dialog opens with no name filled in.
    request->lpstrFile = file;
    request->nMaxFile = sizeof file;
    request->lpstrFileTitle = file_title;
    request->nMaxFileTitle = sizeof file_title;
    request->lpstrInitialDir = initial_dir;
    request->lpstrTitle = title;
    request->Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK |
                     OFN_HIDEREADONLY;
    request->lpfnHook = instance;
    request->lpTemplateName = MAKEINTRESOURCE(template_id);
    const BOOL confirmed = GetOpenFileName(request);

    FreeProcInstance(instance);
    GlobalUnlock(block);
    GlobalFree(block);
    return confirmed;
}
