#pragma once

// The system's icons, as LoadIcon gives them for no module: the pictures
// message boxes and dialogs show beside their texts.

#include "win16/user/icons.h"
#include "win16/user/user_types.h"

inline constexpr WORD IDI_APPLICATION_ID = 32512;
inline constexpr WORD IDI_HAND_ID = 32513;
inline constexpr WORD IDI_QUESTION_ID = 32514;
inline constexpr WORD IDI_EXCLAMATION_ID = 32515;
inline constexpr WORD IDI_ASTERISK_ID = 32516;
inline const LPCSTR IDI_APPLICATION = MAKEINTRESOURCE(IDI_APPLICATION_ID);
inline const LPCSTR IDI_HAND = MAKEINTRESOURCE(IDI_HAND_ID);
inline const LPCSTR IDI_QUESTION = MAKEINTRESOURCE(IDI_QUESTION_ID);
inline const LPCSTR IDI_EXCLAMATION = MAKEINTRESOURCE(IDI_EXCLAMATION_ID);
inline const LPCSTR IDI_ASTERISK = MAKEINTRESOURCE(IDI_ASTERISK_ID);

namespace win16::user {

// One of the system's icons (instance 0 and an IDI_ number), the same handle
// every time; 0 for anything else. LoadIcon gives these for no module.
HICON LoadSystemIcon(HINSTANCE instance, LPCSTR name);

// The IDI_ number of a handle from LoadIcon, else 0.
WORD SystemIconId(HICON icon);

}  // namespace win16::user
