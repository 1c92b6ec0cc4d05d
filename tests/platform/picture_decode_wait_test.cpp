// A long decode while the program has handed the library its abort check:
// the check keeps coming, the picture is the one the caller's own thread
// would have made, and an ended show drops the decode at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "fif/fif.h"
#include "platform/abort_proc.h"
#include "platform/decode_worker.h"
#include "tests/platform/picture_decode_fixture.h"
#include "tests/platform/slow_picture.h"
#include "win16/kernel/handle_table.h"
#include "win16/user/system_metrics.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<Clock::time_point> checks;
int checks_until_abort = -1;

BOOL RecordingCheck() {
    checks.push_back(Clock::now());
    return checks_until_abort < 0 || int(checks.size()) < checks_until_abort ? 1 : 0;
}

std::vector<std::size_t> LiveObjects() {
    return {win16::LiveHandleCount(win16::HandleKind::Bitmap),
            win16::LiveHandleCount(win16::HandleKind::GlobalMemory),
            win16::LiveHandleCount(win16::HandleKind::Palette)};
}

// Abandoned decodes finish on their own; ASan sees what they touch then.
void WaitForAbandonedDecodes() {
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(20);
    while (platform::AbandonedDecodesRunning() != 0 && Clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(platform::AbandonedDecodesRunning(), 0);
}

class PictureDecodeWaitTest : public ::testing::Test {
protected:
    PictureDecodeWaitTest() {
        win16::SetScreenSize(3840, 2160);
        checks.clear();
        checks_until_abort = -1;
    }
    ~PictureDecodeWaitTest() override {
        PxSetAbortProc(nullptr);
        WaitForAbandonedDecodes();
        win16::SetScreenSize(640, 480);
    }
    test::ScratchDir scratch_;
};

TEST_F(PictureDecodeWaitTest, ALongDecodeKeepsAskingTheCheckAndGivesThePictureOfOneThread) {
    const test::Decoded alone = test::DecodeBoth(test::SlowJpeg());
    ASSERT_TRUE(alone.picture);

    PxSetAbortProc(RecordingCheck);
    const test::Decoded waited = test::DecodeBoth(test::SlowJpeg());
    ASSERT_TRUE(waited.picture);
    EXPECT_EQ(waited.width, alone.width);
    EXPECT_EQ(waited.height, alone.height);
    EXPECT_TRUE(waited.pixels == alone.pixels);
    EXPECT_EQ(waited.dib_bits, alone.dib_bits);

    // A decode of a few hundred milliseconds: the check comes every 20 ms or
    // so from its start to its end, never leaving the input waiting long.
    checks.clear();
    const Clock::time_point start = Clock::now();
    const HBITMAP bitmap = PxLoadBitmapFile(test::SlowJpeg().c_str(), nullptr);
    checks.push_back(Clock::now());
    ASSERT_NE(bitmap, 0);
    DeleteObject(bitmap);
    ASSERT_GE(checks.size(), 4u);
    Clock::duration longest = checks.front() - start;
    for (std::size_t i = 1; i < checks.size(); ++i)
        longest = std::max(longest, checks[i] - checks[i - 1]);
    // Checks come every 20 ms. A machine loaded enough to starve the thread
    // slows the decode as much, so the bound grows with the decode's length;
    // a check only at the start and the end would be as long as the decode.
    const Clock::duration decode = checks.back() - start;
    EXPECT_LT(longest, std::max<Clock::duration>(std::chrono::milliseconds(300), decode / 3))
        << std::chrono::duration_cast<std::chrono::milliseconds>(decode).count() << " ms in all";
}

TEST_F(PictureDecodeWaitTest, AFractalPictureComesAsOnOneThread) {
    std::vector<std::uint8_t> rgb(std::size_t(160) * 120 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = std::uint8_t(i * 7 / 5);
    const fif::EncodeResult encoded = fif::Encode(rgb, 160, 120, 3);
    ASSERT_EQ(encoded.error, fif::Error::kNone);
    const std::string path = scratch_.Path("sea.fif");
    test::WriteBytes(path, test::Bytes(encoded.bytes.begin(), encoded.bytes.end()));
    const test::Decoded alone = test::DecodeBoth(path);
    PxSetAbortProc(RecordingCheck);
    const test::Decoded waited = test::DecodeBoth(path);
    ASSERT_TRUE(alone.picture);
    ASSERT_TRUE(waited.picture);
    EXPECT_TRUE(waited.pixels == alone.pixels);
}

// The show ended while the picture decoded: the caller gets nothing at once,
// no object is left behind, and the decode finishes on its own.
TEST_F(PictureDecodeWaitTest, AnEndedShowDropsTheDecodeAtOnce) {
    const std::string& slow = test::SlowJpeg();
    // A memory context's stock objects are made once, on first use.
    test::DecodeBoth(scratch_.Path("none.png"));
    for (const bool bitmap : {true, false}) {
        SCOPED_TRACE(bitmap ? "PxLoadBitmapFile" : "PxDecodeFractal");
        checks.clear();
        checks_until_abort = 2;
        PxSetAbortProc(RecordingCheck);
        const std::vector<std::size_t> before = LiveObjects();
        HPALETTE palette = 0;
        const Clock::time_point start = Clock::now();
        const HANDLE result = bitmap ? HANDLE(PxLoadBitmapFile(slow.c_str(), &palette))
                                     : HANDLE(PxDecodeFractal(slow.c_str(), &palette, 0));
        const Clock::duration taken = Clock::now() - start;
        EXPECT_EQ(result, 0);
        EXPECT_EQ(palette, 0);
        ASSERT_EQ(checks.size(), 2u);
        // Bounds with room for a loaded machine, still far below the decode
        // itself (over half a second), which the caller must not wait for.
        EXPECT_LT(checks.back() - start, std::chrono::milliseconds(250));
        EXPECT_LT(taken - (checks.back() - start), std::chrono::milliseconds(100));
        EXPECT_EQ(LiveObjects(), before);
        WaitForAbandonedDecodes();
    }
}

}  // namespace
