#include "engine/saver_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/engine_state.h"
#include "engine/hold_step.h"
#include "engine/pending_picture.h"
#include "engine/show_position.h"
#include "platform/abort_proc.h"
#include "platform/audio_availability.h"
#include "platform/decode_worker.h"
#include "platform/show_session.h"
#include "settings/program.h"
#include "settings/settings.h"
#include "tests/platform/slow_picture.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/message_recorder.h"
#include "win16/gdi/gdi.h"
#include "win16/gdi/surface_faults.h"
#include "win16/kernel/handle_table.h"
#include "win16/kernel/tick_count.h"
#include "win16/user/user.h"

namespace {

using test::ExpectSequence;
using test::kOptional;

// What the base handling saw: the messages SCREENSAVERPROC passed on.
test::MessageRecorder passed_on;

LRESULT RecordingBase(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return passed_on.Through(DefWindowProc, window, message, wParam, lParam);
}

bool Passed(UINT message) {
    const std::vector<test::Received>& log = passed_on.Log();
    return std::any_of(log.begin(), log.end(),
                       [message](const test::Received& got) { return got.message == message; });
}

// The abort check as the library calls it while a picture decodes, with the
// show's clock moved on a tick each time, so the show's timer comes due
// inside the decode; the third check finds a close waiting, as input that
// ends the saver leaves one.
win16::ManualClock* decode_clock = nullptr;
HWND closed_by_input = 0;
int checks_made = 0;

BOOL CheckWhileTimePasses() {
    ++checks_made;
    decode_clock->Advance(50);
    if (checks_made == 3)
        PostMessage(closed_by_input, WM_CLOSE, 0, 0);
    return SSCHECKABORTPROC();
}

constexpr char kClassName[] = "SaverWindowTestClass";
constexpr int kWidth = 64;
constexpr int kHeight = 48;

class SaverWindowTest : public test::EngineTest {
protected:
    SaverWindowTest() : clock_(1000), source_(&clock_) {
        win16::user::SetEventSource(&source_);
        win16::user::ResetMessageQueue();
        win16::user::ResetInputState();
        win16::SetScreenSize(kWidth, kHeight);
        passed_on.Clear();
        SaverBaseHandler = RecordingBase;
        WNDCLASS saver_class{};
        saver_class.lpfnWndProc = SCREENSAVERPROC;
        saver_class.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
        saver_class.lpszClassName = kClassName;
        EXPECT_NE(RegisterClass(&saver_class), 0u);
    }

    ~SaverWindowTest() override {
        if (IsWindow(window_))
            DestroyWindow(window_);
        UnregisterClass(kClassName, 0);
        SaverBaseHandler = DefWindowProc;
        SaverWindow = 0;
        win16::user::ResetMessageQueue();
        win16::user::SetEventSource(nullptr);
    }

    // Makes the window; the show starts with the first look at the queue.
    void Create() {
        window_ = CreateWindowEx(WS_EX_TOPMOST, kClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                                 kHeight, 0, 0, ProgramInstance, nullptr);
        ASSERT_NE(window_, 0);
        SaverWindow = window_;
    }

    // Hands out everything that waits now, posted, painted or due.
    void Pump() { passed_on.Pump(); }

    void Start() {
        Create();
        Pump();
    }

    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            clock_.Advance(ShowTickMilliseconds);
            Pump();
        }
    }

    // Ticks until the show reaches phase, at most limit times; true when it did.
    bool TickUntil(EnginePhase phase, int limit = 2000) {
        for (int i = 0; i < limit && Engine.Phase != phase; ++i)
            Ticks(1);
        return Engine.Phase == phase;
    }

    std::vector<std::string> Pictures(int count) {
        std::vector<std::string> values;
        for (int i = 1; i <= count; ++i)
            values.push_back(WritePicture("p" + std::to_string(i) + ".png", 16, 12,
                                          0x102030u * std::uint32_t(i)) +
                             ",フェイドイン");
        return values;
    }

    // The stored resume position, or "" when there is none.
    std::string StoredNext() const {
        const std::string ini = ReadIni();
        const std::size_t at = ini.find("次=");
        if (at == std::string::npos)
            return "";
        const std::size_t begin = at + std::string("次=").size();
        return ini.substr(begin, ini.find('\r', begin) - begin);
    }

    win16::ManualClock clock_;
    win16::user::IdleEventSource source_;
    HWND window_ = 0;
};

