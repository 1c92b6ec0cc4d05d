#pragma once

// The step of each effect, by Effect index.

#include <array>

#include "settings/effect_table.h"

using EffectStepFunction = int (*)();

extern const std::array<EffectStepFunction, EffectCount> EffectSteps;
