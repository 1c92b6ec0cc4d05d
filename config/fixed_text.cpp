/*
 * Converts fixed UTF-8 texts to code page 932, giving an empty string when the conversion fails.
 */
#include "config/fixed_text.h"

#include "win16/kernel/cp932.h"

std::string FixedText(const char* utf8) {
    std::string cp932;
    if (!win16::Utf8ToCp932(utf8, cp932))
        cp932.clear();
    return cp932;
}
