#pragma once

// The list tool run as a program, its output collected from files in a
// scratch directory.

#include <sys/types.h>

#include <string>
#include <vector>

namespace test {

struct ToolOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Starts mirtea-list with args, in the directory cwd when one is given; slot
// tells apart the output of tools that run at the same time. WaitTool
// collects it.
pid_t StartTool(const std::vector<std::string>& args, const std::string& scratch, int slot = 0,
                const std::string& cwd = {});
ToolOutcome WaitTool(pid_t child, const std::string& scratch, int slot = 0);

}  // namespace test
