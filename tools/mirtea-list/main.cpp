// mirtea-list: looks at and edits the settings and the picture list from a
// terminal, through the same code the screen saver and its dialogs use.
//
//   mirtea-list show                      settings, and each entry as the show takes it
//   mirtea-list add [-r] EFFECT PATH...   appends pictures, and the pictures of folders
//   mirtea-list set KEY VALUE...          the other settings
//   mirtea-list clear                     empties the list
//   mirtea-list effects                   the effect names
//
// Text on the terminal is UTF-8; the settings file itself is code page 932.

#include <cstdio>
#include <string>

#include "resources/string_table.h"
#include "tools/common/effect_argument.h"
#include "tools/mirtea-list/commands.h"
#include "win16/kernel/string_resource.h"

namespace mirtea_list {

int Usage() {
    std::fprintf(stderr,
                 "usage: mirtea-list show | effects | clear\n"
                 "       mirtea-list add [-r] EFFECT PATH...\n"
                 "       mirtea-list set KEY VALUE... (see: mirtea-list set --help)\n"
                 "add appends the pictures named, and those in the folders named (-r: in the\n"
                 "folders inside them too), found by their content and sorted by name; it says\n"
                 "which files it skips and why, and takes what fits up to 499 pictures.\n"
                 "EFFECT is an effect name (see: mirtea-list effects) or its number, or\n"
                 "(おまかせモード), おまかせモード or random for one drawn per picture.\n");
    return 2;
}

}  // namespace mirtea_list

int main(int argc, char** argv) {
    win16::RegisterStringTable(win16::ProgramModule(), resources::StringTable());
    tools::LoadProgramTexts();

    if (argc < 2)
        return mirtea_list::Usage();
    std::string command = argv[1];
    if (command == "show")
        return mirtea_list::Show();
    if (command == "effects")
        return mirtea_list::Effects();
    if (command == "clear")
        return mirtea_list::Clear();
    if (command == "add")
        return mirtea_list::Add(argc - 2, argv + 2);
    if (command == "set")
        return mirtea_list::Set(argc - 2, argv + 2);
    return mirtea_list::Usage();
}
