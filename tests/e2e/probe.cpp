// e2e-probe: the little X client and picture checks the end-to-end run
// needs, so it depends on nothing but libX11, libXfixes and libpng.
//
//   e2e-probe window WIDTHxHEIGHT SECONDS   makes and maps a window, prints its
//                                           id, and lives SECONDS at most
//   e2e-probe pixels WINDOW X,Y ...         prints each pixel as RRGGBB
//   e2e-probe resize WINDOW WIDTHxHEIGHT    resizes a window
//   e2e-probe quadrants FILE.bmp WIDTHxHEIGHT
//                                           writes a picture of four colours:
//                                           red, green / blue, yellow
//   e2e-probe wait-drawn WINDOW SECONDS     waits until a pixel of the window
//                                           is not black and prints the time
//                                           then (seconds since the epoch)
//   e2e-probe held-grabs                    0 when another client holds both
//                                           the keyboard and the pointer
//   e2e-probe cursor-hidden                 0 when the cursor on the screen
//                                           now shows no pixel at all
//   e2e-probe close WINDOW                  asks the window manager to close
//                                           the window (_NET_CLOSE_WINDOW)
//   e2e-probe delete WINDOW                 sends the window WM_DELETE_WINDOW,
//                                           as a window manager does
//   e2e-probe destroy WINDOW                destroys the window, as any X
//                                           client may
//   e2e-probe png-solid FILE.png RRGGBB     0 when every pixel is that colour
//   e2e-probe png-quadrants FILE.png        0 when the picture is the four
//                                           colours of quadrants, whole
//
// WINDOW is "root" or an id (decimal or 0x hex).

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

int Usage() {
    std::fputs(
        "usage: e2e-probe window WIDTHxHEIGHT SECONDS\n"
        "       e2e-probe pixels WINDOW X,Y ...\n"
        "       e2e-probe resize WINDOW WIDTHxHEIGHT\n"
        "       e2e-probe quadrants FILE.bmp WIDTHxHEIGHT\n"
        "       e2e-probe wait-drawn WINDOW SECONDS\n"
        "       e2e-probe held-grabs\n"
        "       e2e-probe cursor-hidden\n"
        "       e2e-probe close|delete|destroy WINDOW\n"
        "       e2e-probe png-solid FILE.png RRGGBB\n"
        "       e2e-probe png-quadrants FILE.png\n",
        stderr);
    return 2;
}

bool ParseSize(const char* text, int& width, int& height) {
    char tail = 0;
    return std::sscanf(text, "%dx%d%c", &width, &height, &tail) == 2 && width > 0 && height > 0;
}

Window ParseWindow(Display* display, const char* text) {
    if (std::strcmp(text, "root") == 0)
        return DefaultRootWindow(display);
    return Window(std::strtoul(text, nullptr, 0));
}

int MakeWindow(Display* display, int width, int height, int seconds) {
    const int screen = DefaultScreen(display);
    // A grey the show never draws, so a test sees whether the show drew.
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                              unsigned(width), unsigned(height), 0, 0, 0x808080);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify)
            break;
    }
    std::printf("0x%lx\n", window);
    std::fflush(stdout);
    const std::time_t end = std::time(nullptr) + seconds;
    while (std::time(nullptr) < end) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        usleep(50 * 1000);
    }
    return 0;
}

double Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Polls the whole window, since an effect may begin anywhere on it.
int WaitDrawn(Display* display, Window window, int seconds) {
    const double end = Now() + seconds;
    while (Now() < end) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes) == 0)
            return 1;
        XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                                  unsigned(attributes.height), AllPlanes, ZPixmap);
        if (image == nullptr)
            return 1;
        const double seen = Now();
        bool drawn = false;
        for (int y = 0; y < attributes.height && !drawn; y += 2) {
            for (int x = 0; x < attributes.width && !drawn; x += 2)
                drawn = (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
        }
        XDestroyImage(image);
        if (drawn) {
            std::printf("%.3f\n", seen);
            return 0;
        }
        usleep(2000);
    }
    return 1;
}

