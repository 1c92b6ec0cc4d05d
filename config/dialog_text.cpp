/*
 * Converts the file dialogs' UTF-8 texts to code page 932 and shows message boxes under the
 * product's caption.
 */
#include "config/dialog_text.h"

#include "win16/kernel/cp932.h"
#include "win16/user/input_state.h"
#include "win16/user/message_box.h"
#include "win16/user/messages.h"

std::string DialogText(const char* utf8) {
    std::string text;
    (void)win16::Utf8ToCp932(utf8, text);
    return text;
}

int ShowProductMessage(HWND owner, const std::string& cp932_text, UINT type) {
    MessageBeep(type & MB_ICONMASK);
    // The result is the button MessageBox reports, so type may also ask a question.
    return MessageBox(owner, cp932_text.c_str(), DialogText("ミルテア").c_str(), type);
}
