#include "host/export_mode.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/offline_show.h"
#include "engine/read_next_entry.h"
#include "engine/show_position.h"
#include "host/saver_window_class.h"
#include "settings/program.h"
#include "settings/settings.h"
#include "tests/support/engine_fixture.h"
#include "win16/user/user.h"

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 60;

class ExportModeTest : public test::EngineTest {
protected:
    ExportModeTest() {
        win16::user::ResetMessageQueue();
        red_ = WritePicture("red.png", 40, 30, 0xC01010);
        blue_ = WritePicture("blue.png", 200, 50, 0x1010C0);
        WriteShowList({red_ + ",ブロック", blue_ + ",市松"});
        frames_ = home_.Root() + "/frames";
    }
    ~ExportModeTest() override {
        win16::user::SetEventSource(nullptr);
        UnregisterClass(SaverClassName, ProgramInstance);
        SaverWindow = 0;
        win16::user::ResetMessageQueue();
    }

    std::vector<QImage> ReadFrames() const {
        std::vector<QImage> images;
        for (int i = 0;; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "/%06d.png", i);
            const QImage image(QString::fromStdString(frames_ + name), "PNG");
            if (image.isNull())
                return images;
            images.push_back(image.convertToFormat(QImage::Format_RGB32));
        }
    }

    static QImage ImageOf(const win16::gdi::Surface& screen) {
        return QImage(screen.Bytes().data(), screen.Width(), screen.Height(), screen.WidthBytes(),
                      QImage::Format_RGB32)
            .copy();
    }

    std::string red_;
    std::string blue_;
    std::string frames_;
};

TEST_F(ExportModeTest, WritesEveryTickOfTheShowAndStoresTheResumePosition) {
    ASSERT_EQ(host::RunExport({frames_, kWidth, kHeight, 3}), 0);
    const std::vector<QImage> frames = ReadFrames();
    ASSERT_EQ(int(frames.size()), host::ExportFrameCount(3));
    ASSERT_EQ(frames.size(), 61u);
    EXPECT_EQ(frames[0].size(), QSize(kWidth, kHeight));

    // The staging tick leaves the screen all background; later the first
    // picture stands whole in the middle of it.
    QImage background(kWidth, kHeight, QImage::Format_RGB32);
    background.fill(Qt::black);
    EXPECT_EQ(frames[0], background);
    QImage fitted = background.copy();
    for (int y = 15; y < 45; ++y) {
        for (int x = 20; x < 60; ++x)
            fitted.setPixel(x, y, 0xFFC01010);
    }
    int first_whole = -1;
    for (std::size_t i = 0; i < frames.size() && first_whole < 0; ++i) {
        if (frames[i] == fitted)
            first_whole = int(i);
    }
    EXPECT_GT(first_whole, 0);

    // The close came as from input: the position is stored.
    EXPECT_NE(ReadIni().find("次="), std::string::npos);
}

// The export's clock moves a millisecond with every reading inside a tick,
// and must still give the frames of a show whose clock moves only between
// ticks, 50 ms at a time.
TEST_F(ExportModeTest, GivesTheFramesOfTheShowOnAStillClock) {
    ASSERT_EQ(host::RunExport({frames_, kWidth, kHeight, 4}), 0);
    const std::vector<QImage> exported = ReadFrames();
    ASSERT_EQ(exported.size(), 81u);

    LoadSettings();
    OfflineShow show(kWidth, kHeight);
    ASSERT_TRUE(show.Ready());
    PictureCount = 2;
    NextIndex = 1;
    ASSERT_EQ(ReadNextEntry(), 0);
    for (std::size_t i = 0; i < exported.size(); ++i) {
        ASSERT_EQ(show.Tick(), 0);
        ASSERT_EQ(ImageOf(show.Screen()), exported[i]) << "frame " << i;
    }
}

TEST_F(ExportModeTest, ZeroSecondsWritesTheStagingFrameOnly) {
    ASSERT_EQ(host::RunExport({frames_, kWidth, kHeight, 0}), 0);
    EXPECT_EQ(ReadFrames().size(), 1u);
}

TEST_F(ExportModeTest, ADirectoryThatCannotBeMadeFails) {
    const std::string blocked = home_.Root() + "/file";
    std::FILE* file = std::fopen(blocked.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(host::RunExport({blocked + "/frames", kWidth, kHeight, 1}), 1);
    EXPECT_EQ(host::RunExport({blocked, kWidth, kHeight, 1}), 1);
}

}  // namespace
