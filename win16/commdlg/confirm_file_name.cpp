// The file dialog's own OK: what the user typed or picked becomes the
// request's result, once the flags' checks pass.

#include <sys/stat.h>

#include <cstring>

#include "win16/commdlg/file_dialog_state.h"
#include "win16/kernel/cp932.h"
#include "win16/kernel/text.h"
#include "win16/user/dialog.h"
#include "win16/user/far_pointer.h"
#include "win16/user/input_state.h"
#include "win16/user/message_box.h"
#include "win16/user/messages.h"
#include "win16/user/window.h"

namespace win16::commdlg {
namespace {

enum class Kind { Missing, File, Directory };

// A path with no file-system form counts as Missing. Links are followed, so a link to a directory
// is a Directory, and whatever else exists counts as File.
Kind KindOf(const std::string& stored) {
    std::string fs_path;
    struct stat info {};
    if (!PathToFileSystem(stored, fs_path) || stat(fs_path.c_str(), &info) != 0)
        return Kind::Missing;
    return S_ISDIR(info.st_mode) ? Kind::Directory : Kind::File;
}

// Typed text wins over the list's selection; the result is empty when there is neither.
std::string TypedOrSelectedName(HWND dialog) {
    const HWND edit = GetDlgItem(dialog, edt1);
    // The extra byte is for the closing NUL, which the resize to the copied length drops again.
    std::string name(static_cast<std::size_t>(GetWindowTextLength(edit)) + 1, '\0');
    name.resize(
        static_cast<std::size_t>(GetWindowText(edit, name.data(), static_cast<int>(name.size()))));
    if (!name.empty())
        return name;
    LRESULT row = SendDlgItemMessage(dialog, lst1, LB_GETCURSEL, 0, 0);
    if (row != LB_ERR && SendDlgItemMessage(dialog, lst1, LB_GETSEL, row, 0) <= 0) {
        // A multiple-selection list's caret need not be selected: take the
        // first selected row.
        short first = -1;
        const ScopedFarAddress address(&first);
        // The answer is the number of rows written, at most the 1 asked for. Zero or LB_ERR both
        // mean that no row is selected.
        row = SendDlgItemMessage(dialog, lst1, LB_GETSELITEMS, 1, address.value()) == 1 ? first
                                                                                        : LB_ERR;
    }
    const LRESULT length =
        row == LB_ERR ? LB_ERR : SendDlgItemMessage(dialog, lst1, LB_GETTEXTLEN, row, 0);
    // LB_ERR is negative, so this covers both a missing row and a failed length query.
    if (length < 0)
        return {};
    name.assign(static_cast<std::size_t>(length) + 1, '\0');
    const ScopedFarAddress address(name.data());
    SendDlgItemMessage(dialog, lst1, LB_GETTEXT, row, address.value());
    name.resize(static_cast<std::size_t>(length));
    return name;
}

// The path is already code page 932, so the UTF-8 reason is converted before the two are joined.
void Refuse(HWND dialog, const std::string& path, const char* utf8_reason) {
    std::string reason;
    (void)Utf8ToCp932(utf8_reason, reason);
    const std::string text = path + "\n" + reason;
    char caption[128] = "";
    GetWindowText(dialog, caption, sizeof caption);
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(dialog, text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
}

// Stores text in a request buffer; false when it does not fit, with the size
// needed in the first two bytes as the caller's buffer can take it.
bool Store(LPSTR buffer, DWORD size, const std::string& text) {
    // size counts the closing NUL: a path of 10 bytes needs a buffer of 11.
    if (text.size() + 1 <= size) {
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return true;
    }
    // A buffer under two bytes is left untouched, and a size beyond 16 bits is reported as 0xFFFF.
    if (size >= 2) {
        const auto needed = static_cast<WORD>(std::min<std::size_t>(text.size() + 1, 0xFFFF));
        std::memcpy(buffer, &needed, sizeof needed);
    }
    return false;
}

}  // namespace

// A pattern relists, a directory is entered, and a refused name shows a message; these leave the
// dialog open. It closes with 1 once the results are stored, or with 0 when a buffer is too small.
// Second bytes in code page 932 start at 0x40, so the searches for '/', '.', '*' and '?' cannot
// match half a character.
void ConfirmFileName(HWND dialog, FileDialogState& state) {
    OPENFILENAME& request = *state.request;
    const std::string name = TypedOrSelectedName(dialog);
    if (name.empty()) {
        MessageBeep(0);
        return;
    }
    if (name.find_first_of("*?") != std::string::npos && name.find('/') == std::string::npos) {
        // A pattern typed in lists by it, as choosing a file type does.
        state.patterns = NamePatterns(name);
        RefreshLists(dialog, state);
        return;
    }
    const std::string path = name[0] == '/' ? name : JoinPath(state.directory, name);
    const Kind kind = KindOf(path);
    if (kind == Kind::Directory) {
        // The typed text is cleared only after the directory was entered, so a failed attempt
        // leaves it for correction.
        if (EnterDirectory(dialog, state, path))
            SetDlgItemText(dialog, edt1, "");
        return;
    }
    const std::size_t slash = path.rfind('/');
    // For "/a.bmp" the slash is at 0 and the part before it would be empty, so the root is named
    // outright.
    const std::string directory = slash == 0 ? "/" : path.substr(0, slash);
    // The directory is checked before the file, so with both flags set a wrong directory gets the
    // message about the path.
    if (kind == Kind::Missing && (request.Flags & OFN_PATHMUSTEXIST) &&
        KindOf(directory) != Kind::Directory) {
        Refuse(dialog, path, "パスが見つかりません。\nパス名が正しいか確認してください。");
        return;
    }
    if (kind == Kind::Missing && (request.Flags & OFN_FILEMUSTEXIST)) {
        Refuse(dialog, path, "ファイルが見つかりません。\nファイル名が正しいか確認してください。");
        return;
    }
    const std::string title = path.substr(slash + 1);
    if (!Store(request.lpstrFile, request.nMaxFile, path) ||
        (request.lpstrFileTitle != nullptr && request.nMaxFileTitle > 0 &&
         !Store(request.lpstrFileTitle, request.nMaxFileTitle, title))) {
        state.error = FNERR_BUFFERTOOSMALL;
        EndDialog(dialog, 0);
        return;
    }
    // For "/pics/a.bmp" the slash is at 5, the name starts at 6, and the dot at 1 in the title
    // puts the extension at 8. Without a dot the extension offset is the path's length, where the
    // closing NUL stands.
    request.nFileOffset = static_cast<UINT>(slash + 1);
    const std::size_t dot = title.rfind('.');
    request.nFileExtension =
        static_cast<UINT>(dot == std::string::npos ? path.size() : slash + 1 + dot + 1);
    // With the check box hidden, OFN_READONLY is cleared even if the caller had set it.
    if (!(request.Flags & OFN_HIDEREADONLY) && IsDlgButtonChecked(dialog, chx1))
        request.Flags |= OFN_READONLY;
    else
        request.Flags &= ~OFN_READONLY;
    state.error = 0;
    EndDialog(dialog, 1);
}

}  // namespace win16::commdlg
