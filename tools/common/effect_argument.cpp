/*
 * Turns an effect's number or name into an Effect. LoadProgramTexts must run first, as the name
 * lookup needs the texts.
 */
#include "tools/common/effect_argument.h"

#include <cstdlib>
#include <string>

#include "resources/string_ids.h"
#include "settings/program.h"
#include "settings/resource_texts.h"
#include "win16/kernel/cp932.h"
#include "win16/kernel/string_resource.h"

namespace tools {

bool ParseEffect(const char* text, Effect& effect) {
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    // Only a text that is a number to its last character counts: "12" is taken here, while "12x"
    // stops at the x and is looked up as a name.
    if (end != text && *end == 0 && number >= 0 && number < EffectCount) {
        effect = static_cast<Effect>(number);
        return true;
    }
    std::string cp932;
    if (!win16::Utf8ToCp932(text, cp932))
        return false;
    const int found = FindEffect(cp932.c_str());
    if (found < 0)
        return false;
    effect = static_cast<Effect>(found);
    return true;
}

void LoadProgramTexts() {
    ProgramInstance = win16::ProgramModule();
    LoadString(ProgramInstance, resources::IDS_PRODUCT_NAME, ProductName, sizeof ProductName);
    LoadResourceTexts();
}

}  // namespace tools
