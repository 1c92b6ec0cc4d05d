/*
 * Runs the list tool as a child process and collects its exit status and output. StartTool sends
 * the output to two files named by slot, and WaitTool reads them back, so both need the same
 * scratch directory and slot, and runs that overlap need different slots.
 */
#include "tests/tools/mirtea-list/tool_run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {
namespace {

std::string OutputPath(const std::string& scratch, int slot, const char* what) {
    return scratch + "/run" + std::to_string(slot) + "." + what;
}

// A file that cannot be opened gives an empty string.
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

}  // namespace

pid_t StartTool(const std::vector<std::string>& args, const std::string& scratch, int slot,
                const std::string& cwd) {
    const std::string out = OutputPath(scratch, slot, "out");
    const std::string err = OutputPath(scratch, slot, "err");
    pid_t child = fork();
    if (child == 0) {
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0)
            _exit(127);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0)
            _exit(127);
        std::vector<char*> argv{const_cast<char*>(MIRTEA_LIST_PROGRAM)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached when execv fails; _exit keeps the child from running the test program's own exit
        // handlers.
        _exit(127);
    }
    return child;
}

ToolOutcome WaitTool(pid_t child, const std::string& scratch, int slot) {
    ToolOutcome outcome;
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal gives -1, which no exit code can be.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = Slurp(OutputPath(scratch, slot, "out"));
    outcome.err = Slurp(OutputPath(scratch, slot, "err"));
    return outcome;
}

}  // namespace test
