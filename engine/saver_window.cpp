#include "engine/saver_window.h"

#include "engine/engine_state.h"
#include "engine/read_next_entry.h"
#include "engine/sequencer.h"
#include "platform/abort_proc.h"
#include "platform/companion.h"
#include "settings/program.h"
#include "settings/resource_texts.h"
#include "settings/settings.h"
#include "win16/user/message_queue.h"
#include "win16/user/timer.h"
#include "win16/user/window.h"

UINT ShowTimer = 0;
std::int16_t FallbackActive = 0;
WORD ShowVolumeToken = 0;
std::int16_t ShowAborted = 0;
WNDPROC SaverBaseHandler = DefWindowProc;

namespace {

// Set while the start, a tick or a read-ahead runs. The companion library
// hands the window's messages out from inside one while it decodes
// (SSCHECKABORTPROC); a nested tick would stage or step on surfaces the outer
// one is still using, and a nested read would replace the picture it is
// reading, so they are dropped: the next tick comes 50 ms later anyway.
bool show_busy = false;

class BusyScope {
public:
    BusyScope() { show_busy = true; }
    ~BusyScope() { show_busy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

void BeginFallback(HWND window, int result) {
    PxFallbackBegin(window, result, BlackBackground);
    FallbackActive = 1;
}

void BeginShow(HWND window) {
    BusyScope busy;
    PxScreenPrepare(window, BlackBackground);
    const int result = StartShow(window);
    // Input handled while the first picture decoded may have ended the
    // window already, and with it the show.
    if (ShowAborted != 0)
        return;
    if (result != 0)
        BeginFallback(window, result);
    // The sound and the timer run in the fallback case too: the fallback
    // display is animated by the same ticks.
    if (SoundOn != 0) {
        ShowVolumeToken = PxVolumeSet(Volume, 1);
        PxSoundPlay(ShowVolumeToken, SoundFile, 1);
    }
    ShowTimer = SetTimer(window, ShowTimerId, ShowTickMilliseconds, nullptr);
}

void Tick(HWND window) {
    if (show_busy)
        return;
    BusyScope busy;
    if (FallbackActive != 0) {
        PxFallbackStep(window);
        return;
    }
    const int result = SequencerTick(window);
    if (result != 0 && ShowAborted == 0)
        BeginFallback(window, result);
}

void FinishShow(HWND window) {
    if (ShowTimer != 0)
        KillTimer(window, ShowTimerId);
    ShowTimer = 0;
    EndShow();
    if (ShowVolumeToken != 0) {
        PxSoundStop();
        PxVolumeRestore(ShowVolumeToken);
        ShowVolumeToken = 0;
    }
    ShowAborted = 1;
    PxSetAbortProc(nullptr);
    PxDetach(ProgramInstance);
}

// Palette messages are answered here only while a picture brings its own
// palette; otherwise they go on to the base handling.
bool RealizeShowPalette(HWND window, LRESULT& result) {
    if (Engine.PicturePalette == 0)
        return false;
    result = PxRealizePalette(window, Engine.PicturePalette);
    return true;
}

}  // namespace

LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // A window made after an earlier one in the same run starts afresh.
            FallbackActive = 0;
            ShowAborted = 0;
            ShowTimer = 0;
            ShowVolumeToken = 0;
            // The library asks it while a picture decodes, so input ends the
            // saver however long the decode takes.
            PxSetAbortProc(SSCHECKABORTPROC);
            PxAttach(ProgramInstance);
            LoadResourceTexts();
            LoadSettings();
            PostMessage(window, ShowStartMessage, 0, 0);
            break;
        case ShowStartMessage:
            if (!show_busy)
                BeginShow(window);
            break;
        case WM_TIMER:
            // Every tick is the show's, whatever its timer id.
            Tick(window);
            break;
        case ShowNextMessage:
            if (!show_busy) {
                BusyScope busy;
                ReadNextEntry();
            }
            break;
        case WM_ERASEBKGND:
            EraseToBackground(window);
            return 0;
        case WM_QUERYNEWPALETTE: {
            LRESULT result = 0;
            if (RealizeShowPalette(window, result))
                return result;
            break;
        }
        case WM_PALETTECHANGED: {
            // Our own realisation changed the palette: realising again would
            // only start the exchange over.
            if (HWND(wParam) == window)
                return 0;
            LRESULT result = 0;
            if (RealizeShowPalette(window, result))
                return result;
            break;
        }
        case WM_DESTROY:
            FinishShow(window);
            break;
        default:
            break;
    }
    return CallWindowProc(SaverBaseHandler, window, message, wParam, lParam);
}
