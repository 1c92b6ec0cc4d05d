/*
 * Keeps one profile file's text in memory, applies edits to it and writes it back on Commit. The
 * constructor finds the target, tries for the lock and reads the file. Write then changes bytes_
 * alone, and Commit goes through Replace and Lock to reach the disk. A session that got no lock
 * also records its edits, so that Lock can make them again on text another writer has changed.
 */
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

// An existing file keeps its permission bits across the replace; an absent one starts as readable
// and writable by its owner alone.
unsigned ReplacementMode(const FileContents& contents) {
    return contents.state == FileState::Present ? contents.mode : NewFileMode;
}

}  // namespace

ProfileSession::ProfileSession(LPCSTR file, bool make_directory) {
    std::string fs_path;
    if (!ProfilePath(file, fs_path)) {
        error_ = ProfileError::BadName;
        return;
    }
    // The same slash test as in ProfilePath; the two must agree, or the directory would be made
    // for files that live elsewhere.
    in_settings_directory_ = AnsiStrChr(file, '/') == nullptr;
    if (make_directory && in_settings_directory_)
        static_cast<void>(MakeSettingsDirectory());
    if (!FollowLinks(fs_path, target_)) {
        error_ = ProfileError::NotAFile;
        return;
    }
    valid_ = true;
    identity_ = FileIdentity(target_);
    // Without the lock (no directory yet, or one this user cannot write in)
    // the file can still be read; Lock or Commit takes the lock then.
    static_cast<void>(lock_.Acquire(target_));
    base_ = ReadProfileFile(target_);
    if (lock_.Held()) {
        // Under the lock the text as read is not needed again, so it is moved. Without it base_
        // keeps a copy, which Lock compares with the file to see whether another writer came
        // first.
        bytes_ = std::move(base_.bytes);
        base_.bytes.clear();
    } else {
        bytes_ = base_.bytes;
    }
}

BOOL ProfileSession::Fail(ProfileError error) {
    error_ = error;
    return FALSE;
}

BOOL ProfileSession::Write(LPCSTR section, LPCSTR key, LPCSTR value) {
    if (!valid_)
        return Fail(error_);
    if (ProfileError problem = WriteProblem(base_); problem != ProfileError::None)
        return Fail(problem);
    std::string edited;
    // The result goes to a separate string, so a refused or oversized edit leaves bytes_ as it
    // was.
    switch (ApplyWrite(bytes_, section, key, value, edited)) {
        case EditResult::Refused:
            return Fail(ProfileError::BadText);
        case EditResult::Unchanged:
            error_ = ProfileError::None;
            return TRUE;
        case EditResult::Changed:
            break;
    }
    // Refused here, while the caller can still tell which write it was.
    if (edited.size() > MaxFileSize)
        return Fail(ProfileError::WouldBeTooLarge);
    bytes_ = std::move(edited);
    // The index was built from the old text, so the next Find must build a new one.
    index_.reset();
    changed_ = true;
    if (!lock_.Held()) {
        Edit& edit = writes_.emplace_back();
        edit.section = section;
        // A null key or value stays an empty optional, distinct from an empty string, so the
        // replay in Lock passes null again.
        if (key != nullptr)
            edit.key = key;
        if (value != nullptr)
            edit.value = value;
    }
    error_ = ProfileError::None;
    return TRUE;
}

bool ProfileSession::Lock(std::span<Mark> marks) {
    if (!valid_)
        return false;
    if (lock_.Held())
        return true;
    if (in_settings_directory_)
        static_cast<void>(MakeSettingsDirectory());
    // The link may have been made or changed since the session began.
    if (!FollowLinks(target_, target_) || !lock_.Acquire(target_))
        return false;
    FileContents now = ReadProfileFile(target_);
    std::string text = std::move(now.bytes);
    now.bytes.clear();
    // When state and text both match what was first read, bytes_ already holds the right result
    // and the replay is skipped.
    if (now.state != base_.state || text != base_.bytes) {
        // Another writer came first: the edits go onto its text, as single
        // writes made now would, and each mark gets the text of its point.
        auto mark_at = [&](std::size_t writes, bool changed) {
            for (Mark& mark : marks) {
                if (mark.writes == writes) {
                    mark.bytes = text;
                    mark.changed = changed;
                }
            }
        };
        // Counted afresh, since the other writer may already have made the same edits, leaving
        // nothing to replace.
        changed_ = false;
        mark_at(0, false);
        for (std::size_t i = 0; i < writes_.size(); ++i) {
            const Edit& edit = writes_[i];
            std::string edited;
            EditResult result =
                ApplyWrite(text, edit.section.c_str(), edit.key ? edit.key->c_str() : nullptr,
                           edit.value ? edit.value->c_str() : nullptr, edited);
            if (result == EditResult::Changed) {
                text = std::move(edited);
                changed_ = true;
            }
            // Runs even when the edit changed nothing, because marks count recorded writes and not
            // changes.
            mark_at(i + 1, changed_);
        }
        bytes_ = std::move(text);
        index_.reset();
    }
    // writes_ is emptied below and stays empty while the lock is held, so a mark's old count would
    // no longer refer to anything.
    for (Mark& mark : marks)
        mark.writes = 0;
    base_ = std::move(now);
    writes_.clear();
    return true;
}

bool ProfileSession::Replace() {
    if (!Lock())
        return Fail(valid_ ? ProfileError::ReadOnly : error_);
    // Checked again after Lock, which may have read a file whose state differs from the one Write
    // saw.
    if (ProfileError problem = WriteProblem(base_); problem != ProfileError::None)
        return Fail(problem);
    error_ = ReplaceFile(target_, bytes_, ReplacementMode(base_));
    return error_ == ProfileError::None;
}

bool ProfileSession::Commit() {
    bool done = true;
    error_ = ProfileError::None;
    if (changed_)
        done = Replace();
    changed_ = false;
    writes_.clear();
    // Released whether or not the replace worked, so a failure does not keep other writers
    // waiting.
    lock_.Release();
    return done;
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
    // Edits made after the mark must not be replayed by a later Lock. The test lets resize only
    // shrink the list, never add blank edits.
    if (mark.writes < writes_.size())
        writes_.resize(mark.writes);
}

}  // namespace win16::profile
