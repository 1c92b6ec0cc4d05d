#pragma once

// Whether Qt's platform plugin will find a display. Qt ends the process when
// the platform it chose cannot connect, so the program asks first, in the
// same order of choices Qt takes, and reports an unreachable display as an
// error of its own.

#include <string>
#include <vector>

namespace host {

// The platforms Qt will try, in order: argv's "-platform NAME", else
// $QT_QPA_PLATFORM, as a list split at ";" with each name's ":options"
// dropped. Empty when neither names one (Qt picks its own then).
std::vector<std::string> RequestedPlatforms(int argc, char** argv);

// An X server answers on $DISPLAY.
bool XDisplayReachable();
// A Wayland compositor listens on $WAYLAND_SOCKET or $WAYLAND_DISPLAY (a
// name in $XDG_RUNTIME_DIR, or a path); with neither set, "wayland-0" when
// allow_default is set, as the Wayland client library takes it.
bool WaylandDisplayReachable(bool allow_default);

// True when the platform Qt will start can open its display. When no
// platform is named and only one of Wayland and X11 answers, that one is
// named in $QT_QPA_PLATFORM, so Qt never tries the other, dead one.
bool PrepareQtPlatform(int argc, char** argv);

// The words printed when PrepareQtPlatform fails.
void ReportNoDisplay();

}  // namespace host