// Tries to grab both; a grab that succeeds is let go at once.
int HeldGrabs(Display* display) {
    const Window root = DefaultRootWindow(display);
    const int keyboard =
        XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (keyboard == GrabSuccess)
        XUngrabKeyboard(display, CurrentTime);
    const int pointer = XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync,
                                     GrabModeAsync, None, None, CurrentTime);
    if (pointer == GrabSuccess)
        XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    return keyboard == AlreadyGrabbed && pointer == AlreadyGrabbed ? 0 : 1;
}

// The cursor image is ARGB; a hidden cursor is fully transparent.
int CursorHidden(Display* display) {
    int event_base = 0;
    int error_base = 0;
    if (!XFixesQueryExtension(display, &event_base, &error_base)) {
        std::fputs("e2e-probe: the display has no XFIXES\n", stderr);
        return 2;
    }
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (image == nullptr)
        return 2;
    int seen = 0;
    for (int i = 0; i < int(image->width) * int(image->height); ++i)
        seen += (image->pixels[i] >> 24) != 0 ? 1 : 0;
    std::printf("%d visible cursor pixels (%dx%d)\n", seen, image->width, image->height);
    XFree(image);
    return seen == 0 ? 0 : 1;
}

void SendClientMessage(Display* display, Window to, Window about, Atom type, long first,
                       long event_mask) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = about;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = CurrentTime;
    // _NET_CLOSE_WINDOW: the source is a pager or a tool.
    event.xclient.data.l[2] = 2;
    XSendEvent(display, to, False, event_mask, &event);
    XSync(display, False);
}

int PrintPixels(Display* display, Window window, int count, char** points) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return 1;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return 1;
    int result = 0;
    for (int i = 0; i < count; ++i) {
        int x = 0;
        int y = 0;
        if (std::sscanf(points[i], "%d,%d", &x, &y) != 2 || x < 0 || y < 0 ||
            x >= attributes.width || y >= attributes.height) {
            std::printf("outside\n");
            result = 1;
            continue;
        }
        std::printf("%06lx\n", XGetPixel(image, x, y) & 0xFFFFFF);
    }
    XDestroyImage(image);
    return result;
}

unsigned QuadrantColour(int x, int y, int width, int height) {
    const bool right = x >= width / 2;
    const bool lower = y >= height / 2;
    return lower ? (right ? 0xFFFF00u : 0x0000FFu) : (right ? 0x00FF00u : 0xFF0000u);
}

void PutLittle(std::vector<unsigned char>& out, unsigned value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// A 24-bit bottom-up BMP; the quarters are the colours the test looks for.
int WriteQuadrants(const char* path, int width, int height) {
    const unsigned row_bytes = (unsigned(width) * 3 + 3) & ~3u;
    const unsigned pixel_bytes = row_bytes * unsigned(height);
    std::vector<unsigned char> file = {'B', 'M'};
    PutLittle(file, 54 + pixel_bytes, 4);
    PutLittle(file, 0, 4);
    PutLittle(file, 54, 4);
    PutLittle(file, 40, 4);
    PutLittle(file, unsigned(width), 4);
    PutLittle(file, unsigned(height), 4);
    PutLittle(file, 1, 2);
    PutLittle(file, 24, 2);
    for (int i = 0; i < 6; ++i)
        PutLittle(file, 0, 4);
    for (int y = height - 1; y >= 0; --y) {
        const std::size_t start = file.size();
        for (int x = 0; x < width; ++x) {
            // B G R, as BMP keeps them.
            PutLittle(file, QuadrantColour(x, y, width, height), 3);
        }
        file.resize(start + row_bytes, 0);
    }
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr)
        return 1;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && written ? 0 : 1;
}

// The picture as 0xRRGGBB words; false when it cannot be read.
bool ReadPng(const char* path, int& width, int& height, std::vector<unsigned>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path) == 0)
        return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0)
        return false;
    width = int(image.width);
    height = int(image.height);
    pixels.resize(std::size_t(width) * std::size_t(height));
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] =
            unsigned(bytes[3 * i]) << 16 | unsigned(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
    return true;
}

