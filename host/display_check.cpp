/*
 * Finds out, before Qt starts, whether a display server really answers, by opening a connection
 * and closing it at once. PrepareQtPlatform drives the rest: it walks the list from
 * RequestedPlatforms and stops at the first entry that could work. With an empty list it probes
 * Wayland and X itself and may set QT_QPA_PLATFORM, so it has to run before Qt reads the
 * environment.
 */
#include "host/display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace host {
namespace {

// An empty variable counts as unset, so callers need only test for null.
const char* Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

bool ConnectsTo(const std::string& path) {
    sockaddr_un address{};
    // The path must leave room for its terminating zero, so one that exactly fills sun_path is
    // refused too.
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

// A prefix test, so variants such as "wayland-egl" are probed like plain "wayland".
bool IsWaylandPlatform(std::string_view name) {
    return name.starts_with("wayland");
}

}  // namespace

std::vector<std::string> RequestedPlatforms(int argc, char** argv) {
    const char* spec = Env("QT_QPA_PLATFORM");
    // Qt takes the command line's choice over the environment's.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string_view(argv[i]) == "-platform")
            spec = argv[i + 1];
    std::vector<std::string> platforms;
    if (spec == nullptr)
        return platforms;
    std::string_view rest = spec;
    // "wayland;xcb:opt" yields "wayland", then "xcb"; empty entries, as in ";;xcb", are skipped.
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        std::string_view entry = rest.substr(0, end);
        entry = entry.substr(0, entry.find(':'));
        if (!entry.empty())
            platforms.emplace_back(entry);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return platforms;
}

bool XDisplayReachable() {
    if (Env("DISPLAY") == nullptr)
        return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, so the error is asked for separately and
    // the object is released either way.
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

bool WaylandDisplayReachable(bool allow_default) {
    // A socket handed down by the compositor is connected already.
    if (Env("WAYLAND_SOCKET") != nullptr)
        return true;
    const char* name = Env("WAYLAND_DISPLAY");
    if (name == nullptr && !allow_default)
        return false;
    const std::string display = name != nullptr ? name : "wayland-0";
    if (display[0] == '/')
        return ConnectsTo(display);
    const char* runtime = Env("XDG_RUNTIME_DIR");
    return runtime != nullptr && ConnectsTo(std::string(runtime) + "/" + display);
}

bool PrepareQtPlatform(int argc, char** argv) {
    const std::vector<std::string> platforms = RequestedPlatforms(argc, argv);
    for (const std::string& platform : platforms) {
        // The other platforms (offscreen, vnc, eglfs ...) need no display
        // server, or none we could ask: Qt is left to try them.
        if (platform == "xcb" ? XDisplayReachable()
                              : !IsWaylandPlatform(platform) || WaylandDisplayReachable(true))
            return true;
    }
    if (!platforms.empty())
        return false;
    const bool wayland = WaylandDisplayReachable(false);
    const bool x = XDisplayReachable();
    // If both answer, the choice stays with Qt. The overwrite flag is needed because the variable
    // may exist but be empty, which Env reports as unset.
    if (wayland != x)
        setenv("QT_QPA_PLATFORM", wayland ? "wayland" : "xcb", 1);
    return wayland || x;
}

void ReportNoDisplay() {
    std::fputs("mirtea: no display could be opened\n", stderr);
}

}  // namespace host
