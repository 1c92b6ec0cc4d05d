#pragma once

// What a cursor handle names: one of the system's cursors by its IDC_
// number, or a module's cursor resource with its picture.

#include "win16/user/image_resources.h"
#include "win16/user/user_types.h"

namespace win16::user {

struct CursorRecord {
    // The IDC_ number of a system cursor; 0 for a resource's.
    WORD id = 0;
    const CursorImage* image = nullptr;
};

// The picture of a cursor loaded from resources, else nullptr.
const CursorImage* CursorImageOf(HCURSOR cursor);

}  // namespace win16::user
