// The start and the end of the show in the saver window, and its repaint.

#include <algorithm>

#include "engine/engine_state.h"
#include "engine/hold_step.h"
#include "engine/pending_picture.h"
#include "engine/read_next_entry.h"
#include "engine/saver_window.h"
#include "engine/show_position.h"
#include "platform/companion.h"
#include "resources/string_ids.h"
#include "settings/picture_list.h"
#include "settings/program.h"
#include "settings/resource_texts.h"
#include "settings/settings.h"
#include "win16/gdi/gdi.h"
#include "win16/kernel/profile.h"
#include "win16/kernel/string_resource.h"
#include "win16/kernel/text.h"
#include "win16/user/system_metrics.h"
#include "win16/user/window_dc.h"

namespace {

// Whether StartShow has run since the last EndShow: a window destroyed
// before its show started has no position of its own to store.
bool show_started = false;
// Set while StartShow reads its first entries. A window destroyed meanwhile
// (input handled while a picture decodes) showed nothing, so the entry being
// read is where the next show begins.
bool start_reading = false;

int ReadSetting(UINT key_string, int default_value) {
    char key[KeyNameSize];
    LoadString(ProgramInstance, key_string, key, sizeof key);
    return GetPrivateProfileInt(SettingsSection, key, default_value, SettingsFile);
}

void StoreResumePosition() {
    if (NextIndex > 1 && !start_reading)
        NextIndex = std::int16_t(NextIndex - 1);
    char key[KeyNameSize];
    LoadString(ProgramInstance, resources::IDS_NEXT_INDEX_KEY, key, sizeof key);
    char value[8];
    wsprintf(value, "%d", int(NextIndex));
    WritePrivateProfileString(SettingsSection, key, value, SettingsFile);
}

}  // namespace

int StartShow(HWND window) {
    // The list holds at most MaxPictures entries; a larger stored count would
    // have the show read missing entries one a tick for minutes, and near
    // 32767 the position would wrap past the 16-bit range.
    PictureCount =
        std::int16_t(std::clamp(ReadSetting(resources::IDS_COUNT_KEY, 0), 0, MaxPictures));
    // A position outside the list (edited by hand, or left from a longer
    // list) starts from the first entry. Read as it stands, it would spend
    // one of the start's reads on a missing entry, and a 0 or negative one
    // would never reach the list at all.
    const int next = ReadSetting(resources::IDS_NEXT_INDEX_KEY, 1);
    NextIndex = std::int16_t(next >= 1 && next <= PictureCount ? next : 1);

    FreeEngineObjects();
    ReleasePendingPicture();
    Engine = EngineState{};
    Engine.Phase = PhaseLoad;
    Engine.StepCounter = 0;
    HoldStart = 0;
    ReadAheadDue = 0;

    Engine.ScreenWidth = std::int16_t(GetSystemMetrics(SM_CXSCREEN));
    Engine.ScreenHeight = std::int16_t(GetSystemMetrics(SM_CYSCREEN));
    Engine.StepUnit = std::int16_t(Engine.ScreenHeight / 8);

    PxShowBegin(window);
    show_started = true;

    int result = 0;
    start_reading = true;
    // EndShow, run from inside a read when input ended the window, stops it.
    for (int reads = 0; reads < PictureCount && show_started; ++reads) {
        result = ReadNextEntry();
        if (result == 0)
            break;
    }
    start_reading = false;
    return result;
}

void EndShow() {
    FreeEngineObjects();
    // The picture read ahead for the next hold is never staged now.
    ReleasePendingPicture();
    PxShowEnd();
    if (!show_started)
        return;
    show_started = false;
    StoreResumePosition();
}

void EraseToBackground(HWND window) {
    // The window's own context, not the message's: the frame goes into the
    // window's backing whatever context the erase came with.
    const HDC dc = GetDC(window);
    if (dc == 0)
        return;
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, BackgroundBrush());
    if (Engine.WorkSurface.dc != 0)
        BitBlt(dc, 0, 0, Engine.ScreenWidth, Engine.ScreenHeight, Engine.WorkSurface.dc, 0, 0,
               SRCCOPY);
    ReleaseDC(window, dc);
}
