/*
 * Creates the title picture control inside a host window, lets it paint, and compares the pixels
 * on the window with the bitmap loaded separately. The fixture registers the bitmap resources and
 * window classes, MakeFrame fills the control with a marker colour before its first paint, and
 * Pixels reads the result back after UpdateWindow. Other tests follow the globals TitlePalette and
 * TitleBitmap from the window's creation to its destruction, and check the control with no picture
 * registered.
 */
#include "config/title_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/companion.h"
#include "resources/image_resources.h"
#include "settings/program.h"
#include "win16/gdi/gdi.h"
#include "win16/user/user.h"

namespace {

constexpr HINSTANCE kModule = 0x7E21;
constexpr COLORREF kUnpainted = RGB(255, 0, 255);

LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

class TitlePictureTest : public ::testing::Test {
protected:
    // ProgramInstance is a global, so its old value is kept here and put back by the destructor.
    TitlePictureTest() : saved_instance_(ProgramInstance) {
        ProgramInstance = kModule;
        // Done for each test, because one test replaces the set with an empty one.
        EXPECT_TRUE(RegisterBitmapResources(kModule, resources::BitmapResources()));
        // A window class can outlive the fixture that registered it. Without this lookup a later
        // test would get 0 instead of 1 from the registration.
        if (win16::user::FindWindowClass("BmFrame") == nullptr) {
            EXPECT_EQ(RegisterTitlePictureClass(kModule), 1);
        }
        // TitleHost and TitleDialog are registered together, so finding the first is enough.
        // TitleHost has no background brush, TitleDialog gets one below.
        if (win16::user::FindWindowClass("TitleHost") == nullptr) {
            WNDCLASS host{};
            host.lpfnWndProc = PlainProc;
            host.lpszClassName = "TitleHost";
            RegisterClass(&host);
            // A dialog's face, as the configuration dialog has it.
            host.lpszClassName = "TitleDialog";
            host.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
            RegisterClass(&host);
        }
    }
    ~TitlePictureTest() override {
        // Takes the child control with it. The result is ignored, since host_ may be 0 or already
        // destroyed by the test.
        DestroyWindow(host_);
        ProgramInstance = saved_instance_;
    }

    // The control at the dialog's place, its area filled with a colour the
    // picture lacks, so whatever the control leaves alone shows.
    HWND MakeFrame(int width, int height, LPCSTR host_class = "TitleHost") {
        host_ = CreateWindow(host_class, "", WS_POPUP | WS_VISIBLE, 0, 0, width + 10, height + 10,
                             0, 0, 0, nullptr);
        const HWND frame = CreateWindow("BmFrame", "pictBMP", WS_CHILD | WS_VISIBLE, 5, 5, width,
                                        height, host_, 113, kModule, nullptr);
        EXPECT_NE(frame, 0);
        // Drawing through GetDC does not validate the window, so its first paint is still pending
        // and runs when the test calls UpdateWindow.
        const HDC dc = GetDC(frame);
        const HBRUSH marker = CreateSolidBrush(kUnpainted);
        const RECT all{0, 0, width, height};
        FillRect(dc, &all, marker);
        DeleteObject(marker);
        ReleaseDC(frame, dc);
        return frame;
    }

    // Reads row by row, so the pixel at x, y is element y * width + x. The mask keeps the 24
    // colour bits, which makes the values comparable with RGB().
    static std::vector<COLORREF> Pixels(HWND window, int width, int height) {
        std::vector<COLORREF> pixels;
        const HDC dc = GetDC(window);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(GetPixel(dc, x, y) & 0xFFFFFF);
        ReleaseDC(window, dc);
        return pixels;
    }

    HWND host_ = 0;

private:
    HINSTANCE saved_instance_;
};

// The picture's own pixels, as an independent load gives them.
std::vector<COLORREF> PicturePixels() {
    const HBITMAP bitmap = PxLoadPictureBitmap(kModule, resources::IDB_TITLE_PICTURE, 0);
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    // Treats the bitmap as 32 bits a pixel. A row is bmWidthBytes / 4 words long, which need not
    // be 298, so the copy below steps by that length and keeps 298 pixels of each row.
    std::vector<std::uint32_t> rows(std::size_t(info.bmWidthBytes / 4) * 140);
    GetBitmapBits(bitmap, LONG(rows.size() * 4), rows.data());
    DeleteObject(bitmap);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 140; ++y) {
        for (int x = 0; x < 298; ++x) {
            const std::uint32_t p = rows[std::size_t(y * (info.bmWidthBytes / 4) + x)];
            // The word has red in bits 16 to 23, while a COLORREF has it in the lowest byte:
            // 0x112233 becomes 0x332211.
            pixels.push_back(RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p)));
        }
    }
    return pixels;
}

