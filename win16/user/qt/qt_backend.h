#pragma once

// The window layer on a Qt display. StartQtBackend makes the one Qt
// application and puts its event source under the queue: from then on our
// visible top-level windows are Qt windows, their input comes as messages and
// GetSystemMetrics measures the primary screen. Qt-free, for the program.

#include <cstdint>

#include "win16/user/user_types.h"

namespace win16::user {

// false when no display could be opened (nothing is started then) or the
// backend runs already. argc must live as long as the backend.
[[nodiscard]] bool StartQtBackend(int& argc, char** argv);
// Puts the built-in event source back and ends the Qt application; windows
// that are still alive stay in the table without a screen. Called before
// main returns, if at all: the process's exit handlers do not end Qt.
void StopQtBackend();
// For an end of the process that Qt can no longer take part in (its display
// is gone, the process is ending under it): puts the built-in event source
// back without ending Qt, so our windows can still be destroyed and no Qt code
// runs for them. Qt is left to the process's end.
void AbandonQtBackend();
// true once the display's connection broke: the X server closed it (as it
// does for a killed client) or the Wayland compositor went away; false
// without a backend.
bool DisplayConnectionLost();
// On Wayland, Qt ends the process at once (with 1, no exit handler, no
// destructor) when its connection breaks, on whichever of its threads finds
// it, and more than one may. Each calls the hook first, with whether it is
// the program's thread; a hook that returns lets Qt end the process. Runs
// under no lock of the layer's; may be called before the backend starts.
using DisplayLostHook = void (*)(bool on_program_thread);
void SetDisplayLostHook(DisplayLostHook hook);

// Grabs (or lets go of) the keyboard and the pointer for the window; false
// when the window is not shown on the screen, another program holds a grab,
// or the platform does not let a program grab (Wayland), in which case
// nothing is grabbed. Grabbing again while the grab is held renews it; a
// grab for another window moves it there. A dialog that held it hands it to
// its owner as it goes.
bool GrabInput(HWND window, bool grab);
// false where no grab can ever succeed (no backend, Wayland, offscreen), so
// a caller knows to stop trying.
bool InputGrabsPossible();

// A window record whose client area is the X window id of another program,
// following its size; 0 when the display is not X11 or the window is gone.
HWND AdoptForeignWindow(std::uintptr_t native_id);

}  // namespace win16::user
