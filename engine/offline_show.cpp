/*
 * Runs the show off screen on the global Engine: the constructor resets and sizes it, each tick
 * moves the clock and then the sequencer, and the destructor releases its objects.
 */
#include "engine/offline_show.h"

#include "engine/engine_state.h"
#include "engine/pending_picture.h"
#include "engine/sequencer.h"
#include "win16/gdi/object_calls.h"
#include "win16/gdi/window_backing.h"
#include "win16/user/system_metrics.h"
#include "win16/user/window_record.h"

namespace {

void FreeShow() {
    FreeEngineObjects();
    ReleasePendingPicture();
}

}  // namespace

OfflineShow::OfflineShow(int width, int height)
    : clock_(1000), window_(win16::user::NewWindowRecord(width, height)) {
    if (window_ == 0)
        return;
    win16::SetScreenSize(width, height);
    // Handles left by an earlier show must go before the reset below overwrites them.
    FreeShow();
    Engine = EngineState{};
    Engine.ScreenWidth = std::int16_t(width);
    Engine.ScreenHeight = std::int16_t(height);
    Engine.StepUnit = std::int16_t(Engine.ScreenHeight / 8);
}

OfflineShow::~OfflineShow() {
    FreeShow();
    Engine = EngineState{};
    if (window_ != 0)
        win16::user::DestroyWindowRecord(window_);
}

int OfflineShow::Tick() {
    // At 50 ms a tick, HoldStep's 300 ms floor is first passed on the seventh tick, at 350.
    clock_.Advance(kTickMilliseconds);
    return SequencerTick(window_);
}

const win16::gdi::Surface& OfflineShow::Screen() const {
    return *win16::gdi::BackingSurface(win16::user::LookupWindow(window_)->backing);
}
