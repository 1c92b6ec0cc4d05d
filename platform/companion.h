#pragma once

// The companion library: picture decoding, palettes, volume, sound, the
// fallback display, help and the slider control. The program calls these by
// name; each comment says what the caller relies on.
//
// Ownership: the caller owns every object that PxDecodeFractal,
// PxLoadBitmapFile, PxLoadPicturePalette and PxLoadPictureBitmap return and
// frees it itself. A palette variable passed in holds 0 before the call and
// holds the picture's palette, or 0 when there is none, after it; that
// palette is the caller's too.
//
// Paths are code page 932 text. Signed 16-bit quantities are int; codes,
// identifiers and tokens are WORD.

#include "win16/kernel/types.h"

// Moves the slider for one WM_HSCROLL as received; the caller then reads the
// new position with GetScrollPos.
void PxSliderScroll(HWND dialog, WORD code, HWND slider, int position);
// Sets up the slider control id of dialog with its range and position.
void PxSliderInit(HWND dialog, WORD id, int minimum, int maximum, int position);
// The first call of the program, made before any slider control exists.
void PxAttach(HINSTANCE instance);
// The last call of the program.
void PxDetach(HINSTANCE instance);
// Advances the fallback display by one step; called once per timer tick.
void PxFallbackStep(HWND saver);
// Switches the saver window to the fallback display for result; the show's
// own steps stop from here on.
void PxFallbackBegin(HWND saver, int result, BOOL black_background);
// Readies the saver window's screen before the show draws on it.
void PxScreenPrepare(HWND saver, BOOL black_background);
// Opens help at context for window; the caller passes 0 for reserved. One
// help window serves every call; a context without a page shows nothing.
// The pages are those the program registers with WinHelp under
// kCompanionHelpFile.
inline constexpr char kCompanionHelpFile[] = "mirtea.hlp";
void PxHelp(HWND window, WORD reserved, WORD context);
// A movable global block holding a packed DIB of the picture at path, or 0
// on failure; the caller passes 0 for reserved.
HGLOBAL PxDecodeFractal(LPCSTR path, HPALETTE* palette, DWORD reserved);
// Starts the show in the saver window.
void PxShowBegin(HWND saver);
// Ends the show.
void PxShowEnd();
// A device bitmap of the picture file at path, or 0 on failure.
HBITMAP PxLoadBitmapFile(LPCSTR path, HPALETTE* palette);
// Realizes palette for window; the caller returns the result as the
// window's message result.
LRESULT PxRealizePalette(HWND window, HPALETTE palette);
// The palette of bitmap resource id, also stored in *result.
HPALETTE PxLoadPicturePalette(HINSTANCE instance, WORD id, HPALETTE* result);
// A device bitmap of bitmap resource id, in palette's colours.
HBITMAP PxLoadPictureBitmap(HINSTANCE instance, WORD id, HPALETTE palette);
// Sets the output volume to level (the caller passes 1 for mode) and returns
// the token that restores the previous one; 0 when there is nothing to stop
// or restore.
WORD PxVolumeSet(int level, WORD mode);
// Restores the volume that token saved; 0 and a token already spent are
// accepted and do nothing.
void PxVolumeRestore(WORD token);
// Non-zero when this machine has a wave output device.
BOOL PxWaveAvailable();
// Non-zero when the program can set its output volume.
BOOL PxVolumeAvailable();
// Plays the wave file at path (the caller passes 1 for repeat); the sound
// goes on until PxSoundStop.
void PxSoundPlay(WORD token, LPCSTR path, WORD repeat);
// Stops the sound PxSoundPlay started.
void PxSoundStop();
