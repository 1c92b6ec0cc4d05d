#pragma once

// Where the show stands in the picture list.

#include <cstdint>

// The number of list entries, read when the show starts.
extern std::int16_t PictureCount;
// The number (from 1) of the entry ReadNextEntry reads next.
extern std::int16_t NextIndex;
