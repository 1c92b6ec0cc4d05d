/*
 * Checks how the words after the program's name decide what the program does. ChooseMode is tried
 * on its own against a table of whole lines, and JoinCommandLine on building such a line from an
 * argv array. One case passes the joined line on to ChooseMode, so the two must agree on the form
 * of the text.
 */
#include "host/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(ChooseMode, ComparesTheWholeLineWithoutCase) {
    const struct {
        const char* line;
        ProgramMode mode;
    } cases[] = {
        {"/s", ProgramMode::Saver},
        {"-s", ProgramMode::Saver},
        {"s", ProgramMode::Saver},
        {"/S", ProgramMode::Saver},
        {"-S", ProgramMode::Saver},
        {"S", ProgramMode::Saver},
        {"/c", ProgramMode::ConfigureOwned},
        {"-c", ProgramMode::ConfigureOwned},
        {"c", ProgramMode::ConfigureOwned},
        {"/C", ProgramMode::ConfigureOwned},
        {"-C", ProgramMode::ConfigureOwned},
        {"C", ProgramMode::ConfigureOwned},
        // Anything beyond the six texts configures without an owner.
        {"", ProgramMode::ConfigureAlone},
        {"/s ", ProgramMode::ConfigureAlone},
        {" /s", ProgramMode::ConfigureAlone},
        {"/s /c", ProgramMode::ConfigureAlone},
        {"/saver", ProgramMode::ConfigureAlone},
        {"/p 1234", ProgramMode::ConfigureAlone},
        {"\\s", ProgramMode::ConfigureAlone},
        // A double-byte character whose trail byte is "s" is no "s".
        {"\x82s", ProgramMode::ConfigureAlone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseMode(c.line), c.mode) << '"' << c.line << '"';
    // A null line is answered like an unknown one, not read.
    EXPECT_EQ(ChooseMode(nullptr), ProgramMode::ConfigureAlone);
}

TEST(JoinCommandLine, JoinsTheWordsAfterTheProgramsName) {
    char program[] = "mirtea";
    char saver[] = "/s";
    char extra[] = "extra";
    char name[] = "名前";
    char* none[] = {program};
    // A count of 1 is the program's name alone: nothing is joined and no separator is left behind.
    EXPECT_EQ(JoinCommandLine(1, none), "");
    char* one[] = {program, saver};
    EXPECT_EQ(JoinCommandLine(2, one), "/s");
    EXPECT_EQ(ChooseMode(JoinCommandLine(2, one).c_str()), ProgramMode::Saver);
    char* two[] = {program, saver, extra};
    EXPECT_EQ(JoinCommandLine(3, two), "/s extra");
    // Text reaches the program in code page 932.
    char* japanese[] = {program, name};
    // Two characters give four bytes, 96 BC and 91 4F, so a trail byte can equal an ASCII letter
    // (4F is "O").
    EXPECT_EQ(JoinCommandLine(2, japanese), "\x96\xbc\x91\x4f");
}

}  // namespace
