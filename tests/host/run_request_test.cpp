/*
 * Checks how the program's command line is sorted into a way to run. The first test sends each row
 * of a table through Parse to host::ParseRunRequest, together with a value for the host's window,
 * and compares the request or the refusal with the row. The second calls host::RunOtherMode, which
 * answers with nothing when the line is meant for WinMain and by then has taken its own options
 * out of argc and argv. Both build a writable, null-terminated argv from strings that must stay
 * alive and unmoved while the pointers are in use.
 */
#include "host/run_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row of the table: the input in words and xscreensaver_window, then the expected answer. The
// fields are filled by position, so their order must match the rows.
struct Line {
    std::vector<std::string> words;
    // Null stands for a variable that is not set, which differs from an empty one; -root is
    // refused with either.
    const char* xscreensaver_window;
    // False when the line must be refused. The fields after it are then not compared and merely
    // fill the row.
    bool good;
    host::RunKind kind;
    // Zero for every kind but Hack. As a window given on the line, 0 is refused, so it cannot be
    // mistaken for a real one.
    unsigned long window_id;
    std::string directory;
    // Width and height are both 0 when no --size is given; 640x480 gives 640 and 480.
    int width;
    int height;
    // The length is 30 unless --seconds says otherwise. An explicit 0 is accepted and kept as 0,
    // not replaced by the default.
    int seconds;
};

// Gives ParseRunRequest the row as main would get it: the program's name first, a null pointer
// last and a count that leaves the null out. For {"/s"} the count is 2 and argv holds three
// pointers.
std::optional<host::RunRequest> Parse(const Line& line, std::string& error) {
    std::vector<std::string> words = {"mirtea"};
    words.insert(words.end(), line.words.begin(), line.words.end());
    // The pointers are taken once words is complete, because a string added later could move the
    // others and leave argv pointing at freed memory.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return host::ParseRunRequest(int(words.size()), argv.data(), line.xscreensaver_window, error);
}

