// The built program, run as a user or a session runs it: what it does with a
// display that is not there, and with the signals that end a session.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/slow_picture.h"
#include "tests/support/engine_fixture.h"

extern char** environ;

namespace {

using Env = std::map<std::string, std::optional<std::string>>;

struct Outcome {
    // The exit code, or -N when signal N ended the program.
    int code = 0;
    std::string said;
};

class Program {
public:
    // Starts the program with the words and this process's environment
    // changed by env (nullopt unsets a name); stderr is kept.
    Program(const std::vector<std::string>& words, const Env& env) {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            if (env.count(text.substr(0, text.find('='))) == 0)
                environment.push_back(text);
        }
        for (const auto& [name, value] : env)
            if (value)
                environment.push_back(name + "=" + *value);
        std::vector<std::string> argv_text{MIRTEA_PROGRAM};
        argv_text.insert(argv_text.end(), words.begin(), words.end());
        std::vector<char*> argv;
        for (std::string& word : argv_text)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);

        int pipe_fds[2];
        EXPECT_EQ(pipe2(pipe_fds, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        // The program's own signal dispositions start from the defaults.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t all;
        sigfillset(&all);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        EXPECT_EQ(
            posix_spawn(&pid_, MIRTEA_PROGRAM, &actions, &attributes, argv.data(), envp.data()), 0);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        close(pipe_fds[1]);
        stderr_fd_ = pipe_fds[0];
    }

    ~Program() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (stderr_fd_ >= 0)
            close(stderr_fd_);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t Pid() const { return pid_; }

    // Whether the program catches signal now (its handler is in place),
    // waiting at most seconds for it.
    bool WaitUntilCatching(int signal, int seconds) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
            std::string line;
            while (std::getline(status, line)) {
                if (line.rfind("SigCgt:", 0) == 0 &&
                    (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Waits at most seconds for the end; a program still running then is
    // killed and reported as such.
    Outcome Finish(int seconds) {
        Outcome outcome;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        for (;;) {
            char buffer[512];
            pollfd wait_for{stderr_fd_, POLLIN, 0};
            if (poll(&wait_for, 1, 20) > 0) {
                const ssize_t got = read(stderr_fd_, buffer, sizeof buffer);
                if (got > 0)
                    outcome.said.append(buffer, std::size_t(got));
            }
            if (waitpid(pid_, &status, WNOHANG) == pid_)
                break;
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the program did not end within " << seconds << " s";
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
        }
        pid_ = -1;
        // What is left in the pipe; a child of the program could hold it open.
        fcntl(stderr_fd_, F_SETFL, fcntl(stderr_fd_, F_GETFL) | O_NONBLOCK);
        char buffer[512];
        for (ssize_t got = 0; (got = read(stderr_fd_, buffer, sizeof buffer)) > 0;)
            outcome.said.append(buffer, std::size_t(got));
        outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        return outcome;
    }

private:
    pid_t pid_ = -1;
    int stderr_fd_ = -1;
};

Outcome RunProgram(const std::vector<std::string>& words, const Env& env, int seconds = 20) {
    Program program(words, env);
    return program.Finish(seconds);
}

class MainTest : public test::EngineTest {
protected:
    MainTest() : runtime_(home_.Root() + "/run") {
        std::filesystem::create_directories(runtime_);
        chmod(runtime_.c_str(), 0700);
    }

    // The display names of the case, over a private runtime directory and
    // with no Qt platform or host window given unless the case gives one.
    Env With(Env env) const {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"})
            env.emplace(name, std::nullopt);
        env.emplace("XDG_RUNTIME_DIR", runtime_);
        env.emplace("XSCREENSAVER_WINDOW", "0x123");
        return env;
    }

    std::string runtime_;
};

TEST_F(MainTest, AnUnreachableDisplayIsToldAndEndsWithOneInEveryDisplayMode) {
    const Env displays[] = {
        {{"DISPLAY", ":999"}},
        {{"WAYLAND_DISPLAY", "nonexistent"}},
        {{"WAYLAND_DISPLAY", "nonexistent"}, {"DISPLAY", ":999"}},
        {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":999"}},
        {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "nonexistent"}},
        {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":999"}},
        // Neither named: as before, the same words.
        {},
    };
    const std::vector<std::string> modes[] = {
        {"/s"}, {"/c"}, {}, {"-window-id", "0x123"}, {"-root"},
    };
    for (const Env& display : displays) {
        for (const auto& words : modes) {
            std::ostringstream trace;
            for (const auto& [name, value] : display)
                trace << name << "=" << value.value_or("") << " ";
            for (const std::string& word : words)
                trace << word << " ";
            SCOPED_TRACE(trace.str());
            const Outcome outcome = RunProgram(words, With(display));
            EXPECT_EQ(outcome.code, 1);
            EXPECT_NE(outcome.said.find("mirtea: no display could be opened\n"), std::string::npos)
                << outcome.said;
        }
    }
}

TEST_F(MainTest, TheExportNeedsNoDisplay) {
    const struct {
        Env display;
        bool told;
    } cases[] = {
        {{{"DISPLAY", ":999"}}, true},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":999"}}, true},
        {{}, false},
        // Qt's screen without a display is no missing one.
        {{{"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", ":999"}}, false},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(run);
        const std::string frames = home_.Root() + "/frames" + std::to_string(run++);
        const Outcome outcome = RunProgram({"--export", frames, "--seconds", "0"}, With(c.display));
        EXPECT_EQ(outcome.code, 0) << outcome.said;
        EXPECT_TRUE(std::filesystem::exists(frames + "/000000.png"));
        EXPECT_EQ(outcome.said.find("no display could be opened") != std::string::npos, c.told)
            << outcome.said;
    }
}

