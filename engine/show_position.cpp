/*
 * Defines the list position that reading, starting and ending the show share.
 */
#include "engine/show_position.h"

std::int16_t PictureCount = 0;
std::int16_t NextIndex = 1;
