#pragma once

// The screen as a PNG file, written without Qt so the export runs in the
// program's own layers: 8-bit RGB, each row less the row above it (the Up
// filter), compressed as runs.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "win16/gdi/surface.h"

namespace host {

// The whole PNG file for rows of Xrgb32 pixels, stride bytes apart, into
// file (replacing what it held). The same pixels give the same bytes every
// time, on any thread.
bool EncodePng(std::span<const std::uint8_t> pixels, int width, int height, std::size_t stride,
               std::vector<std::uint8_t>& file);

// Creates or replaces path with bytes; false on any failure, the file then
// removed.
bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);

// Writes a colour surface to path through a scratch file beside it, renamed
// into place, so a failed write leaves no torn frame. false on any failure
// (the scratch file is removed then) or for a monochrome surface.
bool WritePng(const std::string& path, const win16::gdi::Surface& surface);

}  // namespace host
