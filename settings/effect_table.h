#pragma once

// The transition effects. An effect is an index 0..12 in the order of its
// name's string (600 + index); 13 asks for one drawn at random per picture.
// Stored entries name an effect by its text.

#include "win16/kernel/types.h"

using Effect = std::int16_t;

inline constexpr Effect EffectScroll = 0;  // スクロール
inline constexpr Effect EffectBlock = 1;
inline constexpr Effect EffectFadeIn = 2;
inline constexpr Effect EffectMosaic = 3;
inline constexpr Effect EffectChecker = 4;
inline constexpr Effect EffectCross = 5;
inline constexpr Effect EffectStraight = 6;
inline constexpr Effect EffectWinkWipe = 7;
inline constexpr Effect EffectBlind = 8;
inline constexpr Effect EffectCrossFade = 9;
inline constexpr Effect EffectStairs = 10;
inline constexpr Effect EffectParallel = 11;
inline constexpr Effect EffectTwist = 12;
inline constexpr Effect EffectRandom = 13;  // (おまかせモード)
inline constexpr int EffectCount = 13;

// The size of the buffer each effect name is loaded into.
inline constexpr int EffectNameSize = 41;

// Loads the name of effect 0..13 into buffer; returns its length.
int LoadEffectName(Effect effect, LPSTR buffer, int size);

// The index of the effect whose name (strings 600..612, in order) equals
// name exactly, or -1 when none does. The random choice is no name here.
int FindEffect(LPCSTR name);
