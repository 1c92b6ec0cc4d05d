#include "win16/kernel/outside_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace win16 {
namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "not a plain file";
}

}  // namespace

OutsideFile::OutsideFile(OutsideFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      refusal_(other.refusal_),
      reason_(std::move(other.reason_)) {}

OutsideFile& OutsideFile::operator=(OutsideFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        refusal_ = other.refusal_;
        reason_ = std::move(other.reason_);
    }
    return *this;
}

OutsideFile::~OutsideFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

int OutsideFile::Release() {
    return std::exchange(fd_, -1);
}

void OutsideFile::Refuse(FileRefusal refusal, std::string reason) {
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
    refusal_ = refusal;
    reason_ = std::move(reason);
}

bool OutsideFile::ReadAll(std::vector<std::uint8_t>& bytes) {
    bytes.resize(std::size_t(size_));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd_, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            Refuse(FileRefusal::kUnreadable,
                   got < 0 ? std::string("cannot be read: ") + std::strerror(errno)
                           : std::string("ended while it was read"));
            bytes.clear();
            return false;
        }
        done += std::size_t(got);
    }
    return true;
}

OutsideFile OpenOutsideFile(const std::string& fs_path, std::int64_t max_bytes) {
    OutsideFile file;
    // Asking first spares opening a device at all; asking again on the open
    // descriptor closes the gap in which the name could be replaced.
    struct stat info {};
    if (::stat(fs_path.c_str(), &info) != 0) {
        file.Refuse(
            errno == ENOENT || errno == ENOTDIR ? FileRefusal::kNotFound : FileRefusal::kUnreadable,
            errno == ENOENT || errno == ENOTDIR ? std::string("not found")
                                                : std::string(std::strerror(errno)));
        return file;
    }
    if (!S_ISREG(info.st_mode)) {
        file.Refuse(FileRefusal::kNotRegular,
                    std::string("not a regular file (") + KindOf(info.st_mode) + ")");
        return file;
    }
    file.fd_ = ::open(fs_path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file.fd_ < 0) {
        file.Refuse(errno == ENOENT ? FileRefusal::kNotFound : FileRefusal::kUnreadable,
                    std::string("cannot be opened: ") + std::strerror(errno));
        return file;
    }
    if (::fstat(file.fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        file.Refuse(FileRefusal::kNotRegular,
                    std::string("not a regular file (") + KindOf(info.st_mode) + ")");
        return file;
    }
    // Reads of a regular file never block; the flag goes so nothing that
    // reads on sees EAGAIN.
    const int flags = ::fcntl(file.fd_, F_GETFL);
    if (flags >= 0)
        ::fcntl(file.fd_, F_SETFL, flags & ~O_NONBLOCK);
    file.size_ = std::int64_t(info.st_size);
    if (file.size_ <= 0) {
        file.Refuse(FileRefusal::kEmpty, "empty");
    } else if (file.size_ > max_bytes) {
        file.Refuse(FileRefusal::kTooLarge, "too large: " + std::to_string(file.size_) +
                                                " bytes, the limit is " +
                                                std::to_string(max_bytes));
    }
    return file;
}

}  // namespace win16