TEST_F(SaverWindowTest, PassesOnWhatItDoesNotEndItself) {
    WriteShowList(Pictures(2));
    Create();
    EXPECT_TRUE(Passed(WM_CREATE));
    passed_on.Clear();
    Pump();
    // The start and the first paint go on; the erase of that paint is the
    // show's own. A first decode that outlasts an abort check serves the
    // paint from inside the start, so their order is the machine's.
    std::vector<UINT> started;
    for (const test::Received& got : passed_on.Log())
        if (got.message != WM_SETCURSOR)
            started.push_back(got.message);
    std::sort(started.begin(), started.end());
    EXPECT_EQ(started, (std::vector<UINT>{WM_PAINT, ShowStartMessage}));
    EXPECT_FALSE(Passed(WM_ERASEBKGND));
    EXPECT_NE(ShowTimer, 0u);
    EXPECT_TRUE(platform::ShowRunning());

    passed_on.Clear();
    EXPECT_EQ(SendMessage(window_, WM_ERASEBKGND, 0, 0), 0);
    SendMessage(window_, WM_TIMER, 7, 0);
    SendMessage(window_, ShowNextMessage, 0, 0);
    SendMessage(window_, WM_KEYDOWN, VK_SPACE, 0);
    ExpectSequence(passed_on.Log(), {{WM_TIMER}, {ShowNextMessage}, {WM_KEYDOWN}}, "sent");
}

TEST_F(SaverWindowTest, PaletteMessagesAreAnsweredOnlyWithAPalette) {
    WriteShowList(Pictures(1));
    Start();
    const HWND other = CreateWindow(kClassName, "", WS_POPUP, 0, 0, 8, 8, 0, 0, 0, nullptr);
    ASSERT_NE(other, 0);
    passed_on.Clear();
    SendMessage(window_, WM_QUERYNEWPALETTE, 0, 0);
    SendMessage(window_, WM_PALETTECHANGED, other, 0);
    ExpectSequence(passed_on.Log(), {{WM_QUERYNEWPALETTE}, {WM_PALETTECHANGED}}, "no palette");

    const LOGPALETTE colours{0x300, 1, {{10, 20, 30, 0}}};
    Engine.PicturePalette = CreatePalette(&colours);
    ASSERT_NE(Engine.PicturePalette, 0);
    const HPALETTE palette = Engine.PicturePalette;
    passed_on.Clear();
    SendMessage(window_, WM_QUERYNEWPALETTE, 0, 0);
    SendMessage(window_, WM_PALETTECHANGED, other, 0);
    // Our own realisation is no reason to realise again.
    EXPECT_EQ(SendMessage(window_, WM_PALETTECHANGED, window_, 0), 0);
    EXPECT_TRUE(passed_on.Log().empty());
    EXPECT_EQ(Engine.PicturePalette, palette);
    DestroyWindow(other);
}

TEST_F(SaverWindowTest, EraseFillsTheBackgroundAndPutsTheFrameBack) {
    WriteShowList(Pictures(1));
    WriteIni(ReadIni() + "切替色が黒=0\r\n");
    Start();
    ASSERT_TRUE(TickUntil(PhaseHold));
    // Spoil the window, then let the erase repair it from the WorkSurface.
    HDC dc = GetDC(window_);
    const RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, HBRUSH(GetStockObject(GRAY_BRUSH)));
    ReleaseDC(window_, dc);
    SendMessage(window_, WM_ERASEBKGND, 0, 0);
    dc = GetDC(window_);
    EXPECT_EQ(GetPixel(dc, kWidth / 2, kHeight / 2),
              GetPixel(Engine.WorkSurface.dc, kWidth / 2, kHeight / 2));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));  // letterbox in the background colour
    ReleaseDC(window_, dc);
}

