/*
 * Sets up the wait-time slider with its label, and the choice between black and white. A slider
 * position is an index into WaitTable and also the offset of its label from IDS_WAIT_FIRST, so
 * both must keep the same order. ShowWaitLabel reads the position from the control, so the slider
 * has to be initialised first.
 */
#include <cstdio>

#include "config/config_dialog.h"
#include "platform/companion.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"
#include "settings/program.h"
#include "settings/settings.h"
#include "settings/wait_table.h"
#include "win16/kernel/string_resource.h"
#include "win16/kernel/text.h"
#include "win16/user/scroll_position.h"
#include "win16/user/user.h"

using namespace resources;

void InitWaitSlider(HWND dialog) {
    // Stays 0, the first step, when WaitSeconds matches no entry of the table.
    int position = 0;
    for (int i = 0; i < WaitStepCount; ++i) {
        if (WaitTable[i].seconds == WaitSeconds) {
            position = i;
            break;
        }
    }
    PxSliderInit(dialog, IDC_WAIT_SLIDER, 0, WaitStepCount - 1, position);
    ShowWaitLabel(dialog);
    if (BlackBackground == 1)
        CheckDlgButton(dialog, IDC_BLACK, 1);
    else if (BlackBackground == 0)
        CheckDlgButton(dialog, IDC_WHITE, 1);
}

void ShowWaitLabel(HWND dialog) {
    const int position = GetScrollPos(GetDlgItem(dialog, IDC_WAIT_SLIDER), SB_CTL);
    char name[64];
    char label[WaitLabelSize];
    LoadString(ProgramInstance, IDS_WAIT_KEY, name, sizeof name);
    LoadString(ProgramInstance, IDS_WAIT_FIRST + static_cast<UINT>(position), label, sizeof label);
    char text[sizeof name + sizeof label + 8];
    std::snprintf(text, sizeof text, "%s(&T):%s", name, label);
    SetDlgItemText(dialog, IDC_WAIT_LABEL, text);
}
