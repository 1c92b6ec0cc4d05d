#include "platform/skip_report.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace platform {
namespace {

struct Reported {
    std::mutex lock;
    std::set<std::string> said;
};

Reported& Said() {
    static Reported reported;
    return reported;
}

}  // namespace

void ReportSkipped(const std::string& what, const std::string& why) {
    Reported& reported = Said();
    std::lock_guard guard(reported.lock);
    if (!reported.said.insert(what).second)
        return;
    std::fprintf(stderr, "mirtea: %s skipped: %s\n", what.c_str(), why.c_str());
}

void ForgetReportedSkips() {
    Reported& reported = Said();
    std::lock_guard guard(reported.lock);
    reported.said.clear();
}

}  // namespace platform