TEST_F(TitlePictureTest, ThePictureIsCentredAndCutToItsMiddle) {
    const std::vector<COLORREF> picture = PicturePixels();
    // On each axis half the difference in size goes to the destination when the control is larger,
    // or to the source when it is smaller. For 350x135, dest_x is (350 - 298) / 2 = 26 and
    // source_y is (140 - 135) / 2 = 2; for 401x203, dest_x is 103 / 2 = 51.
    const struct {
        int width, height;
        int dest_x, dest_y, source_x, source_y, w, h;
    } cases[] = {
        {280, 108, 0, 0, 9, 16, 280, 108},  // smaller: the middle part
        {350, 135, 26, 0, 0, 2, 298, 135},  // wider, lower: full width, rows 2..136
        {298, 140, 0, 0, 0, 0, 298, 140},  {401, 203, 51, 31, 0, 0, 298, 140},  // halves round down
        {1, 1, 0, 0, 148, 69, 1, 1},
    };
    for (const auto& c : cases) {
        const HWND frame = MakeFrame(c.width, c.height);
        UpdateWindow(frame);
        const std::vector<COLORREF> shown = Pixels(frame, c.width, c.height);
        int wrong = 0, first_x = -1, first_y = -1;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const bool inside =
                    x >= c.dest_x && x < c.dest_x + c.w && y >= c.dest_y && y < c.dest_y + c.h;
                const COLORREF want = inside
                                          ? picture[std::size_t((y - c.dest_y + c.source_y) * 298 +
                                                                x - c.dest_x + c.source_x)]
                                          : kUnpainted;
                // The count rises only on a mismatch, and the first one also records its position,
                // so a failure gives one message instead of thousands.
                if (shown[std::size_t(y * c.width + x)] != want && wrong++ == 0) {
                    first_x = x;
                    first_y = y;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << c.width << "x" << c.height << ", first at " << first_x << ","
                            << first_y;
        // host_ holds a single handle, which the next MakeFrame overwrites, so each round must
        // destroy its own window.
        DestroyWindow(host_);
    }
}

// At 192 DPI the control is larger than the picture: around it the dialog's
// face shows, as through a window that paints nothing there.
TEST_F(TitlePictureTest, AroundASmallerPictureTheDialogsFaceShows) {
    const std::vector<COLORREF> picture = PicturePixels();
    // MakeFrame is not used here, because its marker fill would cover the face that the host
    // paints. host_ is assigned within the argument list so that the fixture still destroys the
    // window.
    const HWND frame = CreateWindow("BmFrame", "pictBMP", WS_CHILD | WS_VISIBLE, 10, 10, 560, 216,
                                    host_ = CreateWindow("TitleDialog", "", WS_POPUP | WS_VISIBLE,
                                                         0, 0, 580, 236, 0, 0, 0, nullptr),
                                    113, kModule, nullptr);
    ASSERT_NE(frame, 0);
    // The host paints first, so its face is in place when the control draws the picture over it.
    UpdateWindow(host_);
    UpdateWindow(frame);
    const std::vector<COLORREF> shown = Pixels(frame, 560, 216);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // The picture starts at (560 - 298) / 2 = 131 and (216 - 140) / 2 = 38 and ends at 428, 177.
    // The point 130, 37 touches its first corner from outside, and 430, 178 lies just past its
    // last.
    for (const auto& [x, y] : {std::pair{0, 0}, {559, 0}, {130, 37}, {430, 178}, {559, 215}})
        EXPECT_EQ(shown[std::size_t(y * 560 + x)], face) << x << "," << y;
    EXPECT_EQ(shown[std::size_t(38 * 560 + 131)], picture[0]) << "the picture's first pixel";
    EXPECT_EQ(shown[std::size_t(177 * 560 + 428)], picture[139 * 298 + 297]) << "and its last";
}

TEST_F(TitlePictureTest, TheControlTakesNoInputAndOwnsItsObjectsForItsLife) {
    const HWND frame = MakeFrame(280, 108);
    EXPECT_FALSE(IsWindowEnabled(frame));
    // Copies of the handles are needed because the globals are 0 after destruction, and the copies
    // are then used to ask GDI whether the objects still exist.
    const HPALETTE palette = TitlePalette;
    const HBITMAP bitmap = TitleBitmap;
    ASSERT_NE(palette, 0);
    ASSERT_NE(bitmap, 0);
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 256u);
    UpdateWindow(frame);
    EXPECT_EQ(SendMessage(frame, WM_QUERYNEWPALETTE, 0, 0), 0) << "true colour changes nothing";
    // wParam names the window that changed the palette: first the control itself, then another
    // window.
    EXPECT_EQ(SendMessage(frame, WM_PALETTECHANGED, WPARAM(frame), 0), 0);
    EXPECT_EQ(SendMessage(frame, WM_PALETTECHANGED, WPARAM(host_), 0), 0);

    // Painting leaves neither object selected anywhere, so both go with the
    // window.
    DestroyWindow(host_);
    EXPECT_EQ(TitlePalette, 0);
    EXPECT_EQ(TitleBitmap, 0);
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 0u) << "palette deleted";
    EXPECT_EQ(GetObject(bitmap, 0, nullptr), 0) << "bitmap deleted";
}

TEST_F(TitlePictureTest, WithoutThePictureNothingIsDrawn) {
    // Must come before MakeFrame, since the control loads its picture at creation, as the two
    // checks after it show.
    EXPECT_TRUE(RegisterBitmapResources(kModule, {}));
    const HWND frame = MakeFrame(120, 60);
    EXPECT_EQ(TitlePalette, 0);
    EXPECT_EQ(TitleBitmap, 0);
    UpdateWindow(frame);
    const std::vector<COLORREF> shown = Pixels(frame, 120, 60);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), kUnpainted), 120 * 60);
    EXPECT_EQ(SendMessage(frame, WM_QUERYNEWPALETTE, 0, 0), 0);
    EXPECT_EQ(SendMessage(frame, WM_PALETTECHANGED, WPARAM(host_), 0), 0);
}

TEST_F(TitlePictureTest, TheClassIsRegisteredOnce) {
    // The fixture has already made sure that the class exists, so this call is a repeat.
    EXPECT_EQ(RegisterTitlePictureClass(kModule), 0) << "already there";
}

}  // namespace
