// The list tool run as a program, in a scratch settings directory.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "settings/picture_list.h"
#include "tests/support/settings_fixture.h"

namespace {

using test::FromCp932;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const std::string& path) {
    std::string text;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char chunk[4096];
    for (ssize_t got; fd >= 0 && (got = read(fd, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(got));
    if (fd >= 0)
        close(fd);
    return text;
}

class MirteaListTest : public test::SettingsTest {
protected:
    // Starts the tool; Wait collects it.
    pid_t Start(const std::vector<std::string>& args, int slot = 0) const {
        std::string out = OutputPath(slot, "out");
        std::string err = OutputPath(slot, "err");
        pid_t child = fork();
        if (child == 0) {
            int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0)
                _exit(127);
            std::vector<char*> argv{const_cast<char*>(MIRTEA_LIST_PROGRAM)};
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return child;
    }
    Outcome Wait(pid_t child, int slot = 0) const {
        Outcome outcome;
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = Slurp(OutputPath(slot, "out"));
        outcome.err = Slurp(OutputPath(slot, "err"));
        return outcome;
    }
    Outcome Run(const std::vector<std::string>& args) const { return Wait(Start(args)); }

    std::vector<std::string> StoredPaths() {
        PictureList list;
        std::vector<std::string> paths;
        for (int i = 0, n = LoadPictureList(list); i < n; ++i)
            paths.push_back(FromCp932(list.records[i].path));
        FreePictureList(list);
        return paths;
    }

private:
    std::string OutputPath(int slot, const char* what) const {
        return home_.Root() + "/run" + std::to_string(slot) + "." + what;
    }
};

TEST_F(MirteaListTest, TwoAddsAtOnceLoseNoPicture) {
    constexpr int kRounds = 10;
    constexpr int kEach = 20;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        WriteIni("[ミルテア]\r\n総数=0\r\n");
        std::vector<std::string> a{"add", "ブロック"};
        std::vector<std::string> b{"add", "市松"};
        for (int i = 0; i < kEach; ++i) {
            a.push_back("/a/" + std::to_string(i) + ".fif");
            b.push_back("/b/" + std::to_string(i) + ".bmp");
        }
        pid_t first = Start(a, 1);
        pid_t second = Start(b, 2);
        EXPECT_EQ(Wait(first, 1).status, 0);
        EXPECT_EQ(Wait(second, 2).status, 0);
        std::vector<std::string> paths = StoredPaths();
        ASSERT_EQ(paths.size(), 2u * kEach) << "a list was lost";
    }
}

}  // namespace
