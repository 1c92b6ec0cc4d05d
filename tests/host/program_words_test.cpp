// The built program's own words: they answer without a display, before any
// mode of the saver is chosen.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Answer {
    int code = -1;
    std::string out;
};

// Runs the program with no display at all; stream is "2>&1 >/dev/null" to
// read stderr instead of stdout.
Answer RunProgram(const std::string& words, const char* stream = "2>/dev/null") {
    const std::string line = "env -u DISPLAY -u WAYLAND_DISPLAY -u XSCREENSAVER_WINDOW '" +
                             std::string(MIRTEA_PROGRAM) + "' " + words + " " + stream;
    Answer answer;
    FILE* pipe = popen(line.c_str(), "r");
    if (pipe == nullptr)
        return answer;
    char buffer[512];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        answer.out.append(buffer, got);
    const int status = pclose(pipe);
    answer.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return answer;
}

TEST(ProgramWords, HelpAndVersionAnswerOnStdout) {
    for (const char* help : {"--help", "-help", "-h", "/s --help"}) {
        const Answer answer = RunProgram(help);
        EXPECT_EQ(answer.code, 0) << help;
        EXPECT_EQ(answer.out.rfind("usage: mirtea", 0), 0u) << help << ": " << answer.out;
        EXPECT_NE(answer.out.find("--window-id"), std::string::npos);
    }
    const Answer version = RunProgram("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "mirtea " MIRTEA_VERSION_TEXT "\n");
}

TEST(ProgramWords, AnUnknownOptionIsAnErrorWithTheUsage) {
    const Answer answer = RunProgram("--frobnicate", "2>&1 >/dev/null");
    EXPECT_EQ(answer.code, 2);
    EXPECT_EQ(answer.out.rfind("mirtea: unknown option: --frobnicate\nusage: mirtea", 0), 0u)
        << answer.out;
    EXPECT_TRUE(RunProgram("--frobnicate").out.empty());
}

}  // namespace
