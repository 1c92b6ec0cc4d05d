/*
 * Converts text between code page 932 and UTF-8 and turns stored paths into file system paths.
 * Both text directions run through Converter, which feeds iconv in chunks and reports where bad
 * input starts. Path conversion goes through the stored form instead, and may ask the file system
 * which spelling exists.
 */
#include "win16/kernel/cp932.h"

#include <iconv.h>
#include <sys/stat.h>

#include <cerrno>
#include <stdexcept>

#include "win16/kernel/stored_path.h"

namespace win16 {
namespace {

// One descriptor per direction, opened on first use and kept: opening one
// loads a gconv module, which is far slower than a conversion.
class Converter {
public:
    Converter(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {
        // Throwing here means the destructor never closes a descriptor that failed to open. The
        // thread_local that was being set up stays uninitialised, so the next call tries again.
        if (descriptor_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(descriptor_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Run(std::string_view in, std::string& out, std::size_t* error_at) {
        // The output is cleared before the input is read, so in must not view the bytes of out.
        out.clear();
        // Puts the kept descriptor back in its initial state, so that nothing from an earlier
        // conversion, such as one that ended in an error, carries over.
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        char* source = const_cast<char*>(in.data());
        std::size_t source_left = in.size();
        char chunk[1024];
        while (source_left > 0) {
            char* target = chunk;
            std::size_t target_left = sizeof chunk;
            std::size_t done = iconv(descriptor_, &source, &source_left, &target, &target_left);
            out.append(chunk, static_cast<std::size_t>(target - chunk));
            // E2BIG means no more than a full chunk: iconv has advanced source, and the next round
            // goes on from there. 3000 bytes of ASCII take three rounds, of 1024, 1024 and 952
            // bytes.
            if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
                // EILSEQ (no counterpart) or EINVAL (cut off in the middle of a character).
                if (error_at != nullptr)
                    *error_at = static_cast<std::size_t>(source - in.data());
                out.clear();
                return false;
            }
        }
        char* target = chunk;
        std::size_t target_left = sizeof chunk;
        // A call without input makes iconv write out what it may still hold back for the end of
        // the text.
        iconv(descriptor_, nullptr, nullptr, &target, &target_left);
        out.append(chunk, static_cast<std::size_t>(target - chunk));
        return true;
    }

private:
    iconv_t descriptor_;
};

}  // namespace

bool Cp932ToUtf8(std::string_view cp932, std::string& out, std::size_t* error_at) {
    // One converter for each thread, because a descriptor carries conversion state and two threads
    // must not use it at once.
    thread_local Converter converter("UTF-8", "CP932");
    return converter.Run(cp932, out, error_at);
}

bool Utf8ToCp932(std::string_view utf8, std::string& out, std::size_t* error_at) {
    thread_local Converter converter("CP932", "UTF-8");
    return converter.Run(utf8, out, error_at);
}

bool PathToFileSystem(std::string_view cp932_path, std::string& out) {
    out.clear();
    StoredPathReading reading;
    if (!reading.Read(cp932_path))
        return false;
    out = reading.Form(0);
    const auto exists = [](const std::string& path) {
        struct stat status;
        // lstat does not follow links, so a symbolic link whose target is gone still counts as an
        // existing name.
        return lstat(path.c_str(), &status) == 0;
    };
    const std::size_t forms = reading.FormCount();
    // With a single form there is nothing to choose, and the file system is not asked.
    if (forms == 1 || exists(out))
        return true;
    for (std::size_t number = 1; number < forms; ++number) {
        std::string form = reading.Form(number);
        if (exists(form)) {
            out = std::move(form);
            return true;
        }
    }
    // Nothing of that name: the usual form, for a file about to be made and
    // for messages.
    return true;
}

bool PathFromFileSystem(std::string_view fs_path, std::string& out) {
    return StorePath(fs_path, out);
}

}  // namespace win16
