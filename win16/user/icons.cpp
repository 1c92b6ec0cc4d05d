/*
 * Turns icon names into handles and handles back into images. LoadIcon sends numbers to the
 * system's icons and looks names up among the module's resources, storing the images found in a
 * record behind a new handle. IconImagesOf reads that record.
 */
#include "win16/user/icons.h"

#include <map>
#include <string>

#include "win16/kernel/handle_table.h"
#include "win16/user/system_icons.h"

namespace win16::user {
namespace {

struct IconRecord {
    std::span<const IconImage> images;
};

// Icons live for the run, as a module's resources do.
std::map<std::pair<HINSTANCE, std::string>, HICON>& Loaded() {
    static std::map<std::pair<HINSTANCE, std::string>, HICON> loaded;
    return loaded;
}

}  // namespace

std::span<const IconImage> IconImagesOf(HICON icon) {
    const auto* record = static_cast<const IconRecord*>(LookupHandle(icon, HandleKind::Icon));
    return record != nullptr ? record->images : std::span<const IconImage>{};
}

}  // namespace win16::user

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (name != nullptr && IS_INTRESOURCE(name))
        return win16::user::LoadSystemIcon(instance, name);
    if (name == nullptr)
        return 0;
    const std::span<const IconImage> images = FindIconResource(instance, name);
    if (images.empty())
        return 0;
    // Upper-casing the key makes "App" and "APP" share one handle.
    std::string key = name;
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    // A new key starts as 0, so this reference shows whether the icon was loaded before and also
    // stores the new handle.
    HICON& icon = win16::user::Loaded()[{instance, key}];
    if (icon == 0)
        icon = win16::AllocateHandle(win16::HandleKind::Icon, new win16::user::IconRecord{images});
    return icon;
}
