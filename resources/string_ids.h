/*
 * Names the numbers under which the program's texts are looked up. The string table writes the
 * same numbers as literals, so a change here has to be made there too.
 */
#pragma once

// Numbers of the program's strings (resources/string_table.cpp holds the texts).

namespace resources {

// Effects 0 to 12 take 600 to 612; an effect 13 would collide with IDS_EFFECT_RANDOM.
inline constexpr unsigned IDS_EFFECT_FIRST = 600;  // 600 + effect: its name
inline constexpr unsigned IDS_EFFECT_RANDOM = 613;
inline constexpr unsigned IDS_ENTRY_KEY = 620;  // followed by the entry number
inline constexpr unsigned IDS_COUNT_KEY = 621;
inline constexpr unsigned IDS_BLACK_BACKGROUND_KEY = 622;
inline constexpr unsigned IDS_WAIT_KEY = 623;
// Wait indices run from 0 to 8, so index 3 gives 627, the label for 30 seconds. Index 9 would
// reach IDS_DEFAULT_EFFECT_KEY.
inline constexpr unsigned IDS_WAIT_FIRST = 624;  // 624 + wait index: its label
inline constexpr unsigned IDS_DEFAULT_EFFECT_KEY = 633;
inline constexpr unsigned IDS_RANDOM_EFFECTS_KEY = 634;
inline constexpr unsigned IDS_PICTURE_FILTER = 677;
inline constexpr unsigned IDS_SOUND_ON_KEY = 678;
inline constexpr unsigned IDS_SOUND_FILE_KEY = 679;
inline constexpr unsigned IDS_VOLUME_KEY = 680;
inline constexpr unsigned IDS_SOUND_FILTER = 681;
inline constexpr unsigned IDS_NEXT_INDEX_KEY = 682;
inline constexpr unsigned IDS_PASSWORD_ON_KEY = 1000;
inline constexpr unsigned IDS_SETTINGS_FILE = 1001;
inline constexpr unsigned IDS_PASSWORD_SECTION = 1002;
inline constexpr unsigned IDS_PASSWORD_KEY = 1003;
inline constexpr unsigned IDS_PASSWORD_MISMATCH = 1004;
inline constexpr unsigned IDS_PASSWORD_CAPTION = 1005;
inline constexpr unsigned IDS_OLD_PASSWORD_WRONG = 1006;
inline constexpr unsigned IDS_PRODUCT_NAME = 1007;
inline constexpr unsigned IDS_HELP_NO_MEMORY = 1008;
inline constexpr unsigned IDS_HELP_FILE = 1009;

}  // namespace resources