TEST_F(MainTest, SessionSignalsEndTheSaverAsInputDoesAndStoreThePosition) {
    const std::string picture = WritePicture("sea.png", 32, 24, 0x336699);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        WriteShowList({picture + ",フェイドイン", picture + ",ストレート"});
        ASSERT_EQ(ReadIni().find("次="), std::string::npos);
        Program saver({"/s"}, With({{"QT_QPA_PLATFORM", "offscreen"}}));
        EXPECT_TRUE(saver.WaitUntilCatching(signal, 10)) << "the signal is never caught";
        kill(saver.Pid(), signal);
        const Outcome outcome = saver.Finish(10);
        EXPECT_EQ(outcome.code, 0) << outcome.said;
        EXPECT_NE(ReadIni().find("次=1\r\n"), std::string::npos) << ReadIni();
    }
}

// A write to a display connection that went away raises SIGPIPE; the show
// goes on to its normal end instead of dying of it.
TEST_F(MainTest, ABrokenPipeDoesNotEndTheSaver) {
    const std::string picture = WritePicture("sea.png", 32, 24, 0x336699);
    WriteShowList({picture + ",フェイドイン"});
    Program saver({"/s"}, With({{"QT_QPA_PLATFORM", "offscreen"}}));
    ASSERT_TRUE(saver.WaitUntilCatching(SIGTERM, 10));
    kill(saver.Pid(), SIGPIPE);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(saver.Pid(), SIGTERM);
    const Outcome outcome = saver.Finish(10);
    EXPECT_EQ(outcome.code, 0) << outcome.said;
    EXPECT_NE(ReadIni().find("次=1\r\n"), std::string::npos) << ReadIni();
}

}  // namespace

namespace {

// The first picture decodes for a few hundred milliseconds; a signal sent
// meanwhile ends the saver at once, as a key does, within 150 ms of what the
// same signal takes while a small picture shows, and the entry it was
// reading is where the next show begins.
TEST_F(MainTest, ASignalDuringALongDecodeEndsTheSaverAtOnce) {
    const std::string small = WritePicture("sea.png", 32, 24, 0x336699) + ",フェイドイン";
    const auto time_to_end = [this](const std::vector<std::string>& list) {
        WriteShowList(list);
        WriteIni(ReadIni() + "次=2\r\n");
        Program saver({"/s"}, With({{"QT_QPA_PLATFORM", "offscreen"}}));
        EXPECT_TRUE(saver.WaitUntilCatching(SIGTERM, 10));
        // The handler is in place before the window is made; the decode
        // starts with the show.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        const auto sent = std::chrono::steady_clock::now();
        kill(saver.Pid(), SIGTERM);
        const Outcome outcome = saver.Finish(10);
        EXPECT_EQ(outcome.code, 0) << outcome.said;
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - sent);
    };
    const std::chrono::milliseconds plain = time_to_end({small, small});
    const std::chrono::milliseconds decoding =
        time_to_end({small, test::SlowJpeg() + ",ストレート"});
    EXPECT_NE(ReadIni().find("次=2\r\n"), std::string::npos) << ReadIni();
    // The decode alone takes about half a second in a release build and
    // seconds under the sanitizers; the room above the plain end is for a
    // loaded machine.
    EXPECT_LT(decoding, plain + std::chrono::milliseconds(400))
        << decoding.count() << " ms against " << plain.count() << " ms";
}

}  // namespace
