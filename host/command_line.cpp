/*
 * Joins the arguments into one CP932 line, and picks the run mode from a line's switch.
 */
#include "host/command_line.h"

#include "win16/kernel/cp932.h"
#include "win16/kernel/text.h"

ProgramMode ChooseMode(LPCSTR command_line) {
    if (command_line == nullptr)
        return ProgramMode::ConfigureAlone;
    // The whole line is compared, ignoring case: "/S" matches, but "/s x" ends as ConfigureAlone.
    for (LPCSTR saver : {"/s", "-s", "s"})
        if (lstrcmpi(command_line, saver) == 0)
            return ProgramMode::Saver;
    for (LPCSTR configure : {"/c", "-c", "c"})
        if (lstrcmpi(command_line, configure) == 0)
            return ProgramMode::ConfigureOwned;
    return ProgramMode::ConfigureAlone;
}

std::string JoinCommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        // An argument that fails to convert is joined with its bytes unchanged.
        std::string word;
        if (win16::Utf8ToCp932(argv[i], word))
            line += word;
        else
            line += argv[i];
    }
    return line;
}
