/*
 * Keeps the registered window classes in one table keyed by the atom of the class name.
 * RegisterClass checks the caller's WNDCLASS and stores a copy with strings of its own, and the
 * lookups turn a name or an atom into a pointer to that copy. Windows hold just the atom, so
 * UnregisterClass refuses while a live window still uses it.
 */
#include "win16/user/window_class.h"

#include <map>
#include <memory>
#include <string>

#include "win16/kernel/text.h"
#include "win16/user/atom_table.h"
#include "win16/user/window_record.h"

namespace win16::user {
namespace {

constexpr int kMostExtraBytes = 1024;

// The fields hold pointers into the two strings beside them, so a record must stay where it was
// built: copying or moving it could leave those pointers aimed at the old strings.
struct ClassRecord {
    WNDCLASS fields;
    // The copies the fields' name pointers point into.
    std::string name;
    std::string menu_name;
};

std::map<ATOM, std::unique_ptr<ClassRecord>>& Classes() {
    static std::map<ATOM, std::unique_ptr<ClassRecord>> classes;
    return classes;
}

}  // namespace

WNDCLASS* ChangeableWindowClassOf(ATOM atom) {
    const auto found = Classes().find(atom);
    return found != Classes().end() ? &found->second->fields : nullptr;
}

const WNDCLASS* WindowClassOf(ATOM atom) {
    return ChangeableWindowClassOf(atom);
}

const WNDCLASS* FindWindowClass(LPCSTR class_name) {
    return WindowClassOf(FindNameAtom(class_name));
}

}  // namespace win16::user

using win16::user::Classes;

ATOM RegisterClass(const WNDCLASS* window_class) {
    if (window_class == nullptr || window_class->lpfnWndProc == nullptr ||
        window_class->lpszClassName == nullptr || IS_INTRESOURCE(window_class->lpszClassName) ||
        window_class->cbClsExtra < 0 || window_class->cbWndExtra < 0 ||
        window_class->cbClsExtra > win16::user::kMostExtraBytes ||
        window_class->cbWndExtra > win16::user::kMostExtraBytes)
        return 0;
    // A taken name is refused here; emplace below would otherwise keep the old class unchanged and
    // the caller would still get its atom.
    if (win16::user::FindWindowClass(window_class->lpszClassName) != nullptr)
        return 0;
    const ATOM atom = win16::user::AddNameAtom(window_class->lpszClassName);
    if (atom == 0)
        return 0;
    auto record = std::make_unique<win16::user::ClassRecord>();
    record->fields = *window_class;
    record->name = window_class->lpszClassName;
    record->fields.lpszClassName = record->name.c_str();
    if (window_class->lpszMenuName != nullptr && !IS_INTRESOURCE(window_class->lpszMenuName)) {
        record->menu_name = window_class->lpszMenuName;
        record->fields.lpszMenuName = record->menu_name.c_str();
    }
    Classes().emplace(atom, std::move(record));
    return atom;
}

BOOL UnregisterClass(LPCSTR class_name, HINSTANCE /*instance*/) {
    const ATOM atom = win16::user::FindNameAtom(class_name);
    const auto found = Classes().find(atom);
    if (found == Classes().end())
        return FALSE;
    // Erasing a class in use would make WindowClassOf return nullptr for its windows.
    for (const HWND window : win16::user::WindowList()) {
        if (win16::user::LookupWindow(window)->class_atom == atom)
            return FALSE;
    }
    Classes().erase(found);
    return TRUE;
}

int GetClassName(HWND window, LPSTR buffer, int size) {
    const win16::user::WindowRecord* record = win16::user::LookupWindow(window);
    const WNDCLASS* window_class =
        record != nullptr ? win16::user::WindowClassOf(record->class_atom) : nullptr;
    if (window_class == nullptr || buffer == nullptr || size < 1)
        return 0;
    // With size 4, a class named Button gives But and a return value of 3.
    lstrcpyn(buffer, window_class->lpszClassName, size);
    return lstrlen(buffer);
}
