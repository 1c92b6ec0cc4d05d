#pragma once

// Opening the files the settings name (pictures, sounds), whose kind nobody
// has checked: a FIFO or a device would block the one thread for good, and a
// directory or a device never ends.

#include <cstdint>
#include <string>
#include <vector>

namespace win16 {

enum class FileRefusal {
    kNone,
    kNotFound,
    kNotRegular,
    kEmpty,
    kTooLarge,
    kUnreadable,
};

// An open regular file, or the reason there is none. Closes on destruction
// unless Release took the descriptor.
class OutsideFile {
public:
    OutsideFile() = default;
    OutsideFile(const OutsideFile&) = delete;
    OutsideFile& operator=(const OutsideFile&) = delete;
    OutsideFile(OutsideFile&& other) noexcept;
    OutsideFile& operator=(OutsideFile&& other) noexcept;
    ~OutsideFile();

    bool IsOpen() const { return fd_ >= 0; }
    int Release();
    std::int64_t Size() const { return size_; }
    FileRefusal Refusal() const { return refusal_; }
    // What was refused and why, in a few words: "not a regular file (a FIFO)".
    const std::string& Reason() const { return reason_; }

    // The whole file; false, with the reason set, on a read error.
    bool ReadAll(std::vector<std::uint8_t>& bytes);

    friend OutsideFile OpenOutsideFile(const std::string& fs_path, std::int64_t max_bytes);

private:
    void Refuse(FileRefusal refusal, std::string reason);

    int fd_ = -1;
    std::int64_t size_ = 0;
    FileRefusal refusal_ = FileRefusal::kNone;
    std::string reason_;
};

// Opens fs_path for reading without ever blocking: a regular file of 1 to
// max_bytes bytes, reached through any symbolic links, is opened; anything
// else is refused before a byte is read.
OutsideFile OpenOutsideFile(const std::string& fs_path, std::int64_t max_bytes);

}  // namespace win16
