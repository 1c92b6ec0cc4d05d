/*
 * Switches the input method on an edit's focus changes, with the caller holding the state between
 * the two.
 */
#include "password/ime_switch.h"

#include "win16/user/dialog_messages.h"
#include "win16/user/input_state.h"

void SwitchImeForPasswordField(WORD notification, std::int16_t& saved) {
    if (notification == EN_SETFOCUS)
        saved = std::int16_t(WINNLSEnableIME(0, FALSE));
    else if (notification == EN_KILLFOCUS && saved != 0)
        WINNLSEnableIME(0, TRUE);
}