TEST(RunModes, ParsesTheWaysToRunTheShow) {
    using host::RunKind;
    // Window numbers are read as hexadecimal after 0x or 0X and as decimal otherwise, so 0x2a00007
    // and 44040199 name the same window. The whole word must be a number: 12ab, -5 and a leading
    // space are refused, and so is 0x1ffffffff, which needs 33 bits. With both -root and
    // -window-id the named window is taken in either order, while a second -window-id is an error.
    // Help and version are answered even beside other words, as in "/s -help".
    const Line lines[] = {
        // The saver's own command lines go on to WinMain untouched.
        {{}, nullptr, true, RunKind::Classic, 0, "", 0, 0, 30},
        {{"/s"}, nullptr, true, RunKind::Classic, 0, "", 0, 0, 30},
        {{"-S"}, "0x10", true, RunKind::Classic, 0, "", 0, 0, 30},
        {{"/c"}, nullptr, true, RunKind::Classic, 0, "", 0, 0, 30},
        {{"anything", "else"}, nullptr, true, RunKind::Classic, 0, "", 0, 0, 30},
        // Hacks: the window from the host, in both spellings and both bases.
        {{"-root"}, "0x2a00007", true, RunKind::Hack, 0x2a00007, "", 0, 0, 30},
        {{"--root"}, "44040199", true, RunKind::Hack, 44040199, "", 0, 0, 30},
        {{"-window-id", "0X1F"}, nullptr, true, RunKind::Hack, 0x1f, "", 0, 0, 30},
        {{"--window-id", "123"}, nullptr, true, RunKind::Hack, 123, "", 0, 0, 30},
        {{"-root"}, nullptr, false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"-root"}, "", false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"-root"}, "0x", false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"-root"}, "0", false, RunKind::Classic, 0, "", 0, 0, 30},
        // xscreensaver's preview adds the window to the saver's --root, with
        // the options it gives every hack; the window it names wins.
        {{"--root", "--window-id", "0x600A53"},
         "0x10",
         true,
         RunKind::Hack,
         0x600a53,
         "",
         0,
         0,
         30},
        {{"-root", "-window-id", "5"}, nullptr, true, RunKind::Hack, 5, "", 0, 0, 30},
        {{"-window-id", "7", "-root"}, nullptr, true, RunKind::Hack, 7, "", 0, 0, 30},
        {{"--root", "--fps", "--delay", "20000", "--install", "--visual", "default"},
         "0x10",
         true,
         RunKind::Hack,
         0x10,
         "",
         0,
         0,
         30},
        {{"-no-fps", "-mono", "-window-id", "0x1f", "-noinstall", "-pair", "-geometry", "1x1"},
         nullptr,
         true,
         RunKind::Hack,
         0x1f,
         "",
         0,
         0,
         30},
        {{"--fps"}, nullptr, true, RunKind::Classic, 0, "", 0, 0, 30},
        {{"--root", "/s"}, "0x10", false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"--window-id", "5", "--window-id", "6"},
         nullptr,
         false,
         RunKind::Classic,
         0,
         "",
         0,
         0,
         30},
        {{"--root", "--delay"}, "0x10", false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"--root", "--frobnicate"}, "0x10", false, RunKind::Classic, 0, "", 0, 0, 30},
        // The program's own words; an unknown --option is an error, while an
        // unknown single-dash word is a Windows command line like any other.
        {{"--help"}, nullptr, true, RunKind::Help, 0, "", 0, 0, 30},
        {{"-h"}, nullptr, true, RunKind::Help, 0, "", 0, 0, 30},
        {{"/s", "-help"}, nullptr, true, RunKind::Help, 0, "", 0, 0, 30},
        {{"--version"}, nullptr, true, RunKind::Version, 0, "", 0, 0, 30},
        {{"-version", "--root"}, nullptr, true, RunKind::Version, 0, "", 0, 0, 30},
        {{"--bogus"}, nullptr, false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"/s", "--"}, nullptr, false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"-bogus"}, nullptr, true, RunKind::Classic, 0, "", 0, 0, 30},
        {{"--size", "64x48"}, nullptr, false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"-window-id"}, nullptr, false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"-window-id", "12ab"}, nullptr, false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"-window-id", "-5"}, nullptr, false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"-window-id", " 5"}, nullptr, false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"-window-id", "0x1ffffffff"}, nullptr, false, RunKind::Classic, 0, "", 0, 0, 30},
        // The export, its options in any order after the directory.
        {{"--export", "out"}, nullptr, true, RunKind::Export, 0, "out", 0, 0, 30},
        {{"--export", "out", "--size", "640x480", "--seconds", "20"},
         nullptr,
         true,
         RunKind::Export,
         0,
         "out",
         640,
         480,
         20},
        {{"--seconds", "0", "--export", "o d"}, nullptr, true, RunKind::Export, 0, "o d", 0, 0, 0},
        {{"--export"}, nullptr, false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"--export", "a", "--export", "b"}, nullptr, false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"--export", "a", "--size", "640"}, nullptr, false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"--export", "a", "--size", "0x480"}, nullptr, false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"--export", "a", "--size", "40000x2"}, nullptr, false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"--export", "a", "--size", "64x48x"}, nullptr, false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"--export", "a", "--seconds", "-1"}, nullptr, false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"--export", "a", "--seconds", "1.5"}, nullptr, false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"--export", "a", "--seconds", "99999999999"},
         nullptr,
         false,
         RunKind::Classic,
         0,
         "",
         0,
         0,
         30},
        {{"--export", "a", "--seconds"}, nullptr, false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"--export", "a", "/s"}, nullptr, false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"--export", ""}, nullptr, false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"/s", "--export", "a"}, nullptr, false, RunKind::Classic, 0, "", 0, 0, 30},
        {{"--export", "a", "--root"}, "0x10", false, RunKind::Classic, 0, "", 0, 0, 30},
    };
    for (const Line& line : lines) {
        // The brackets keep the word boundaries visible in a failure message: {"--export", "o d"}
        // shows as [--export][o d], and an empty word as [].
        std::string joined;
        for (const std::string& word : line.words)
            joined += "[" + word + "]";
        SCOPED_TRACE(joined);
        std::string error;
        const std::optional<host::RunRequest> request = Parse(line, error);
        // An ASSERT, since the checks below read through request and must not be reached when it
        // is empty. It ends the whole test, so later rows are not tried.
        ASSERT_EQ(request.has_value(), line.good) << error;
        if (!line.good) {
            // A refusal has to come with a reason in error.
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(request->kind, line.kind);
        EXPECT_EQ(request->window_id, line.window_id);
        EXPECT_EQ(request->directory, line.directory);
        EXPECT_EQ(request->width, line.width);
        EXPECT_EQ(request->height, line.height);
        EXPECT_EQ(request->seconds, line.seconds);
    }
}

// The words WinMain is given are the Windows command line without the
// options taken in front of it.
TEST(RunModes, LeavesWinMainTheWindowsWords) {
    // Each case gives the words after the program's name and those that must be left for WinMain.
    const struct {
        std::vector<std::string> words;
        std::vector<std::string> kept;
    } cases[] = {
        {{}, {}},
        {{"/s"}, {"/s"}},
        {{"-S"}, {"-S"}},
        {{"anything", "else"}, {"anything", "else"}},
        {{"--fps", "/s", "--delay", "5"}, {"/s"}},
        {{"-install", "-visual", "default"}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = {"mirtea"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        // Not const, because RunOtherMode lowers it along with the words it takes out.
        int argc = int(words.size());
        // An empty answer means that no other mode ran and WinMain is to go on. For mirtea --fps
        // /s --delay 5 the count falls from 5 to 2, as --delay takes its value 5 with it, and
        // argv[1] becomes /s.
        ASSERT_FALSE(host::RunOtherMode(argc, argv.data()).has_value());
        std::vector<std::string> kept;
        // Runs to the lowered count and starts at 1, as the program's name stays in front. In the
        // last case -visual takes default with it, so the count is 1 and nothing is kept.
        for (int i = 1; i < argc; ++i)
            kept.emplace_back(argv[i]);
        EXPECT_EQ(kept, c.kept);
        // The null pointer must move up with the shortened list, so code that walks argv to its
        // end does not meet words already taken.
        EXPECT_EQ(argv[argc], nullptr);
    }
}

}  // namespace
