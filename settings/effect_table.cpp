/*
 * Converts an effect index to its name and a name back to its index, both through the string
 * resources, so neither direction keeps a table of its own.
 */
#include "settings/effect_table.h"

#include "resources/string_ids.h"
#include "settings/program.h"
#include "win16/kernel/string_resource.h"
#include "win16/kernel/text.h"

int LoadEffectName(Effect effect, LPSTR buffer, int size) {
    // EffectRandom passes this check, so 13 loads a text here although FindEffect stops at 12.
    if (effect < 0 || effect > EffectRandom) {
        if (buffer != nullptr && size > 0)
            buffer[0] = 0;
        return 0;
    }
    return LoadString(ProgramInstance, resources::IDS_EFFECT_FIRST + static_cast<UINT>(effect),
                      buffer, size);
}

int FindEffect(LPCSTR name) {
    char candidate[EffectNameSize];
    for (Effect effect = 0; effect < EffectCount; ++effect) {
        LoadEffectName(effect, candidate, sizeof candidate);
        if (lstrcmp(name, candidate) == 0)
            return effect;
    }
    return -1;
}
