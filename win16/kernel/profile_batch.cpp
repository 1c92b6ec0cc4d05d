#include <algorithm>
#include <string>
#include <vector>

#include "win16/kernel/profile.h"
#include "win16/kernel/profile_file.h"
#include "win16/kernel/profile_session.h"

namespace win16::profile {

struct BatchEntry {
    explicit BatchEntry(LPCSTR file) : name(file != nullptr ? file : ""), session(file, false) {}

    std::string name;
    ProfileSession session;
    // Where each nested batch began, innermost last.
    std::vector<ProfileSession::Mark> marks;
    bool open = true;
};

namespace {

std::vector<std::shared_ptr<BatchEntry>>& OpenBatches() {
    static std::vector<std::shared_ptr<BatchEntry>> open;
    return open;
}

std::shared_ptr<BatchEntry> FindBatch(LPCSTR file) {
    auto& open = OpenBatches();
    if (open.empty() || file == nullptr)
        return nullptr;
    // The program names a file the same way every time; only another
    // spelling needs the path resolved.
    for (const auto& entry : open) {
        if (entry->name == file)
            return entry;
    }
    std::string fs_path;
    std::string target;
    if (!ProfilePath(file, fs_path) || !FollowLinks(fs_path, target))
        return nullptr;
    std::string identity = FileIdentity(target);
    for (const auto& entry : open) {
        if (entry->session.Identity() == identity)
            return entry;
    }
    return nullptr;
}

void CloseBatch(const std::shared_ptr<BatchEntry>& entry) {
    auto& open = OpenBatches();
    open.erase(std::remove(open.begin(), open.end(), entry), open.end());
    entry->open = false;
    entry->marks.clear();
}

}  // namespace

ProfileSession* BatchSession(LPCSTR file) {
    std::shared_ptr<BatchEntry> entry = FindBatch(file);
    return entry ? &entry->session : nullptr;
}

}  // namespace win16::profile

namespace win16 {

using profile::BatchEntry;

ProfileBatch::ProfileBatch(LPCSTR file) {
    entry_ = profile::FindBatch(file);
    if (entry_) {
        entry_->marks.push_back(entry_->session.Save());
        depth_ = entry_->marks.size();
        return;
    }
    auto entry = std::make_shared<BatchEntry>(file);
    // A name that gives no path makes no batch: the calls fail as they would.
    if (!entry->session.Valid())
        return;
    profile::OpenBatches().push_back(entry);
    entry_ = std::move(entry);
}

ProfileBatch::~ProfileBatch() {
    if (entry_)
        static_cast<void>(Commit());
}

bool ProfileBatch::Commit() {
    std::shared_ptr<BatchEntry> entry = std::move(entry_);
    if (!entry)
        return true;
    if (depth_ == 0) {
        profile::CloseBatch(entry);
        bool done = entry->session.Commit();
        profile::SetLastProfileError(entry->session.Error());
        return done;
    }
    if (entry->open && entry->marks.size() >= depth_)
        entry->marks.resize(depth_ - 1);
    profile::SetLastProfileError(ProfileError::None);
    return true;
}

void ProfileBatch::Discard() {
    std::shared_ptr<BatchEntry> entry = std::move(entry_);
    if (!entry)
        return;
    if (depth_ == 0) {
        profile::CloseBatch(entry);
        entry->session.Discard();
        return;
    }
    if (entry->open && entry->marks.size() >= depth_) {
        entry->session.Restore(std::move(entry->marks[depth_ - 1]));
        entry->marks.resize(depth_ - 1);
    }
}

}  // namespace win16

namespace win16 {

ProfileTransaction::ProfileTransaction(LPCSTR file) : batch_(file) {
    std::shared_ptr<BatchEntry> entry = profile::FindBatch(file);
    held_ = entry && entry->session.Lock(entry->marks);
}

}  // namespace win16