int CheckPng(int argc, char** argv) {
    int width = 0;
    int height = 0;
    std::vector<unsigned> pixels;
    if (!ReadPng(argv[2], width, height, pixels)) {
        std::fprintf(stderr, "e2e-probe: cannot read %s\n", argv[2]);
        return 1;
    }
    const bool solid = std::strcmp(argv[1], "png-solid") == 0;
    if (solid && argc != 4)
        return Usage();
    const unsigned colour = solid ? unsigned(std::strtoul(argv[3], nullptr, 16)) : 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned want = solid ? colour : QuadrantColour(x, y, width, height);
            const unsigned have = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            if (have != want) {
                std::printf("%s: %06x at %d,%d, not %06x\n", argv[2], have, x, y, want);
                return 1;
            }
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool no_arguments = std::strcmp(argv[argc > 1 ? 1 : 0], "held-grabs") == 0 ||
                              std::strcmp(argv[argc > 1 ? 1 : 0], "cursor-hidden") == 0;
    if (argc < 2 || (argc < 3 && !no_arguments))
        return Usage();
    int width = 0;
    int height = 0;
    if (std::strcmp(argv[1], "quadrants") == 0)
        return argc == 4 && ParseSize(argv[3], width, height)
                   ? WriteQuadrants(argv[2], width, height)
                   : Usage();
    if (std::strncmp(argv[1], "png-", 4) == 0)
        return CheckPng(argc, argv);
    if ((std::strcmp(argv[1], "close") == 0 || std::strcmp(argv[1], "delete") == 0 ||
         std::strcmp(argv[1], "destroy") == 0) &&
        (argc != 3 || std::strtoul(argv[2], nullptr, 0) == 0)) {
        std::fputs("e2e-probe: no window to act on\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("e2e-probe: no display\n", stderr);
        return 1;
    }
    int result = 2;
    if (std::strcmp(argv[1], "window") == 0 && argc == 4 && ParseSize(argv[2], width, height)) {
        result = MakeWindow(display, width, height, std::atoi(argv[3]));
    } else if (std::strcmp(argv[1], "pixels") == 0 && argc >= 4) {
        result = PrintPixels(display, ParseWindow(display, argv[2]), argc - 3, argv + 3);
    } else if (std::strcmp(argv[1], "held-grabs") == 0) {
        result = HeldGrabs(display);
    } else if (std::strcmp(argv[1], "cursor-hidden") == 0) {
        result = CursorHidden(display);
    } else if (std::strcmp(argv[1], "close") == 0 && argc == 3) {
        SendClientMessage(display, DefaultRootWindow(display), ParseWindow(display, argv[2]),
                          XInternAtom(display, "_NET_CLOSE_WINDOW", False), CurrentTime,
                          SubstructureRedirectMask | SubstructureNotifyMask);
        result = 0;
    } else if (std::strcmp(argv[1], "delete") == 0 && argc == 3) {
        const Window window = ParseWindow(display, argv[2]);
        SendClientMessage(display, window, window, XInternAtom(display, "WM_PROTOCOLS", False),
                          long(XInternAtom(display, "WM_DELETE_WINDOW", False)), NoEventMask);
        result = 0;
    } else if (std::strcmp(argv[1], "destroy") == 0 && argc == 3) {
        XDestroyWindow(display, ParseWindow(display, argv[2]));
        XSync(display, False);
        result = 0;
    } else if (std::strcmp(argv[1], "wait-drawn") == 0 && argc == 4) {
        result = WaitDrawn(display, ParseWindow(display, argv[2]), std::atoi(argv[3]));
    } else if (std::strcmp(argv[1], "resize") == 0 && argc == 4 &&
               ParseSize(argv[3], width, height)) {
        XResizeWindow(display, ParseWindow(display, argv[2]), unsigned(width), unsigned(height));
        XSync(display, False);
        result = 0;
    } else {
        Usage();
    }
    XCloseDisplay(display);
    return result;
}
