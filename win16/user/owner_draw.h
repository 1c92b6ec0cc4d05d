#pragma once

// What WM_MEASUREITEM and WM_DRAWITEM point to (lParam, a far address valid
// during the message).

#include "win16/user/dialog_messages.h"
#include "win16/user/user_types.h"

struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    DWORD itemData;
};

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    DWORD itemData;
};