TEST_F(SaverWindowTest, StoresThePictureOnScreenBeforeItsReadAhead) {
    WriteShowList(Pictures(3));
    Start();
    ASSERT_TRUE(TickUntil(PhaseIn));
    Ticks(2);
    ASSERT_EQ(Engine.Phase, PhaseIn);
    DestroyWindow(window_);
    EXPECT_EQ(StoredNext(), "1");
    EXPECT_EQ(ShowAborted, 1);
    EXPECT_FALSE(platform::ShowRunning());
}

TEST_F(SaverWindowTest, StoresTheNextPictureAfterTheReadAheadAndFreesIt) {
    WriteShowList(Pictures(3));
    Start();
    ASSERT_TRUE(TickUntil(PhaseHold));
    Ticks(1);  // the hold begins
    for (int i = 0; i < 5 && ReadAheadDue != 0; ++i)
        Ticks(1);
    ASSERT_EQ(Engine.Phase, PhaseHold);
    ASSERT_NE(Pending.handle, 0);
    DestroyWindow(window_);
    EXPECT_EQ(StoredNext(), "2");
    EXPECT_EQ(Pending.handle, 0);
    EXPECT_EQ(Engine.WorkSurface.dc, 0);
    EXPECT_EQ(Engine.SourceSurface.dc, 0);
}

TEST_F(SaverWindowTest, TheLastEntryReadLastStoresOne) {
    WriteShowList(Pictures(5));
    WriteIni(ReadIni() + "次=5\r\n");
    Start();
    EXPECT_EQ(NextIndex, 1);
    ASSERT_TRUE(TickUntil(PhaseIn));
    DestroyWindow(window_);
    EXPECT_EQ(StoredNext(), "1");
}

TEST_F(SaverWindowTest, APositionOutsideTheListStartsFromTheFirstEntry) {
    for (const char* stored : {"0", "-3", "4", "9"}) {
        SCOPED_TRACE(stored);
        WriteShowList(Pictures(3));
        WriteIni(ReadIni() + "次=" + stored + "\r\n");
        EXPECT_EQ(StartShow(0), 0);
        EXPECT_EQ(NextIndex, 2);
        EndShow();
        EXPECT_EQ(StoredNext(), "1");
    }
    // One entry and a stale position: the only entry is still shown.
    WriteShowList(Pictures(1));
    WriteIni(ReadIni() + "次=5\r\n");
    EXPECT_EQ(StartShow(0), 0);
    EXPECT_NE(Pending.handle, 0);
    EndShow();
}

