// mirtea-list: looks at and edits the settings and the picture list from a
// terminal, through the same code the screen saver and its dialogs use.
//
//   mirtea-list show                      settings, and each entry as the show takes it
//   mirtea-list add EFFECT PATH...        appends pictures with one effect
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
                 "usage: mirtea-list show | effects | clear | add EFFECT PATH...\n"
                 "EFFECT is an effect name (see: mirtea-list effects) or its number.\n");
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
    return mirtea_list::Usage();
}
