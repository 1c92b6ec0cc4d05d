#pragma once

// One table hands out the 16-bit handles of every kind of object (memory
// blocks, modules, and in the layers above windows, device contexts, bitmaps,
// brushes, palettes ...), so a handle of one kind passed where another is
// expected is refused, never dereferenced. 0 is never a handle.
//
// New handles go round the table rather than reusing the newest free slot, so
// a stale handle keeps naming nothing for as long as possible. The table holds
// the 65535 values 1..65535; lookups take constant time. One thread only.

#include <cstddef>
#include <cstdint>

#include "win16/kernel/types.h"

namespace win16 {

enum class HandleKind : std::uint8_t {
    None = 0,
    Module,
    GlobalMemory,
    DeviceContext,
    Bitmap,
    Brush,
    Palette,
    Window,
    Cursor,
    Icon,
    // One of the system's icons: its record is its number, not pictures.
    SystemIcon,
    Menu,
    // The layers above add their kinds here as they come.
};

// A new handle for object, or 0 when the table is full or kind is None.
[[nodiscard]] HANDLE AllocateHandle(HandleKind kind, void* object);
// The object behind a live handle of that kind, else nullptr.
void* LookupHandle(HANDLE handle, HandleKind kind);
// The kind of a live handle, or HandleKind::None.
HandleKind KindOfHandle(HANDLE handle);
// Ends a live handle of that kind; false when it names no such object.
bool ReleaseHandle(HANDLE handle, HandleKind kind);
// Number of live handles of a kind, for tests that look for leaks.
std::size_t LiveHandleCount(HandleKind kind);

}  // namespace win16
