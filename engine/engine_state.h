#pragma once

// The one state the show's window, loader, sequencer and effect steps share,
// and the two primitives every frame is composed with. Frames are composed on
// the WorkSurface from the SourceSurface and the background colour; only the
// sequencer puts them on screen.

#include <cstdint>

#include "settings/effect_table.h"
#include "win16/gdi/gdi_types.h"

using EnginePhase = std::int16_t;
inline constexpr EnginePhase PhaseIn = 0;    // the transition brings the picture in
inline constexpr EnginePhase PhaseOut = 1;   // the transition takes it away
inline constexpr EnginePhase PhaseHold = 2;  // the whole picture stands
inline constexpr EnginePhase PhaseLoad = 3;  // the next picture is to be staged

// A memory device context with a bitmap of its own, and the bitmap its
// selection replaced, which goes back in before both are deleted.
struct EngineSurface {
    HDC dc = 0;
    HBITMAP bitmap = 0;
    HGDIOBJ replaced = 0;
};

struct EngineState {
    EnginePhase Phase = PhaseLoad;
    std::int16_t StepCounter = 0;
    std::int16_t ScreenWidth = 0;
    std::int16_t ScreenHeight = 0;
    // ScreenHeight / 8: the pixel step of most effects.
    std::int16_t StepUnit = 0;
    EngineSurface SourceSurface;
    EngineSurface WorkSurface;
    HPALETTE PicturePalette = 0;
    // A screen-sized monochrome mask kept for the show's life, so that the
    // patterned effects make none per tick.
    EngineSurface ScreenMask;
    // 0..12 once a picture is staged.
    Effect CurrentEffect = 0;
};

extern EngineState Engine;

// Copies the w x h rectangle of the SourceSurface at (sx, sy) to (dx, dy) of
// the WorkSurface. A pixel is written only where it and its source both lie
// inside their surfaces; a zero or negative size copies nothing.
void CopyFromSource(int dx, int dy, int w, int h, int sx, int sy);
// Fills [l, r) x [t, b) of the WorkSurface with the background colour,
// clipped to the surface.
void FillBackground(int l, int t, int r, int b);
// Copies the whole SourceSurface onto the WorkSurface.
void FullCopy();
// The stock brush of the background colour: black or white.
HBRUSH BackgroundBrush();

// Selects the surface's bitmap out, deletes it and its context, and marks
// the surface absent. Nothing happens for an absent surface.
void FreeEngineSurface(EngineSurface& surface);
// Frees the surfaces, the kept mask and the picture's palette, as the show's
// end does.
void FreeEngineObjects();