// A stored count far above the entries (a hand edit, or a list of another
// program): the show takes at most 499, so it goes round its real entries
// with at most 497 missing ones between, and the position never leaves the
// list's range nor wraps.
TEST_F(SaverWindowTest, AStoredCountFarAboveTheEntriesKeepsTheShowGoingRound) {
    const struct {
        const char* count;
        int taken;
    } cases[] = {{"32767", 499}, {"40000", 499}, {"500", 499}, {"499", 499}, {"2", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        WriteShowList(Pictures(2));
        std::string ini = ReadIni() + "待ち時間=すぐ\r\n";
        ini.replace(ini.find("総数=2"), std::string("総数=2").size(),
                    std::string("総数=") + c.count);
        WriteIni(ini);
        Start();
        EXPECT_EQ(PictureCount, c.taken);
        EXPECT_EQ(FallbackActive, 0);
        // Every staging brings in one of the two pictures.
        int stagings = 0;
        int lowest = NextIndex;
        int highest = NextIndex;
        for (int tick = 0; tick < 4000; ++tick) {
            const EnginePhase before = Engine.Phase;
            Ticks(1);
            stagings += before == PhaseLoad && Engine.Phase == PhaseIn;
            lowest = std::min<int>(lowest, NextIndex);
            highest = std::max<int>(highest, NextIndex);
        }
        EXPECT_GE(stagings, 6);
        EXPECT_GE(lowest, 1);
        EXPECT_LE(highest, 499);
        DestroyWindow(window_);
        const int stored = std::stoi(StoredNext());
        EXPECT_GE(stored, 1);
        EXPECT_LE(stored, 499);
    }
}

TEST_F(SaverWindowTest, AWindowEndedBeforeItsShowKeepsThePosition) {
    WriteShowList(Pictures(3));
    WriteIni(ReadIni() + "次=3\r\n");
    Create();
    DestroyWindow(window_);
    EXPECT_EQ(StoredNext(), "3");
}

TEST_F(SaverWindowTest, AnEmptyListFallsBackOnTheFirstTick) {
    WriteIni("[ミルテア]\r\n");
    Start();
    EXPECT_EQ(FallbackActive, 0);
    EXPECT_NE(ShowTimer, 0u);
    Ticks(1);
    EXPECT_EQ(FallbackActive, 1);
    EXPECT_EQ(platform::FallbackWindow(), window_);
    // The ticks go to the fallback display from now on.
    Ticks(3);
    EXPECT_EQ(Engine.SourceSurface.dc, 0);
}

// A picture that cannot be staged for want of a memory device context or a
// bitmap, at each place staging makes one: the fallback display takes the
// screen for the rest of the run, and the end frees everything and stores
// the position.
TEST_F(SaverWindowTest, AStagingWithoutSurfacesHandsTheScreenToTheFallback) {
    const std::string png = WritePicture("sea.png", 16, 12, 0x336699) + ",フェイドイン";
    const std::string fif = WritePicture("sea.fif", 16, 12, 0x336699) + ",フェイドイン";
    const struct {
        const std::string& entry;
        std::size_t made;
    } cases[] = {{png, 0}, {png, 1}, {png, 2}, {png, 3}, {png, 4},
                 {fif, 0}, {fif, 1}, {fif, 2}, {fif, 3}};
    const auto live = [] {
        return std::vector<std::size_t>{win16::LiveHandleCount(win16::HandleKind::Bitmap),
                                        win16::LiveHandleCount(win16::HandleKind::DeviceContext),
                                        win16::LiveHandleCount(win16::HandleKind::GlobalMemory)};
    };
    // A memory context's stock objects are made on its first use, for good.
    DeleteDC(CreateCompatibleDC(0));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entry << " after " << c.made);
        WriteShowList({c.entry, c.entry});
        const std::vector<std::size_t> before = live();
        Start();
        ASSERT_EQ(Engine.Phase, PhaseLoad);
        {
            const win16::gdi::SurfaceFaults faults(c.made);
            Ticks(1);
        }
        EXPECT_EQ(FallbackActive, 1);
        EXPECT_EQ(platform::FallbackWindow(), window_);
        Ticks(5);
        EXPECT_EQ(Engine.Phase, PhaseLoad);
        DestroyWindow(window_);
        EXPECT_EQ(StoredNext(), "1");
        EXPECT_EQ(Pending.handle, 0);
        EXPECT_EQ(live(), before);
    }
}

TEST_F(SaverWindowTest, UnreadableEntriesFallBackAtOnceWithSoundAndTimer) {
    const platform::ScopedAudioAvailability audio(true, true);
    const std::string missing = home_.Root() + "/missing.png,フェイドイン";
    const std::string no_effect = WritePicture("lone.png", 8, 8, 0x808080u);
    // The start gives the code of its last read.
    WriteShowList({missing, no_effect});
    EXPECT_EQ(StartShow(0), 1008);
    EndShow();
    WriteShowList({no_effect, missing});
    EXPECT_EQ(StartShow(0), 1010);
    EndShow();

    WriteIni(ReadIni() + "サウンド=1\r\nサウンドファイル=" + home_.Root() + "/tone.wav\r\n");
    Start();
    EXPECT_EQ(FallbackActive, 1);
    EXPECT_EQ(platform::FallbackWindow(), window_);
    EXPECT_NE(ShowVolumeToken, 0);
    EXPECT_NE(ShowTimer, 0u);
    DestroyWindow(window_);
    EXPECT_EQ(ShowVolumeToken, 0);
    EXPECT_EQ(ShowTimer, 0u);
    EXPECT_EQ(win16::user::LiveTimerCount(), 0);
}

