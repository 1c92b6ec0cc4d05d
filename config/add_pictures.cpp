#include "config/add_pictures.h"

#include <cstring>
#include <string>

#include "config/dialog_text.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"
#include "settings/program.h"
#include "win16/commdlg/commdlg.h"
#include "win16/kernel/directories.h"
#include "win16/kernel/global_memory.h"
#include "win16/kernel/string_resource.h"
#include "win16/kernel/text.h"
#include "win16/user/proc_instance.h"

WorkingList* AddTarget = nullptr;

namespace {

// The show reads every one of these through the companion library, so the
// bitmap type offers them all.
constexpr char kRasterPatterns[] =
    "*.bmp;*.dib;*.jpg;*.jpeg;*.jpe;*.png;*.gif;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif";

// String 677's pairs with "|" between texts, made NUL-separated and ended by
// an empty text.
std::string PictureFilter() {
    char text[256];
    LoadString(ProgramInstance, resources::IDS_PICTURE_FILTER, text, sizeof text);
    std::string filter;
    LPSTR context = nullptr;
    for (LPSTR token = AnsiStrTok(text, "|", &context); token != nullptr;
         token = AnsiStrTok(nullptr, "|", &context)) {
        filter += lstrcmpi(token, "*.bmp") == 0 ? kRasterPatterns : token;
        filter += '\0';
    }
    filter += '\0';
    return filter;
}

}  // namespace

int AddPictures(HWND dialog, WorkingList& list) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(OPENFILENAME));
    auto* request = static_cast<OPENFILENAME*>(GlobalLock(block));
    if (request == nullptr) {
        if (block != 0)
            GlobalFree(block);
        return 1;
    }
    AddTarget = &list;
    char initial_dir[256];
    GetWindowsDirectory(initial_dir, sizeof initial_dir);
    char file[256] = "";
    char file_title[256] = "";
    const std::string filter = PictureFilter();
    const std::string title = DialogText("イメージファイルの追加");
    const auto hook = MakeProcInstance(PVXSETBITMAPSDLGPROC, ProgramInstance);

    request->lStructSize = sizeof(OPENFILENAME);
    request->hwndOwner = dialog;
    request->hInstance = ProgramInstance;
    request->lpstrFilter = filter.c_str();
    request->nFilterIndex = 1;
    request->lpstrFile = file;
    request->nMaxFile = sizeof file;
    request->lpstrFileTitle = file_title;
    request->nMaxFileTitle = sizeof file_title;
    request->lpstrInitialDir = initial_dir;
    request->lpstrTitle = title.c_str();
    request->Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK |
                     OFN_HIDEREADONLY;
    request->lpfnHook = hook;
    request->lpTemplateName = MAKEINTRESOURCE(resources::IDD_ADD_PICTURES);
    const BOOL confirmed = GetOpenFileName(request);
    const int result = confirmed && list.Count() > 0 ? 1 : 0;

    FreeProcInstance(hook);
    GlobalUnlock(block);
    GlobalFree(block);
    AddTarget = nullptr;
    return result;
}
