#pragma once

// A window with a backing surface for the show's tests, and its pixels.

#include <cstdint>
#include <cstring>
#include <vector>

#include "win16/gdi/window_backing.h"
#include "win16/user/window_record.h"

namespace show_test {

class Window {
public:
    Window(int width, int height) : handle_(win16::user::NewWindowRecord(width, height)) {}
    ~Window() { Destroy(); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND Handle() const { return handle_; }
    void Destroy() {
        if (handle_ != 0)
            win16::user::DestroyWindowRecord(handle_);
        handle_ = 0;
    }
    const win16::gdi::Surface& Pixels() const {
        return *win16::gdi::BackingSurface(win16::user::LookupWindow(handle_)->backing);
    }
    // Every pixel, row after row (colour rows hold no padding).
    std::vector<std::uint32_t> Snapshot() const {
        const win16::gdi::Surface& surface = Pixels();
        const auto bytes = surface.Bytes();
        std::vector<std::uint32_t> out(std::size_t(surface.Width()) *
                                       std::size_t(surface.Height()));
        std::memcpy(out.data(), bytes.data(), out.size() * sizeof(std::uint32_t));
        return out;
    }
    // How many pixels differ from value.
    int CountOther(std::uint32_t value) const {
        int count = 0;
        for (std::uint32_t pixel : Snapshot())
            count += pixel != value;
        return count;
    }

private:
    HWND handle_;
};

inline std::uint32_t Background(bool black) {
    return black ? 0x000000u : 0xFFFFFFu;
}

}  // namespace show_test
