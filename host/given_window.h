#pragma once

// When the show runs inside another program's window, that window is the
// saver window: CreateSaverWindow asks here before it makes one of its own.

#include "win16/kernel/types.h"
#include "win16/user/user_types.h"

namespace host {

// The window another program gave the show (adopted by the window layer), or
// 0, the usual case: the saver makes its own full-screen window.
HWND GivenSaverWindow();
void SetGivenSaverWindow(HWND window);

// Makes the given window the saver window as CreateWindowEx would have made
// it: the saver class's procedure (beneath the size watch of the hack mode,
// when one is set) and WM_CREATE. The window or 0 when WM_CREATE refused.
HWND TakeGivenSaverWindow(WNDPROC class_procedure);

// For the hack mode: a procedure that sees every message of the given
// window first and passes them on to the class procedure.
void SetGivenWindowWatch(WNDPROC watch);
// The class procedure TakeGivenSaverWindow put beneath the watch.
WNDPROC GivenWindowClassProcedure();

}  // namespace host
