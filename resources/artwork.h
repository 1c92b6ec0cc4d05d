#pragma once

// The program's own artwork, drawn from code: the title picture and the icon
// share one design, a fan of framed pictures under a dusk sky.

#include <cstdint>
#include <vector>

namespace resources {

// Straight-alpha colour, each channel 0..1.
struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
};

// The title picture at width x height, opaque, rows from the top.
std::vector<Colour> DrawTitle(int width, int height);
// The icon at side x side, transparent around its rounded square.
std::vector<Colour> DrawIcon(int side);

// 0xAARRGGBB of a colour.
std::uint32_t PackArgb(const Colour& colour);

}  // namespace resources
