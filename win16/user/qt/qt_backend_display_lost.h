#pragma once

// Inside the layer: how the backend learns that Qt is about to end the
// process for a broken Wayland connection.

namespace win16::user::qt {

// From before the Qt application is made: the thread calling it is the
// program's, and Qt's warnings pass through the watch on to the handler that
// was there.
void WatchForLostDisplay();
// Once the application runs: whether its platform is Wayland.
void NoteDisplayPlatform(bool wayland);
// true once Qt said its Wayland connection broke.
bool WaylandConnectionLost();

}  // namespace win16::user::qt
