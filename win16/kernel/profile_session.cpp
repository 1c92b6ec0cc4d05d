#include "win16/kernel/profile_session.h"

#include <utility>

#include "win16/kernel/profile.h"
#include "win16/kernel/profile_document.h"
#include "win16/kernel/text.h"

namespace win16::profile {

namespace {

constexpr unsigned SettingsDirectoryMode = 0700;
constexpr unsigned NewFileMode = 0600;

bool MakeSettingsDirectory() {
    std::string directory = SettingsDirectory();
    return !directory.empty() && MakeDirectories(directory, SettingsDirectoryMode);
}

unsigned ReplacementMode(const FileContents& contents) {
    return contents.state == FileState::Present ? contents.mode : NewFileMode;
}

}  // namespace

ProfileSession::ProfileSession(LPCSTR file, bool make_directory) {
    std::string fs_path;
    if (!ProfilePath(file, fs_path))
        return;
    in_settings_directory_ = AnsiStrChr(file, '/') == nullptr;
    if (make_directory && in_settings_directory_)
        static_cast<void>(MakeSettingsDirectory());
    if (!FollowLinks(fs_path, target_))
        return;
    valid_ = true;
    identity_ = FileIdentity(target_);
    // Without the lock (no directory yet, or one this user cannot write in)
    // the file can still be read; Commit takes the lock then.
    static_cast<void>(lock_.Acquire(target_));
    base_ = ReadProfileFile(target_);
    if (lock_.Held()) {
        bytes_ = std::move(base_.bytes);
        base_.bytes.clear();
    } else {
        bytes_ = base_.bytes;
    }
}

bool ProfileSession::Writable(const FileContents& contents) const {
    return contents.state == FileState::Absent ||
           (contents.state == FileState::Present && contents.writable);
}

BOOL ProfileSession::Write(LPCSTR section, LPCSTR key, LPCSTR value) {
    if (!valid_ || !Writable(base_))
        return FALSE;
    std::string edited;
    switch (ApplyWrite(bytes_, section, key, value, edited)) {
        case EditResult::Refused:
            return FALSE;
        case EditResult::Unchanged:
            return TRUE;
        case EditResult::Changed:
            break;
    }
    bytes_ = std::move(edited);
    index_.reset();
    changed_ = true;
    if (!lock_.Held()) {
        Edit& edit = writes_.emplace_back();
        edit.section = section;
        if (key != nullptr)
            edit.key = key;
        if (value != nullptr)
            edit.value = value;
    }
    return TRUE;
}

bool ProfileSession::Commit() {
    bool done = true;
    if (changed_ && valid_) {
        done =
            lock_.Held() ? ReplaceFile(target_, bytes_, ReplacementMode(base_)) : CommitUnlocked();
    } else if (changed_) {
        done = false;
    }
    changed_ = false;
    writes_.clear();
    lock_.Release();
    return done;
}

bool ProfileSession::CommitUnlocked() {
    if (in_settings_directory_)
        static_cast<void>(MakeSettingsDirectory());
    // The link may have been made or changed since the session began.
    if (!FollowLinks(target_, target_) || !lock_.Acquire(target_))
        return false;
    FileContents now = ReadProfileFile(target_);
    if (!Writable(now))
        return false;
    if (now.state == base_.state && now.bytes == base_.bytes)
        return ReplaceFile(target_, bytes_, ReplacementMode(now));
    // Another writer came first: the edits go onto its text, as single writes
    // made now would.
    std::string text = now.bytes;
    bool changed = false;
    for (const Edit& edit : writes_) {
        std::string edited;
        EditResult result =
            ApplyWrite(text, edit.section.c_str(), edit.key ? edit.key->c_str() : nullptr,
                       edit.value ? edit.value->c_str() : nullptr, edited);
        if (result == EditResult::Changed) {
            text = std::move(edited);
            changed = true;
        }
    }
    return !changed || ReplaceFile(target_, text, ReplacementMode(now));
}

void ProfileSession::Discard() {
    changed_ = false;
    writes_.clear();
    lock_.Release();
}

std::optional<std::string_view> ProfileSession::Find(LPCSTR section, LPCSTR key) {
    if (!index_)
        index_.emplace(bytes_);
    return index_->Find(section, key);
}

void ProfileSession::Restore(Mark mark) {
    index_.reset();
    bytes_ = std::move(mark.bytes);
    changed_ = mark.changed;
    if (mark.writes < writes_.size())
        writes_.resize(mark.writes);
}

}  // namespace win16::profile
