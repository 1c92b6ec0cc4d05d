/*
 * Hands out cursor handles for pictures found in a module's resources and takes them back.
 * LoadResourceCursor puts a heap record behind each handle, CursorImageOf reads the picture
 * through the handle, and DestroyCursor hides the cursor if it is shown, releases the handle and
 * frees the record, but not the picture.
 */
#include "win16/user/cursor_resources.h"

#include <new>

#include "win16/kernel/handle_table.h"
#include "win16/user/cursor_record.h"
#include "win16/user/input_state.h"

namespace win16::user {

const CursorImage* CursorImageOf(HCURSOR cursor) {
    const auto* record = static_cast<const CursorRecord*>(LookupHandle(cursor, HandleKind::Cursor));
    return record != nullptr ? record->image : nullptr;
}

HCURSOR LoadResourceCursor(HINSTANCE instance, WORD id) {
    const CursorImage* image = FindCursorResource(instance, id);
    if (image == nullptr)
        return 0;
    auto* record = new (std::nothrow) CursorRecord{.id = 0, .image = image};
    if (record == nullptr)
        return 0;
    const HCURSOR cursor = AllocateHandle(HandleKind::Cursor, record);
    // Without a handle nothing else refers to the record, so it is freed here.
    if (cursor == 0)
        delete record;
    return cursor;
}

}  // namespace win16::user

BOOL DestroyCursor(HCURSOR cursor) {
    auto* record =
        static_cast<win16::user::CursorRecord*>(LookupHandle(cursor, win16::HandleKind::Cursor));
    // The system's cursors last for the whole run.
    if (record == nullptr || record->image == nullptr)
        return FALSE;
    // A cursor that is shown goes away from the screen with its handle.
    if (GetCursor() == cursor)
        SetCursor(0);
    win16::ReleaseHandle(cursor, win16::HandleKind::Cursor);
    delete record;
    return TRUE;
}
