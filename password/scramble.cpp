#include "password/scramble.h"

#include "settings/resource_texts.h"
#include "win16/kernel/profile.h"
#include "win16/kernel/text.h"

namespace {

// The bytes the scramble may write: printable ASCII without the three a
// profile line gives a meaning to, the two quotation marks 0x91 and 0x92,
// and 0xA0 upward. Other bytes would not survive a settings file.
bool IsAccepted(BYTE value) {
    if (value >= 0x21 && value <= 0x7E) {
        return value != '=' && value != '[' && value != ']';
    }
    return value == 0x91 || value == 0x92 || value >= 0xA0;
}

// One index of a pass. first marks the index a pass starts at, which has no
// neighbour scrambled before it and takes the key instead.
void ScrambleAt(LPSTR text, int n, int i, bool first, int neighbour, char key) {
    BYTE b = static_cast<BYTE>(text[i]);
    GuardedXor(b, n);
    if (first) {
        GuardedXor(b, static_cast<BYTE>(key));
    } else {
        GuardedXor(b, i);
        GuardedXor(b, static_cast<BYTE>(text[neighbour]));
    }
    text[i] = static_cast<char>(b);
}

}  // namespace

char ScrambleKey() {
    if (SettingsFile[0] == '\0' || PasswordSection[0] == '\0')
        return ScrambleConstant;
    // Room for one byte more than a valid value, so a longer one is seen.
    char value[3] = "";
    GetPrivateProfileString(PasswordSection, ScrambleConstantKey, "", value, sizeof value,
                            SettingsFile);
    const BYTE b = static_cast<BYTE>(value[0]);
    if (value[1] != '\0' || b < 0x21 || b > 0x7E || !IsAccepted(b))
        return ScrambleConstant;
    return value[0];
}

int GuardedXor(BYTE& byte, int value) {
    BYTE result = static_cast<BYTE>(byte ^ (value & 0xFF));
    if (!IsAccepted(result)) {
        return 0;
    }
    byte = result;
    return 1;
}

void ScrambleBytes(LPSTR text) {
    if (text == nullptr) {
        return;
    }
    int n = lstrlen(text);
    const char key = ScrambleKey();
    for (int i = 0; i < n; ++i) {
        ScrambleAt(text, n, i, i == 0, i - 1, key);
    }
    if (n < 2) {
        return;
    }
    for (int i = n - 1; i >= 0; --i) {
        ScrambleAt(text, n, i, i == n - 1, i + 1, key);
    }
}

void ScramblePassword(LPSTR text) {
    if (text == nullptr) {
        return;
    }
    AnsiUpper(text);
    ScrambleBytes(text);
}
