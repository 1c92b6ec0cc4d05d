#include "config/add_pictures.h"

#include <cstring>
#include <optional>
#include <string>

#include "config/dialog_text.h"
#include "config/file_request.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"
#include "settings/program.h"
#include "win16/commdlg/commdlg.h"
#include "win16/kernel/directories.h"
#include "win16/kernel/string_resource.h"
#include "win16/kernel/text.h"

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
    AddTarget = &list;
    char initial_dir[256];
    GetWindowsDirectory(initial_dir, sizeof initial_dir);
    const std::string filter = PictureFilter();
    const std::string title = DialogText("イメージファイルの追加");
    const std::optional<BOOL> confirmed =
        RunFileRequest(dialog, filter.c_str(), title.c_str(), initial_dir, PVXSETBITMAPSDLGPROC,
                       resources::IDD_ADD_PICTURES);
    AddTarget = nullptr;
    if (!confirmed)
        return 1;
    return *confirmed && list.Count() > 0 ? 1 : 0;
}
