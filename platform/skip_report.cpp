#include "platform/skip_report.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace platform {

void ReportSkipped(const std::string& what, const std::string& why) {
    static std::mutex lock;
    static std::set<std::string> said;
    std::lock_guard guard(lock);
    if (!said.insert(what).second)
        return;
    std::fprintf(stderr, "mirtea: %s skipped: %s\n", what.c_str(), why.c_str());
}

}  // namespace platform
