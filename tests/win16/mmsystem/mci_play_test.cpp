/*
 * Drives the MCI command strings end to end and checks replies, the notices a window receives and
 * the samples fed to the audio device. Most tests write a ramp wave, open it as "battle", send
 * commands and then pump the message queue for notices. Samples are looked up only after the
 * device is closed, because the disk driver completes its file then. Wave lengths are chosen
 * against real time: a long one is still playing when the next command arrives, a short one runs
 * out within the pump's wait.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/win16/mmsystem/mci_fixture.h"
#include "tests/win16/mmsystem/mci_waves.h"

namespace mci_test {
namespace {

// Adds the ramp lookup to the fixture: as no two frames of a ramp share a value, finding a value
// in the output tells which frame was played.
class MciPlayTest : public MciTest {
protected:
    // Opens a ramp of frames as "battle", as the sound dialog does.
    MCIDEVICEID OpenBattle(int frames) {
        // EXPECT and not ASSERT, since a gtest ASSERT cannot be used in a function that returns a
        // value. If the open fails the caller sees it in the id.
        sound_test::WriteFile(Path("a.wav"), RampWave(frames));
        EXPECT_EQ(Send("open waveaudio!" + Path("a.wav") + " alias battle"), 0u);
        return mciGetDeviceID("battle");
    }

    // Where the ramp's frames first..last (not included) stand whole and in
    // order in what the device got, scaled by gain/128; -1 when they don't.
    // The driver writes its file out when the device closes.
    std::ptrdiff_t FindFrames(int first, int last, int gain = 128) const {
        // Builds the expected bytes and searches for them as one unbroken run, so a gap or a
        // repeat inside the range gives -1. The result is a byte offset, not a frame number.
        // Scaling is in whole numbers: frame 5000 has value 5001, and at gain 64 that is 5001 * 64
        // / 128 = 2500.
        std::vector<char> wanted;
        for (int i = first; i < last; ++i)
            sound_test::PutWord(wanted, std::uint16_t(RampValue(i) * gain / 128), 2);
        const std::vector<char> got = DeviceBytes();
        const auto at = std::search(got.begin(), got.end(), wanted.begin(), wanted.end());
        return at == got.end() ? -1 : at - got.begin();
    }
    bool DeviceGotFrame(int i) const { return FindFrames(i, i + 1) >= 0; }
};

TEST_F(MciPlayTest, TheSoundDialogsPreviewStartsAndStops) {
    // One second of sound, so the play is still under way when the mode is asked and the stop is
    // sent.
    const MCIDEVICEID id = OpenBattle(kRate);
    ASSERT_NE(id, 0u);
    ASSERT_EQ(Send("play battle from 0 notify", window_), 0u);
    EXPECT_EQ(Ask("status battle mode"), "playing");
    EXPECT_EQ(Send("stop battle"), 0u);
    EXPECT_EQ(Ask("status battle mode"), "stopped");
    EXPECT_EQ(Send("close battle"), 0u);
    EXPECT_EQ(mciGetDeviceID("battle"), 0u);
    // The queue is served only now, after the close, so the notice must outlive the device it
    // names.
    EXPECT_EQ(PumpNotices(1), (std::vector<Notice>{{MCI_NOTIFY_ABORTED, id}}));
    // The dialog stops again when that notice comes: nothing is left to stop.
    EXPECT_EQ(Send("stop battle"), MCIERR_INVALID_DEVICE_NAME);
    EXPECT_EQ(Send("close battle"), MCIERR_INVALID_DEVICE_NAME);
}

TEST_F(MciPlayTest, APlayThatRunsOutNotifiesSuccessOnce) {
    // 1600 frames at 8000 a second last 200 ms, which is the position expected below in
    // milliseconds.
    const MCIDEVICEID id = OpenBattle(kRate / 5);
    ASSERT_EQ(Send("play battle from 0 notify", window_), 0u);
    EXPECT_EQ(PumpNotices(1), (std::vector<Notice>{{MCI_NOTIFY_SUCCESSFUL, id}}));
    EXPECT_EQ(Ask("status battle mode"), "stopped");
    EXPECT_EQ(Ask("status battle position"), "200");
    ASSERT_EQ(Send("close battle"), 0u);
    EXPECT_GE(FindFrames(0, kRate / 5), 0);
}

TEST_F(MciPlayTest, NotificationsGiveWayToTheCommandsAfterThem) {
    const struct {
        const char* name;
        // Each is sent with the window as callback, so what differs between rows is the word
        // notify and not the target.
        std::vector<const char*> commands;  // after "play battle from 0 notify"
        std::vector<WPARAM> notices;
    } rows[] = {
        {"a play that runs out", {}, {MCI_NOTIFY_SUCCESSFUL}},
        {"stop", {"stop battle"}, {MCI_NOTIFY_ABORTED}},
        {"stop with notify", {"stop battle notify"}, {MCI_NOTIFY_ABORTED, MCI_NOTIFY_SUCCESSFUL}},
        {"close", {"close battle"}, {MCI_NOTIFY_ABORTED}},
        {"close all", {"close all"}, {MCI_NOTIFY_ABORTED}},
        {"a new play with notify",
         {"play battle from 0 notify"},
         {MCI_NOTIFY_ABORTED, MCI_NOTIFY_SUCCESSFUL}},
        {"a new play without", {"play battle from 0"}, {MCI_NOTIFY_ABORTED}},
        // The play runs on; only its notice gives way.
        {"status with notify",
         {"status battle mode notify"},
         {MCI_NOTIFY_SUPERSEDED, MCI_NOTIFY_SUCCESSFUL}},
        {"status without", {"status battle mode"}, {MCI_NOTIFY_SUCCESSFUL}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The list is shared by all rows, so what the row before recorded has to go first.
        Notices().clear();
        OpenBattle(kRate / 5);
        ASSERT_EQ(Send("play battle from 0 notify", window_), 0u);
        for (const char* command : row.commands)
            ASSERT_EQ(Send(command, window_), 0u) << command;
        std::vector<WPARAM> statuses;
        // Asking for the expected number makes the pump wait for a late notice, such as the
        // success of a second play 200 ms on. It then lingers briefly, so a surplus notice breaks
        // the comparison too.
        for (const Notice& notice : PumpNotices(row.notices.size()))
            statuses.push_back(notice.first);
        EXPECT_EQ(statuses, row.notices);
        // Frees the alias, which the next row opens again.
        Send("close all");
    }
}

TEST_F(MciPlayTest, ThePlayWithoutNotifyTellsNobody) {
    OpenBattle(kRate / 10);
    ASSERT_EQ(Send("play battle", window_), 0u);
    // The play lasts 100 ms and the pump 400 ms, so the end of the sound falls well inside the
    // wait. The window was passed as callback, so a stray notice would have somewhere to arrive.
    EXPECT_TRUE(PumpNotices(1, 400).empty());
    EXPECT_EQ(Ask("status battle mode"), "stopped");
}

// The disk driver's file shows what the device was fed: the frames asked
// for, whole, at the loudness set.
TEST_F(MciPlayTest, TheDeviceGetsTheFramesAskedForAtTheVolume) {
    OpenBattle(kRate);
    ASSERT_EQ(Send("set battle time format samples"), 0u);
    // With wait the call returns when the play is over, so no pumping is needed before the
    // position is read. The end is not included: frame 2999 is the last one heard.
    ASSERT_EQ(Send("play battle from 1000 to 3000 wait"), 0u);
    EXPECT_EQ(Ask("status battle mode"), "stopped");
    EXPECT_EQ(Ask("status battle position"), "3000");
    ASSERT_EQ(waveOutSetVolume(0, 0x80008000), MMSYSERR_NOERROR);
    ASSERT_EQ(Send("play battle from 5000 to 6000 wait"), 0u);
    ASSERT_EQ(Send("close battle"), 0u);

    EXPECT_GE(FindFrames(1000, 3000), 0);
    // The frames just outside the range must be missing. The half-loud play cannot be mistaken for
    // them: its values run from 2500 to 3000, while frames 999 and 3000 have the values 1000 and
    // 3001.
    EXPECT_FALSE(DeviceGotFrame(999));
    EXPECT_FALSE(DeviceGotFrame(3000));
    EXPECT_GE(FindFrames(5000, 6000, 64), 0) << "half the loudness";
    // At full loudness this frame would be 5501, above everything either play should produce.
    EXPECT_FALSE(DeviceGotFrame(5500));
    DWORD volume = 0;
    EXPECT_EQ(waveOutGetVolume(0, &volume), MMSYSERR_NOERROR);
    // Not the 0x8000 that was set: 64/128 of 0xFFFF is 0x7FFF in whole numbers, for each of the
    // two channels.
    EXPECT_EQ(volume, 0x7FFF7FFFu);
    EXPECT_EQ(waveOutGetVolume(0, nullptr), MMSYSERR_INVALPARAM);
}

TEST_F(MciPlayTest, APlayGoesOnFromWhereTheStopLeftIt) {
    OpenBattle(kRate);
    ASSERT_EQ(Send("set battle time format samples"), 0u);
    ASSERT_EQ(Send("play battle from 4000"), 0u);
    // About 800 frames' worth of time, out of the 4000 left. The bounds below are wide because the
    // exact stopping point depends on timing.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(Send("stop battle"), 0u);
    const std::string stopped_at = Ask("status battle position");
    EXPECT_GT(std::stoi(stopped_at), 4000);
    EXPECT_LT(std::stoi(stopped_at), 8000);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Ask("status battle position"), stopped_at) << "a stopped device stands still";
    // Without from, the play starts at the kept position and runs to the end of the wave, frame
    // 8000.
    ASSERT_EQ(Send("play battle wait"), 0u);
    EXPECT_EQ(Ask("status battle position"), "8000");
    // At the end, a play without from has nothing left and ends at once.
    ASSERT_EQ(Send("play battle notify", window_), 0u);
    EXPECT_EQ(PumpNotices(1).size(), 1u);
    ASSERT_EQ(Send("close battle"), 0u);
    // Nothing lost or played twice at the stop; silence may stand between.
    const int stop = std::stoi(stopped_at);
    // The two halves are searched for separately, since silence between them would break a single
    // run.
    EXPECT_GE(FindFrames(4000, stop), 0);
    EXPECT_GE(FindFrames(stop, 8000), 0);
    const std::vector<char> got = DeviceBytes();
    // Counts the 16-bit samples that are not silence. Ramp values are never 0, so frames 4000 to
    // 7999 give exactly 4000; a repeated frame would raise the count and a lost one lower it.
    std::size_t sounding = 0;
    for (std::size_t i = 0; i + 1 < got.size(); i += 2)
        sounding += got[i] != 0 || got[i + 1] != 0;
    EXPECT_EQ(sounding, 4000u);
}

TEST_F(MciPlayTest, StatusInEachTimeFormat) {
    // 22050 * 3 / 2 = 33075 stereo frames of 4 bytes each: 1500 ms, 33075 samples or 132300 bytes,
    // the three lengths expected below.
    sound_test::WriteFile(
        Path("s.wav"), sound_test::Wave(1, 2, 22050, 16, sound_test::Square16(22050 * 3 / 2, 2)));
    ASSERT_EQ(Send("open " + Path("s.wav") + " type waveaudio alias s"), 0u);
    const struct {
        const char* command;
        const char* reply;
    } rows[] = {
        {"status s time format", "milliseconds"},
        {"status s length", "1500"},
        {"status s ready", "true"},
        {"status s number of tracks", "1"},
        {"status s channels", "2"},
        {"status s samplespersec", "22050"},
        {"status s bitspersample", "16"},
        {"set s time format samples", ""},
        {"status s length", "33075"},
        {"status s time format", "samples"},
        {"set s time format bytes", ""},
        {"status s length", "132300"},
        {"set s time format ms", ""},
        {"status s length", "1500"},
        {"status s position", "0"},
        {"status s start position", "0"},
    };
    // The order of the rows matters, as each set changes the unit of the lengths after it. An
    // empty reply to set has to be written by the call, because Ask starts with "unset" in the
    // buffer.
    for (const auto& row : rows)
        EXPECT_EQ(Ask(row.command), row.reply) << row.command;
}

TEST_F(MciPlayTest, ClosingWhilePlayingAbortsAndFreesTheDevice) {
    sound_test::WriteFile(Path("a.wav"), RampWave(kRate));
    ASSERT_EQ(Send("open waveaudio!" + Path("a.wav") + " alias one"), 0u);
    ASSERT_EQ(Send("open waveaudio!" + Path("a.wav") + " alias two"), 0u);
    const MCIDEVICEID one = mciGetDeviceID("one");
    const MCIDEVICEID two = mciGetDeviceID("two");
    EXPECT_NE(one, two);
    ASSERT_EQ(Send("play one notify", window_), 0u);
    ASSERT_EQ(Send("play two notify", window_), 0u);
    // Lets both one-second plays get going, so that each close meets a sounding device.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(Send("close one"), 0u);
    EXPECT_EQ(Ask("status two mode"), "playing");
    EXPECT_EQ(Send("close all"), 0u);
    // The notices come in the order of closing, each with its own device's id.
    EXPECT_EQ(PumpNotices(2),
              (std::vector<Notice>{{MCI_NOTIFY_ABORTED, one}, {MCI_NOTIFY_ABORTED, two}}));
    char reply[8];
    // An open without an alias answers with the new device's id as text.
    ASSERT_EQ(mciSendString(("open waveaudio!" + Path("a.wav")).c_str(), reply, sizeof reply, 0),
              0u);
    EXPECT_STREQ(reply, "1") << "the ids of closed devices are given again";
}

}  // namespace
}  // namespace mci_test
