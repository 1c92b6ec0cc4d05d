/*
 * Reads and changes single words of a window class by way of one of its windows: handle to window
 * record, class atom to class fields, index to one member. Both entry points give 0 when that path
 * breaks off, so a result of 0 may be a real value or a miss.
 */
#include "win16/user/class_words.h"

#include "win16/user/window_class.h"
#include "win16/user/window_record.h"

namespace {

WNDCLASS* ClassOfWindow(HWND window) {
    const win16::user::WindowRecord* record = win16::user::LookupWindow(window);
    return record != nullptr ? win16::user::ChangeableWindowClassOf(record->class_atom) : nullptr;
}

WORD* FieldOf(WNDCLASS& fields, int index) {
    switch (index) {
        case GCW_HBRBACKGROUND:
            return &fields.hbrBackground;
        case GCW_HCURSOR:
            return &fields.hCursor;
        case GCW_HICON:
            return &fields.hIcon;
        default:
            return nullptr;
    }
}

}  // namespace

WORD GetClassWord(HWND window, int index) {
    WNDCLASS* fields = ClassOfWindow(window);
    if (fields == nullptr)
        return 0;
    // The style stands apart from FieldOf's WORD members; the cast returns its low 16 bits.
    if (index == GCW_STYLE)
        return static_cast<WORD>(fields->style);
    const WORD* field = FieldOf(*fields, index);
    return field != nullptr ? *field : 0;
}

WORD SetClassWord(HWND window, int index, WORD value) {
    WNDCLASS* fields = ClassOfWindow(window);
    if (fields == nullptr)
        return 0;
    // Read before either store below, as both return the old value.
    const WORD previous = GetClassWord(window, index);
    if (index == GCW_STYLE) {
        fields->style = value;
        return previous;
    }
    WORD* field = FieldOf(*fields, index);
    if (field == nullptr)
        return 0;
    *field = value;
    return previous;
}
