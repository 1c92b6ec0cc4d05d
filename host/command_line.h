#pragma once

// How the command line chooses what the program does.

#include <string>

#include "win16/kernel/types.h"

enum class ProgramMode {
    // The full-screen show until input ends it.
    Saver,
    // The configuration dialog, owned by the window active at the start.
    ConfigureOwned,
    // The configuration dialog without an owner.
    ConfigureAlone,
};

// Compares the whole command line, without regard to case: "/s", "-s" or
// "s" run the saver, "/c", "-c" or "c" configure with an owner, and anything
// else (the empty line and "/s " included) configures without one.
ProgramMode ChooseMode(LPCSTR command_line);

// The one command line the program is given, from the words it was started
// with, joined by single blanks. Words that code page 932 cannot hold are
// kept as their bytes: they choose no mode either way.
std::string JoinCommandLine(int argc, char** argv);
