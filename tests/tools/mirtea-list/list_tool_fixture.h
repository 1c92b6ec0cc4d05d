#pragma once

// The list tool run as a program in a scratch settings directory, with real
// pictures to give it.

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/engine_fixture.h"
#include "tests/tools/mirtea-list/tool_run.h"

namespace test {

class ListToolTest : public EngineTest {
protected:
    pid_t Start(const std::vector<std::string>& args, int slot = 0,
                const std::string& cwd = {}) const {
        return StartTool(args, home_.Root(), slot, cwd);
    }
    ToolOutcome Wait(pid_t child, int slot = 0) const {
        return WaitTool(child, home_.Root(), slot);
    }
    ToolOutcome Run(const std::vector<std::string>& args, const std::string& cwd = {}) const {
        return Wait(Start(args, 0, cwd));
    }

    // A small PNG at path (any bytes, its folders made); path.
    std::string PictureAt(const std::string& path) const;
    // A file of these bytes at path (its folders made); path.
    std::string FileAt(const std::string& path, const std::string& bytes) const;
    // The stored paths of the list, as UTF-8, and their effects.
    std::vector<std::string> StoredPaths();
    std::vector<Effect> StoredEffects();
};

// The lines of text that start with prefix.
std::vector<std::string> LinesStarting(const std::string& text, const std::string& prefix);

}  // namespace test
