#pragma once

// What the engine's operations report.

inline constexpr int ResultOk = 0;
inline constexpr int ResultNothingToStage = 1;
inline constexpr int ResultNoSurface = 1007;  // a memory context or bitmap cannot be made
inline constexpr int ResultBadEntry = 1008;   // a list entry is missing or incomplete
inline constexpr int ResultNoPicture = 1010;  // the decoder returned no picture
