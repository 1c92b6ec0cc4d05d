// The sound dialog as the user meets it: the real file dialog with template
// 160 and its hook on offscreen Qt, real wave files in a scratch directory,
// and the preview played through SDL's disk driver, whose output file shows
// what the device was fed.

#include "config/sound_dialog.h"

#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_availability.h"
#include "resources/dialog_ids.h"
#include "settings/settings.h"
#include "tests/config/config_dialog_fixture.h"
#include "tests/platform/sound_wave_files.h"
#include "win16/commdlg/commdlg.h"
#include "win16/kernel/directories.h"
#include "win16/kernel/text.h"
#include "win16/mmsystem/mmsystem.h"
#include "win16/user/user.h"

namespace config_test {
namespace {

namespace fs = std::filesystem;
using namespace resources;

constexpr int kRate = 8000;
constexpr int kPeak = 16000;

// Mono 16-bit at kRate, a square wave of +-kPeak lasting ms.
std::vector<char> SquareWave(int ms) {
    std::vector<char> data;
    for (int i = 0; i < kRate * ms / 1000; ++i)
        sound_test::PutWord(data, std::uint16_t(i % 16 < 8 ? kPeak : -kPeak), 2);
    return sound_test::Wave(1, 1, kRate, 16, data);
}

struct Step {
    int wait_ms;  // before the step runs
    std::function<void(HWND)> act;
};

class SoundDialogTest : public ConfigDialogTest {
protected:
    SoundDialogTest() {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", DeviceFile().c_str(), 1);
        saved_directory_ = fs::current_path();
        fs::create_directories(sounds_ / "more");
        fs::create_directories(sounds_ / "quiet");
        sound_test::WriteFile((sounds_ / "bell.wav").string(), SquareWave(1500));
        sound_test::WriteFile((sounds_ / "chime.wav").string(), SquareWave(200));
        sound_test::WriteFile((sounds_ / "more" / "BELL.Wav").string(), SquareWave(200));
        std::ofstream(sounds_ / "quiet" / "notes.txt") << "no sound here";
        SoundFile[0] = 0;
        RememberedSoundName[0] = 0;
        Volume = 3;
        PreviewActive = 0;
    }
    ~SoundDialogTest() override {
        mciSendString("close all", nullptr, 0, 0);
        waveOutSetVolume(0, 0xFFFFFFFF);
        fs::current_path(saved_directory_);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    std::string DeviceFile() const { return home_.Root() + "/device.raw"; }
    std::string Sounds() const { return sounds_.string(); }
    void SetSoundFile(const std::string& path) { lstrcpyn(SoundFile, path.c_str(), 256); }

    // Runs ChooseSoundFile with steps taken one after another inside its
    // modal loop, each given the dialog; its result.
    int Choose(std::vector<Step> steps) {
        auto shared = std::make_shared<std::vector<Step>>(std::move(steps));
        auto next = std::make_shared<std::function<void(std::size_t)>>();
        // Each step holds the chain weakly and its timer strongly, so the
        // chain goes once the last step has run.
        *next = [shared, self = std::weak_ptr(next)](std::size_t i) {
            (*shared)[i].act(GetActiveWindow());
            if (i + 1 < shared->size())
                if (auto step = self.lock())
                    QTimer::singleShot((*shared)[i + 1].wait_ms, [step, i] { (*step)(i + 1); });
        };
        QTimer::singleShot(shared->front().wait_ms, [next] { (*next)(0); });
        return ChooseSoundFile(0);
    }

    static QListWidget* List(HWND dialog, int id) {
        return qobject_cast<QListWidget*>(Widget(dialog, id));
    }
    static std::string SelectedFile(HWND dialog) {
        const auto items = List(dialog, IDC_FILES)->selectedItems();
        return items.isEmpty() ? "" : items.front()->text().toStdString();
    }
    static void ClickRow(HWND dialog, int id, const std::string& text, bool twice = false) {
        QListWidget* list = List(dialog, id);
        const auto found = list->findItems(QString::fromStdString(text), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text;
        const QPoint at = list->visualItemRect(found.front()).center();
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        else
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    static void Press(HWND dialog, int id) {
        QWidget* widget = Widget(dialog, id);
        ASSERT_NE(widget, nullptr) << id;
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }
    // A key to the volume slider, which has the focus for it.
    static void SliderKey(HWND dialog, Qt::Key key) {
        SetFocus(GetDlgItem(dialog, IDC_VOLUME_SLIDER));
        QTest::keyClick(Face(dialog), key);
    }
    static QString ButtonText(HWND dialog, int id) {
        auto* button = qobject_cast<QAbstractButton*>(Widget(dialog, id));
        return button != nullptr ? button->text() : QString("(no button)");
    }
    // The control's own widget where it has one; the slider is a window of
    // the companion's class.
    static bool Enabled(HWND dialog, int id) {
        QWidget* widget = Widget(dialog, id);
        return widget != nullptr ? widget->isEnabled() : IsWindowEnabled(GetDlgItem(dialog, id));
    }
    static bool Playing() { return mciGetDeviceID("battle") != 0; }
    static DWORD WaveVolume() {
        DWORD volume = 0;
        waveOutGetVolume(0, &volume);
        return volume;
    }
    // The preview button and slider as a check reads them: "play", "stop"
    // or "disabled", then the slider's state.
    static std::string PreviewState(HWND dialog) {
        const QString text = ButtonText(dialog, IDC_PREVIEW);
        std::string state = !Enabled(dialog, IDC_PREVIEW) ? "disabled"
                            : text == "再生(&T)"          ? "play"
                            : text == "停止(&T)"          ? "stop"
                                                          : "text " + text.toStdString();
        return state + (Enabled(dialog, IDC_VOLUME_SLIDER) ? ", slider" : ", no slider");
    }
    // The loudest sample the device was fed since the last device opened.
    int DevicePeak() const {
        std::ifstream in(DeviceFile(), std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
        int peak = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto sample =
                std::int16_t(std::uint8_t(bytes[i]) | (std::uint8_t(bytes[i + 1]) << 8));
            peak = std::max(peak, std::abs(int(sample)));
        }
        return peak;
    }

    platform::ScopedAudioAvailability audio_{true, std::nullopt};
    fs::path sounds_ = fs::path(home_.Root()) / "sounds";
    fs::path saved_directory_;
};

// The stored name finds its file whatever the case of its letters, in its
// own directory and in any other the user goes to; a directory without it
// leaves nothing selected and the preview button disabled.
TEST_F(SoundDialogTest, StartsInTheSoundFilesDirectoryWithItsFileSelected) {
    SetSoundFile(Sounds() + "/BELL.WAV");
    std::vector<std::string> seen;
    const auto look = [&](HWND dialog) {
        seen.push_back(Text(dialog, IDC_DIRECTORY_TEXT) + " [" + SelectedFile(dialog) + "] " +
                       PreviewState(dialog));
    };
    Choose({
        {150,
         [&](HWND dialog) {
             look(dialog);
             seen.push_back(Text(dialog, IDC_VOLUME_LABEL));
             ClickRow(dialog, IDC_DIRECTORIES, "more", true);
         }},
        {150,
         [&](HWND dialog) {
             look(dialog);
             ClickRow(dialog, IDC_DIRECTORIES, "..", true);
         }},
        {150,
         [&](HWND dialog) {
             look(dialog);
             ClickRow(dialog, IDC_DIRECTORIES, "quiet", true);
         }},
        {150,
         [&](HWND dialog) {
             look(dialog);
             Press(dialog, IDC_CANCEL);
         }},
    });
    EXPECT_EQ(seen, (std::vector<std::string>{
                        Sounds() + " [bell.wav] play, slider",
                        "音量(&S):3",
                        Sounds() + "/more [BELL.Wav] play, slider",
                        Sounds() + " [bell.wav] play, slider",
                        Sounds() + "/quiet [] disabled, slider",
                    }));
}

TEST_F(SoundDialogTest, WithoutASoundFileItStartsInTheHomeDirectoryWithNothingSelected) {
    char home[256];
    GetWindowsDirectory(home, sizeof home);
    strcpy(RememberedSoundName, "bell.wav");
    std::string seen;
    Choose({{150, [&](HWND dialog) {
                 seen = Text(dialog, IDC_DIRECTORY_TEXT) + " [" + SelectedFile(dialog) + "] " +
                        PreviewState(dialog);
                 Press(dialog, IDC_CANCEL);
             }}});
    EXPECT_EQ(seen, std::string(home) + " [] disabled, slider");
}

// Play, stop by hand (the aborted play's notice comes after and changes
// nothing), play again to the end of the file: the notice of the end
// returns the button and the slider, closes the device and gives the volume
// back.
TEST_F(SoundDialogTest, ThePreviewButtonPlaysStopsAndComesBackAtTheEnd) {
    SetSoundFile(Sounds() + "/chime.wav");
    std::vector<std::string> seen;
    const auto look = [&](HWND dialog) {
        seen.push_back(PreviewState(dialog) + (Playing() ? ", playing" : ", silent"));
    };
    DWORD volume_while_playing = 0;
    Choose({
        {150,
         [&](HWND dialog) {
             ClickRow(dialog, IDC_FILES, "bell.wav");
             Press(dialog, IDC_PREVIEW);
         }},
        {60,
         [&](HWND dialog) {
             look(dialog);
             volume_while_playing = WaveVolume();
             Press(dialog, IDC_PREVIEW);
         }},
        {200, look},
        {0,
         [&](HWND dialog) {
             ClickRow(dialog, IDC_FILES, "chime.wav");
             Press(dialog, IDC_PREVIEW);
         }},
        {60, look},
        {700,
         [&](HWND dialog) {
             look(dialog);
             Press(dialog, IDC_CANCEL);
         }},
    });
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "stop, no slider, playing",
                        "play, slider, silent",
                        "stop, no slider, playing",
                        "play, slider, silent",
                    }));
    EXPECT_NE(volume_while_playing, 0xFFFFFFFFu) << "level 3 is below full";
    EXPECT_EQ(WaveVolume(), 0xFFFFFFFFu) << "given back after the preview";
    EXPECT_EQ(PreviewActive, 0);
}

// At OFF the button only stops: with the volume 0 from the start, and with
// the slider moved down to 0 by the keyboard.
TEST_F(SoundDialogTest, VolumeZeroNeverStartsAPreview) {
    for (const int start : {0, 2}) {
        SCOPED_TRACE(start);
        Volume = static_cast<std::int16_t>(start);
        SetSoundFile(Sounds() + "/bell.wav");
        std::vector<std::string> seen;
        Choose({
            {150, [&](HWND dialog) { SliderKey(dialog, Qt::Key_Home); }},
            {60,
             [&](HWND dialog) {
                 seen.push_back(Text(dialog, IDC_VOLUME_LABEL));
                 Press(dialog, IDC_PREVIEW);
             }},
            {100,
             [&](HWND dialog) {
                 seen.push_back(PreviewState(dialog) + (Playing() ? ", playing" : ", silent"));
                 Press(dialog, IDC_CANCEL);
             }},
        });
        EXPECT_EQ(seen, (std::vector<std::string>{"音量(&S):OFF", "play, slider, silent"}));
        EXPECT_EQ(Volume, start) << "ｷｬﾝｾﾙ keeps the volume";
    }
}

// Without a volume control the slider only says on or off.
TEST_F(SoundDialogTest, WithoutAVolumeControlTheSliderRunsFromZeroToOne) {
    platform::ScopedAudioAvailability no_control(true, false);
    Volume = 0;
    std::vector<std::string> labels;
    Choose({
        {150,
         [&](HWND dialog) {
             labels.push_back(Text(dialog, IDC_VOLUME_LABEL));
             SliderKey(dialog, Qt::Key_End);
         }},
        {60,
         [&](HWND dialog) {
             labels.push_back(Text(dialog, IDC_VOLUME_LABEL));
             Press(dialog, IDC_CANCEL);
         }},
    });
    EXPECT_EQ(labels, (std::vector<std::string>{"音量(&S):OFF", "音量(&S):1"}));
}

// The preview plays at the dialog's volume: the device gets the samples at
// the level's share of their loudness, and full loudness again afterwards.
TEST_F(SoundDialogTest, ThePreviewPlaysAtTheVolumeShown) {
    std::vector<int> peaks;
    for (const int level : {5, 1}) {
        Volume = static_cast<std::int16_t>(level);
        SetSoundFile(Sounds() + "/bell.wav");
        Choose({
            {150, [](HWND dialog) { Press(dialog, IDC_PREVIEW); }},
            {300, [](HWND dialog) { Press(dialog, IDC_PREVIEW); }},
            {60, [](HWND dialog) { Press(dialog, IDC_CANCEL); }},
        });
        peaks.push_back(DevicePeak());
        EXPECT_EQ(WaveVolume(), 0xFFFFFFFFu);
    }
    EXPECT_EQ(peaks[0], kPeak) << "level 5 plays the file as recorded";
    EXPECT_GT(peaks[1], kPeak / 20);
    EXPECT_LT(peaks[1], kPeak / 6) << "level 1 is a tenth of full";
}

// OK stores the selected file at once, with the volume in memory only; OK
// without a selection keeps the dialog open. ｷｬﾝｾﾙ, by its button, by Esc
// or by closing the window, stores nothing and stops a running preview.
TEST_F(SoundDialogTest, OkStoresTheFileAndEveryCancelStoresNothing) {
    WriteIni("[ミルテア]\r\nサウンドファイル=/old/a.wav\r\n音量=3\r\n");
    SetSoundFile(Sounds() + "/missing.wav");
    bool open_after_ok = false;
    const int confirmed = Choose({
        {150,
         [&](HWND dialog) {
             Press(dialog, IDC_OK);  // nothing selected
         }},
        {100,
         [&](HWND dialog) {
             open_after_ok = IsWindow(dialog) && GetActiveWindow() == dialog;
             SliderKey(dialog, Qt::Key_End);
             ClickRow(dialog, IDC_FILES, "chime.wav", true);
         }},
    });
    EXPECT_TRUE(open_after_ok);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(std::string(SoundFile), Sounds() + "/chime.wav");
    EXPECT_EQ(Volume, MaxVolume);
    EXPECT_EQ(std::string(RememberedSoundName), "chime.wav");
    const std::string stored = ReadIni();
    EXPECT_NE(stored.find("サウンドファイル=" + Sounds() + "/chime.wav\r\n"), std::string::npos)
        << stored;
    EXPECT_NE(stored.find("音量=3\r\n"), std::string::npos) << "the volume waits for the "
                                                               "configuration dialog's OK";

    const struct {
        const char* name;
        std::function<void(HWND)> cancel;
    } cancels[] = {
        {"button", [](HWND dialog) { Press(dialog, IDC_CANCEL); }},
        {"Esc", [](HWND dialog) { QTest::keyClick(Face(dialog), Qt::Key_Escape); }},
        {"close", [](HWND dialog) { Face(dialog)->close(); }},
    };
    for (const auto& row : cancels) {
        SCOPED_TRACE(row.name);
        bool played = false;
        const int result = Choose({
            {150,
             [&](HWND dialog) {
                 SliderKey(dialog, Qt::Key_Home);
                 SliderKey(dialog, Qt::Key_Right);
                 ClickRow(dialog, IDC_FILES, "bell.wav");
                 Press(dialog, IDC_PREVIEW);
             }},
            {60,
             [&](HWND dialog) {
                 played = Playing();
                 row.cancel(dialog);
             }},
        });
        EXPECT_TRUE(played);
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(Playing()) << "the preview stops with the dialog";
        EXPECT_EQ(PreviewActive, 0);
        EXPECT_EQ(WaveVolume(), 0xFFFFFFFFu);
        EXPECT_EQ(std::string(SoundFile), Sounds() + "/chime.wav");
        EXPECT_EQ(Volume, MaxVolume);
        EXPECT_EQ(ReadIni(), stored);
    }
}

// A listed file that turns out to be no wave, that became a FIFO or that
// went away since the list was filled: the preview does not start, the
// volume is given back, no message comes, and the dialog goes on.
TEST_F(SoundDialogTest, AFileThatCannotPlayLeavesThePreviewIdle) {
    sound_test::WriteFile((sounds_ / "text.wav").string(), {'h', 'e', 'l', 'l', 'o'});
    sound_test::WriteFile((sounds_ / "pipe.wav").string(), SquareWave(100));
    sound_test::WriteFile((sounds_ / "gone.wav").string(), SquareWave(100));
    SetSoundFile(Sounds() + "/bell.wav");
    std::vector<std::string> seen;
    const int result = Choose({
        {150,
         [&](HWND) {
             fs::remove(sounds_ / "pipe.wav");
             ASSERT_EQ(mkfifo((sounds_ / "pipe.wav").c_str(), 0600), 0);
             fs::remove(sounds_ / "gone.wav");
         }},
        {0, [](HWND dialog) { ClickRow(dialog, IDC_FILES, "text.wav"); }},
        {0, [](HWND dialog) { Press(dialog, IDC_PREVIEW); }},
        {60, [&](HWND dialog) { seen.push_back(PreviewState(dialog)); }},
        {0, [](HWND dialog) { ClickRow(dialog, IDC_FILES, "pipe.wav"); }},
        {0, [](HWND dialog) { Press(dialog, IDC_PREVIEW); }},
        {60, [&](HWND dialog) { seen.push_back(PreviewState(dialog)); }},
        {0, [](HWND dialog) { ClickRow(dialog, IDC_FILES, "gone.wav"); }},
        {0, [](HWND dialog) { Press(dialog, IDC_PREVIEW); }},
        {60,
         [&](HWND dialog) {
             seen.push_back(PreviewState(dialog));
             seen.push_back(GetActiveWindow() == dialog ? "no message" : "a message");
             ClickRow(dialog, IDC_FILES, "bell.wav");
             Press(dialog, IDC_PREVIEW);
         }},
        {60,
         [&](HWND dialog) {
             seen.push_back(PreviewState(dialog));
             Press(dialog, IDC_OK);
         }},
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"play, slider", "play, slider", "play, slider",
                                              "no message", "stop, no slider"}));
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(Playing());
    EXPECT_EQ(WaveVolume(), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace config_test
