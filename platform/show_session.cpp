// The show's calls into the companion library and what they keep between
// them. All of them come from the one GUI thread.

#include "platform/show_session.h"

#include <optional>

#include "platform/companion.h"
#include "platform/fallback_scene.h"
#include "platform/picture_background.h"
#include "platform/slider_class.h"
#include "win16/gdi/gdi.h"
#include "win16/user/window_dc.h"

namespace {

struct Session {
    int attached = 0;
    bool showing = false;
    HWND fallback_window = 0;
    std::optional<platform::FallbackScene> fallback;
};

Session& TheSession() {
    static Session session;
    return session;
}

void EndFallback(Session& session) {
    session.fallback.reset();
    session.fallback_window = 0;
}

// Begins the fallback scene for the window's present size; false for no
// live window.
bool StartScene(Session& session, HWND window, bool black_background, int result) {
    RECT client{};
    if (GetClientRect(window, &client) == FALSE)
        return false;
    HDC dc = GetDC(window);
    if (dc == 0)
        return false;
    session.fallback.emplace(client.right, client.bottom, black_background, result);
    session.fallback->Begin(dc);
    session.fallback_window = window;
    ReleaseDC(window, dc);
    return true;
}

}  // namespace

namespace platform {

int AttachCount() {
    return TheSession().attached;
}

bool ShowRunning() {
    return TheSession().showing;
}

HWND FallbackWindow() {
    return TheSession().fallback_window;
}

}  // namespace platform

// Nothing is loaded at attach time: sound and fonts come when first used, so
// a run that never shows anything pays nothing for them. The slider class
// is there from the first attach, before any dialog makes a slider.
void PxAttach(HINSTANCE instance) {
    if (TheSession().attached++ == 0)
        platform::RegisterSliderClass(instance);
}

// The last detach ends whatever a caller left running.
void PxDetach(HINSTANCE instance) {
    Session& session = TheSession();
    if (session.attached == 0)
        return;
    if (--session.attached == 0) {
        PxShowEnd();
        PxSoundStop();
        platform::UnregisterSliderClass(instance);
    }
}

// The show calls this before it reads its first picture, so transparent
// pictures are decoded over the colour they will stand on.
void PxScreenPrepare(HWND saver, BOOL black_background) {
    platform::SetPictureBackground(black_background != FALSE);
    RECT client{};
    if (GetClientRect(saver, &client) == FALSE)
        return;
    HDC dc = GetDC(saver);
    if (dc == 0)
        return;
    FillRect(dc, &client, HBRUSH(GetStockObject(black_background ? BLACK_BRUSH : WHITE_BRUSH)));
    ReleaseDC(saver, dc);
}

void PxShowBegin(HWND /*saver*/) {
    Session& session = TheSession();
    EndFallback(session);
    session.showing = true;
}

void PxShowEnd() {
    Session& session = TheSession();
    EndFallback(session);
    session.showing = false;
}

// A second call starts the display over, for the new result.
void PxFallbackBegin(HWND saver, int result, BOOL black_background) {
    Session& session = TheSession();
    EndFallback(session);
    StartScene(session, saver, black_background != FALSE, result);
}

void PxFallbackStep(HWND saver) {
    Session& session = TheSession();
    if (!session.fallback || saver != session.fallback_window)
        return;
    HDC dc = GetDC(saver);
    if (dc == 0) {
        EndFallback(session);  // The window is gone.
        return;
    }
    RECT client{};
    GetClientRect(saver, &client);
    platform::FallbackScene& scene = *session.fallback;
    if (client.right != scene.Width() || client.bottom != scene.Height()) {
        // The window changed size: the display starts over to fit it.
        ReleaseDC(saver, dc);
        StartScene(session, saver, scene.BlackBackground(), scene.Result());
        return;
    }
    scene.Step(dc);
    ReleaseDC(saver, dc);
}

// Surfaces are true colour, so realising changes no pixel and the count of
// changed entries is 0; the palette is still selected and realised as the
// caller expects.
LRESULT PxRealizePalette(HWND window, HPALETTE palette) {
    HDC dc = GetDC(window);
    if (dc == 0)
        return 0;
    LRESULT changed = 0;
    HPALETTE previous = SelectPalette(dc, palette, FALSE);
    if (previous != 0) {
        const UINT count = RealizePalette(dc);
        changed = count == GDI_ERROR ? 0 : LRESULT(count);
        SelectPalette(dc, previous, FALSE);
    }
    ReleaseDC(window, dc);
    return changed;
}
