#pragma once

// Movable global memory blocks. A block lives behind a 16-bit handle; its
// address is valid while it is locked. GlobalReAlloc may move an unlocked
// block, so callers lock it again after resizing, as on the original system.

#include "win16/kernel/types.h"

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// 0 when the block cannot be had (no memory, no free handle, or a size
// beyond what one block may hold).
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// The same or a new handle, or 0 with the block unchanged. New bytes are
// zeroed when GMEM_ZEROINIT is given. A locked block is not moved: growing it
// beyond its room fails.
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags);
// The block's address, counting one more lock; nullptr for no live block.
LPVOID GlobalLock(HGLOBAL block);
// Counts one lock less; TRUE while the block is still locked.
BOOL GlobalUnlock(HGLOBAL block);
// 0 on success; the handle itself when it names no live block.
HGLOBAL GlobalFree(HGLOBAL block);
// The handle of the block whose address GlobalLock returned, or 0.
HGLOBAL GlobalHandle(const void* address);
// The block's size in bytes, or 0.
DWORD GlobalSize(HGLOBAL block);
