#pragma once

// The screen as a PNG file, written without Qt so the export runs in the
// program's own layers: 8-bit RGB, rows filtered by their left neighbour.

#include <string>

#include "win16/gdi/surface.h"

namespace host {

// Writes a colour surface to path through a scratch file beside it, renamed
// into place, so a failed write leaves no torn frame. false on any failure
// (the scratch file is removed then) or for a monochrome surface.
bool WritePng(const std::string& path, const win16::gdi::Surface& surface);

}  // namespace host
