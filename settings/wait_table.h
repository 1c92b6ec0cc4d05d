#pragma once

// The nine wait-time steps. The index is the wait slider's position; the file
// stores the step's label (string 624 + index); WaitSeconds holds its seconds.

#include "win16/kernel/types.h"

struct WaitStep {
    UINT label;  // string number
    std::int16_t seconds;
};

inline constexpr WaitStep WaitTable[] = {
    {624, 0},   {625, 10},  {626, 15},  {627, 30},  {628, 60},
    {629, 120}, {630, 180}, {631, 240}, {632, 300},
};
inline constexpr int WaitStepCount = 9;

// The size of the buffer a wait label is loaded into.
inline constexpr int WaitLabelSize = 32;

// The index of the first step whose label equals label exactly; 0 ("すぐ")
// when none does.
int FindWaitStep(LPCSTR label);
