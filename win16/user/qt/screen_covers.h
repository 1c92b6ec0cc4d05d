#pragma once

// The screens besides the primary one, while the saver shows on the primary:
// each is covered by a plain window of the background colour above the
// others, so nothing on them stays in view. Qt-free, for the program.

#include <cstdint>

namespace win16::user {

// Covers every screen but the primary one in the colour (0xRRGGBB); with
// covers up already, or without a Qt display, it does nothing. The covers
// take no focus and show no pointer: the saver's grab has the input.
void CoverOtherScreens(std::uint32_t rgb);
void UncoverOtherScreens();
// How many screens are covered now.
int CoveredScreens();

}  // namespace win16::user
