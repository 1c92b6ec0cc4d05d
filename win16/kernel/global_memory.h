#pragma once

// Movable global memory blocks. A block lives behind a 16-bit handle; its
// address is valid while it is locked. GlobalReAlloc may move an unlocked
// block, so callers lock it again after resizing, as on the original system.
//
// Here an unlocked GMEM_MOVEABLE block moves on every GlobalReAlloc, so code
// that keeps an old address is caught at once by the sanitizer build. A
// GMEM_FIXED block and a locked block never move: they shrink in place and
// grow back only within the room they were given. Flags other than the ones
// below are accepted and have no effect. Failures return 0 and never throw.
// memory_faults.h makes allocations fail on purpose, for tests.

#include "win16/kernel/types.h"

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// 0 when the block cannot be had (no memory, no free handle, or a size
// beyond 1 GiB, the most one block may hold). A block of 0 bytes is allowed
// and still has an address of its own.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// The same handle, or 0 with the block unchanged. Contents are kept up to the
// smaller of the two sizes; new bytes are zeroed when GMEM_ZEROINIT is given.
// A block that cannot move fails when it would have to grow beyond its room.
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags);
// The block's address, counting one more lock; nullptr for no live block.
LPVOID GlobalLock(HGLOBAL block);
// Counts one lock less; TRUE while the block is still locked. FALSE, with
// nothing changed, for a block that was not locked.
BOOL GlobalUnlock(HGLOBAL block);
// 0 on success; the handle itself when it names no live block. A locked
// block may be freed.
HGLOBAL GlobalFree(HGLOBAL block);
// The handle of the block whose address GlobalLock returned, or 0. Only the
// block's first byte maps back; an address inside a block gives 0.
HGLOBAL GlobalHandle(const void* address);
// The block's size in bytes, or 0.
DWORD GlobalSize(HGLOBAL block);
