#include "win16/kernel/profile.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "win16/kernel/profile_document.h"
#include "win16/kernel/profile_file.h"
#include "win16/kernel/profile_session.h"
#include "win16/kernel/text.h"

namespace {

using namespace win16::profile;

// The text a read looks at: the batch's copy while the file is in one, else
// the file as it is now. An absent or unusable file reads as empty.
class ProfileText {
public:
    explicit ProfileText(LPCSTR file) {
        session_ = BatchSession(file);
        if (session_ != nullptr) {
            bytes_ = session_->Bytes();
            return;
        }
        std::string fs_path;
        if (!win16::ProfilePath(file, fs_path))
            return;
        FileContents contents = ReadProfileFile(fs_path);
        if (contents.state == FileState::Present) {
            owned_ = std::move(contents.bytes);
            bytes_ = owned_;
        }
    }
    std::string_view Bytes() const { return bytes_; }
    std::optional<std::string_view> Find(LPCSTR section, LPCSTR key) const {
        return session_ != nullptr ? session_->Find(section, key) : FindValue(bytes_, section, key);
    }

private:
    ProfileSession* session_ = nullptr;
    std::string owned_;
    std::string_view bytes_;
};

// Stores names each followed by NUL and the list by one more. A list cut
// short ends at a whole name, the rest of the buffer zero, and counts size - 2
// bytes as the callers expect.
int StoreList(std::span<char> buffer, const NameList& list) {
    std::size_t used = 0;
    for (std::string_view name : list.names) {
        std::memcpy(buffer.data() + used, name.data(), name.size());
        used += name.size();
        buffer[used++] = 0;
    }
    if (!list.complete) {
        std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(used), buffer.end(), 0);
        return static_cast<int>(std::max<std::size_t>(buffer.size(), 2) - 2);
    }
    buffer[used] = 0;
    // An empty list still ends in two NULs where there is room.
    if (used == 0 && buffer.size() > 1)
        buffer[1] = 0;
    return static_cast<int>(used);
}

// An optional sign and the digits after it, clamped as the program's 16-bit
// numbers are; nothing when the value does not begin with a number.
std::optional<int> LeadingNumber(std::string_view value) {
    constexpr long Lowest = -32768;
    constexpr long Highest = 32767;
    bool negative = false;
    if (!value.empty() && (value.front() == '-' || value.front() == '+')) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    if (value.empty() || !is_digit(value.front()))
        return std::nullopt;
    long magnitude = 0;
    for (char c : value) {
        if (!is_digit(c))
            break;
        // Past the range the digits can only push further out; stop counting.
        magnitude = std::min(magnitude * 10 + (c - '0'), Highest + 2);
    }
    return static_cast<int>(std::clamp(negative ? -magnitude : magnitude, Lowest, Highest));
}

}  // namespace

int GetPrivateProfileInt(LPCSTR section, LPCSTR key, int default_value, LPCSTR file) {
    if (section == nullptr || key == nullptr)
        return default_value;
    ProfileText text(file);
    std::optional<std::string_view> value = text.Find(section, key);
    if (!value)
        return default_value;
    return LeadingNumber(*value).value_or(default_value);
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer,
                            int size, LPCSTR file) {
    if (buffer == nullptr || size <= 0)
        return 0;
    std::span<char> out(buffer, static_cast<std::size_t>(size));
    ProfileText text(file);
    // Room for the names and the NUL after each; the last byte ends the list.
    std::size_t room = out.size() - 1;
    if (section == nullptr)
        return StoreList(out, SectionNames(text.Bytes(), room));
    if (key == nullptr)
        return StoreList(out, KeyNames(text.Bytes(), section, room));
    std::optional<std::string_view> value = text.Find(section, key);
    std::string_view stored =
        value ? *value : std::string_view(default_value != nullptr ? default_value : "");
    return static_cast<int>(win16::CopyFitted(out, stored));
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    // Refused texts touch nothing, not even the settings directory.
    if (!ValidWrite(section, key, value)) {
        SetLastProfileError(win16::ProfileError::BadText);
        return FALSE;
    }
    if (ProfileSession* session = BatchSession(file)) {
        BOOL written = session->Write(section, key, value);
        SetLastProfileError(session->Error());
        return written;
    }
    // One write is a session of its own: locked from its read to its replace.
    ProfileSession session(file, true);
    BOOL written = session.Write(section, key, value) && session.Commit() ? TRUE : FALSE;
    SetLastProfileError(session.Error());
    return written;
}
