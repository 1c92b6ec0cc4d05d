#pragma once

// The media control string interface over SDL's audio: wave files opened,
// played, stopped and closed by command strings, with MM_MCINOTIFY posted to
// a callback window when a play that asked for it ends. Every call comes on
// the one thread; the audio itself runs on SDL's.

#include "win16/user/user_types.h"

using MCIERROR = DWORD;
using MCIDEVICEID = UINT;
using MMRESULT = UINT;

// Posted to the callback window: wParam one of MCI_NOTIFY_*, lParam the
// device id.
inline constexpr UINT MM_MCINOTIFY = 0x3B9;
inline constexpr WPARAM MCI_NOTIFY_SUCCESSFUL = 0x0001;
inline constexpr WPARAM MCI_NOTIFY_SUPERSEDED = 0x0002;
inline constexpr WPARAM MCI_NOTIFY_ABORTED = 0x0004;
inline constexpr WPARAM MCI_NOTIFY_FAILURE = 0x0008;

inline constexpr MCIERROR MCIERR_BASE = 256;
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_ID = MCIERR_BASE + 1;
inline constexpr MCIERROR MCIERR_UNRECOGNIZED_KEYWORD = MCIERR_BASE + 3;
inline constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = MCIERR_BASE + 5;
inline constexpr MCIERROR MCIERR_HARDWARE = MCIERR_BASE + 6;
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_NAME = MCIERR_BASE + 7;
inline constexpr MCIERROR MCIERR_OUT_OF_MEMORY = MCIERR_BASE + 8;
inline constexpr MCIERROR MCIERR_DEVICE_OPEN = MCIERR_BASE + 9;
inline constexpr MCIERROR MCIERR_CANNOT_LOAD_DRIVER = MCIERR_BASE + 10;
inline constexpr MCIERROR MCIERR_MISSING_COMMAND_STRING = MCIERR_BASE + 11;
inline constexpr MCIERROR MCIERR_PARAM_OVERFLOW = MCIERR_BASE + 12;
inline constexpr MCIERROR MCIERR_MISSING_STRING_ARGUMENT = MCIERR_BASE + 13;
inline constexpr MCIERROR MCIERR_BAD_INTEGER = MCIERR_BASE + 14;
inline constexpr MCIERROR MCIERR_MISSING_PARAMETER = MCIERR_BASE + 17;
inline constexpr MCIERROR MCIERR_UNSUPPORTED_FUNCTION = MCIERR_BASE + 18;
inline constexpr MCIERROR MCIERR_FILE_NOT_FOUND = MCIERR_BASE + 19;
inline constexpr MCIERROR MCIERR_CANNOT_USE_ALL = MCIERR_BASE + 23;
inline constexpr MCIERROR MCIERR_EXTENSION_NOT_FOUND = MCIERR_BASE + 25;
inline constexpr MCIERROR MCIERR_OUTOFRANGE = MCIERR_BASE + 26;
inline constexpr MCIERROR MCIERR_FLAGS_NOT_COMPATIBLE = MCIERR_BASE + 28;
inline constexpr MCIERROR MCIERR_DUPLICATE_ALIAS = MCIERR_BASE + 33;
inline constexpr MCIERROR MCIERR_MISSING_DEVICE_NAME = MCIERR_BASE + 36;
inline constexpr MCIERROR MCIERR_BAD_TIME_FORMAT = MCIERR_BASE + 37;
inline constexpr MCIERROR MCIERR_NO_CLOSING_QUOTE = MCIERR_BASE + 38;
inline constexpr MCIERROR MCIERR_DUPLICATE_FLAGS = MCIERR_BASE + 39;
inline constexpr MCIERROR MCIERR_INVALID_FILE = MCIERR_BASE + 40;
inline constexpr MCIERROR MCIERR_FILENAME_REQUIRED = MCIERR_BASE + 48;
inline constexpr MCIERROR MCIERR_EXTRA_CHARACTERS = MCIERR_BASE + 49;
inline constexpr MCIERROR MCIERR_WAVE_OUTPUTSINUSE = MCIERR_BASE + 64;
inline constexpr MCIERROR MCIERR_WAVE_OUTPUTSUNSUITABLE = MCIERR_BASE + 70;
inline constexpr MCIERROR MCIERR_FILE_READ = MCIERR_BASE + 92;

inline constexpr MMRESULT MMSYSERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_INVALPARAM = 11;

// Runs one command ("open waveaudio!FILE alias NAME", "play NAME from 0
// notify", "status NAME mode" ...); 0 on success, an MCIERR_ value
// otherwise. A result text goes into return_buffer (nullptr or a size of 0:
// none is wanted), never more than return_size bytes with the NUL; a result
// that does not fit leaves "" and gives MCIERR_PARAM_OVERFLOW. A command
// with "notify" posts MM_MCINOTIFY to callback_window when it is done.
MCIERROR mciSendString(LPCSTR command, LPSTR return_buffer, UINT return_size, HWND callback_window);

// The Japanese text (code page 932) of an MCI error, cut to fit length bytes
// with the NUL; FALSE, with "" stored, for a value that is no MCI error.
BOOL mciGetErrorString(MCIERROR error, LPSTR buffer, UINT length);

// The id of the open device of that name or alias (case-insensitive); 0 when
// none is open under it.
MCIDEVICEID mciGetDeviceID(LPCSTR name);

// The loudness of everything MCI plays, from now on within one device
// buffer: the low word the left channel, the high word the right, 0xFFFF
// full. Both channels play at the louder of the two. device is not looked at.
MMRESULT waveOutSetVolume(UINT device, DWORD volume);
MMRESULT waveOutGetVolume(UINT device, DWORD* volume);
