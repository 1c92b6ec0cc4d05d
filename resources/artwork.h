#pragma once

// The program's own artwork, drawn from code: the title picture and the icon
// share one design, framed pictures under a dusk sky.

#include <cstdint>
#include <vector>

namespace resources {

// Straight-alpha colour, each channel 0..1.
struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
};

// What the title picture is made of, to draw it with or without each part.
enum TitleLayer : unsigned {
    kTitleName = 1,
    kTitlePictures = 2,
    kTitleAll = kTitleName | kTitlePictures,
};

// The title picture at width x height, opaque, rows from the top; layers
// picks the parts drawn over the sky.
std::vector<Colour> DrawTitle(int width, int height, unsigned layers = kTitleAll);
// The icon at side x side, transparent around its rounded square.
std::vector<Colour> DrawIcon(int side);

// 0xAARRGGBB of a colour.
std::uint32_t PackArgb(const Colour& colour);

}  // namespace resources