// Input that ends the saver while a picture decodes, in the show's start and
// in the read-ahead of a hold: the window goes at once, ticks that come
// inside the decode change nothing, the decode is dropped with nothing left
// behind, and the position stored is where the next show should begin.
TEST_F(SaverWindowTest, InputDuringALongDecodeEndsTheShowAndNestedTicksDoNothing) {
    const std::string slow = test::SlowJpeg() + ",ストレート";
    const std::string small = Pictures(1)[0];
    const struct {
        const char* name;
        std::vector<std::string> list;
        const char* stored_before;
        bool in_hold;
        const char* stored;
    } cases[] = {
        {"the first picture", {slow, small}, "1", false, "1"},
        // Nothing was shown: the next show begins with the entry it read.
        {"the start, from entry 2", {small, slow}, "2", false, "2"},
        // The picture on the screen comes again.
        {"the read-ahead", {small, slow}, "1", true, "1"},
    };
    DeleteDC(CreateCompatibleDC(0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteShowList(c.list);
        WriteIni(ReadIni() + "次=" + c.stored_before + "\r\n待ち時間=すぐ\r\n");
        const std::size_t bitmaps = win16::LiveHandleCount(win16::HandleKind::Bitmap);
        const std::size_t blocks = win16::LiveHandleCount(win16::HandleKind::GlobalMemory);
        decode_clock = &clock_;
        checks_made = 0;
        Create();
        closed_by_input = window_;
        PxSetAbortProc(CheckWhileTimePasses);
        Pump();
        if (c.in_hold) {
            ASSERT_TRUE(IsWindow(window_));
            ASSERT_TRUE(TickUntil(PhaseHold));
            passed_on.Clear();
            for (int i = 0; i < 10 && IsWindow(window_); ++i)
                Ticks(1);
            // The ticks due inside the decode reached the window and went on.
            EXPECT_GE(std::count_if(passed_on.Log().begin(), passed_on.Log().end(),
                                    [](const test::Received& r) { return r.message == WM_TIMER; }),
                      2);
        }
        EXPECT_GE(checks_made, 3);
        EXPECT_FALSE(IsWindow(window_));
        EXPECT_EQ(ShowAborted, 1);
        EXPECT_EQ(FallbackActive, 0);
        EXPECT_EQ(ShowTimer, 0u);
        EXPECT_EQ(win16::user::LiveTimerCount(), 0);
        EXPECT_EQ(Pending.handle, 0);
        EXPECT_EQ(Engine.SourceSurface.dc, 0);
        EXPECT_EQ(Engine.WorkSurface.dc, 0);
        EXPECT_EQ(StoredNext(), c.stored);
        // What the dropped decode made goes with it.
        for (int i = 0; i < 2000 && platform::AbandonedDecodesRunning() != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(platform::AbandonedDecodesRunning(), 0);
        EXPECT_EQ(win16::LiveHandleCount(win16::HandleKind::Bitmap), bitmaps);
        EXPECT_EQ(win16::LiveHandleCount(win16::HandleKind::GlobalMemory), blocks);
    }
}

TEST_F(SaverWindowTest, TheAbortCheckHandsOutTheWindowsMessagesUntilItEnds) {
    WriteShowList(Pictures(1));
    Start();
    EXPECT_EQ(SSCHECKABORTPROC(), 1);
    PostMessage(window_, WM_CLOSE, 0, 0);
    EXPECT_EQ(SSCHECKABORTPROC(), 0);
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_EQ(SSCHECKABORTPROC(), 0);
}

TEST_F(SaverWindowTest, TheAbortCheckLeavesTheQuitToTheMainLoop) {
    WriteShowList(Pictures(1));
    Start();
    PostQuitMessage(3);
    EXPECT_EQ(SSCHECKABORTPROC(), 1);
    MSG message{};
    ASSERT_TRUE(PeekMessage(&message, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 3);
}

TEST_F(SaverWindowTest, WithoutASaverWindowTheAbortCheckDispatchesNothing) {
    WriteShowList(Pictures(1));
    Start();
    SaverWindow = 0;
    PostMessage(window_, WM_CLOSE, 0, 0);
    EXPECT_EQ(SSCHECKABORTPROC(), 1);
    EXPECT_TRUE(IsWindow(window_));
}

}  // namespace
