/*
 * Drives the show one timer tick at a time. In PhaseLoad a tick stages the pending picture and
 * clears the window; in the other phases it runs the current effect's step, and Present then
 * copies the WorkSurface to the window. The steps move the phase on, and their return to PhaseLoad
 * brings the next staging.
 */
#include "engine/sequencer.h"

#include "engine/effect_step_table.h"
#include "engine/engine_state.h"
#include "engine/stage_picture.h"
#include "win16/gdi/gdi.h"
#include "win16/user/window_dc.h"

namespace {

void Present(HDC screen) {
    if (Engine.PicturePalette != 0) {
        SelectPalette(screen, Engine.PicturePalette, FALSE);
        RealizePalette(screen);
    }
    BitBlt(screen, 0, 0, Engine.ScreenWidth, Engine.ScreenHeight, Engine.WorkSurface.dc, 0, 0,
           SRCCOPY);
}

}  // namespace

int SequencerTick(HWND window) {
    const HDC screen = GetDC(window);
    int result = 0;
    if (Engine.Phase == PhaseLoad) {
        // On failure the phase stays PhaseLoad and the window is not cleared.
        result = StagePicture(window, screen, Engine.CurrentEffect);
        if (result == 0) {
            Engine.StepCounter = 0;
            Engine.Phase = PhaseIn;
            RECT client{};
            GetClientRect(window, &client);
            FillRect(screen, &client, BackgroundBrush());
        }
    } else {
        // Staging keeps CurrentEffect in 0..12.
        const Effect effect = Engine.CurrentEffect;
        if (effect >= 0 && effect < EffectCount)
            EffectSteps[std::size_t(effect)]();
        Present(screen);
    }
    ReleaseDC(window, screen);
    return result;
}
