#pragma once

// Why a picture or a sound was left out, said on stderr once per file and
// run: a list that names a broken file once a minute must not flood the log.

#include <string>

namespace platform {

// "mirtea: <what> skipped: <why>", the first time what is reported.
void ReportSkipped(const std::string& what, const std::string& why);

// Forgets what was reported, so that a new run in the same process says it
// again.
void ForgetReportedSkips();

}  // namespace platform
