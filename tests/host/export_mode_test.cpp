/*
 * Runs the whole export, to numbered PNG files or to a YUV4MPEG2 stream on stdout, and compares
 * the result with a show ticked by hand, with runs on other thread counts and with the other
 * output form. The fixture writes two pictures and a show list under its home directory, where the
 * run finds them. A run leaves global window state behind and stores a resume position in
 * mirtea.ini, so a test that exports twice reads that file first and passes it to StartAgain
 * before the next run.
 */
#include "host/export_mode.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/offline_show.h"
#include "engine/read_next_entry.h"
#include "engine/show_position.h"
#include "host/export_y4m.h"
#include "host/saver_window_class.h"
#include "settings/program.h"
#include "settings/settings.h"
#include "tests/support/engine_fixture.h"
#include "win16/user/user.h"

namespace {

// The centred rectangle in the first test and the stream's header text are worked out for 80x60,
// so they must change with these.
constexpr int kWidth = 80;
constexpr int kHeight = 60;

class ExportModeTest : public test::EngineTest {
protected:
    // The red picture fits the 80x60 screen at its own size, which the first test relies on; the
    // blue one, 200 wide, does not.
    ExportModeTest() {
        win16::user::ResetMessageQueue();
        red_ = WritePicture("red.png", 40, 30, 0xC01010);
        blue_ = WritePicture("blue.png", 200, 50, 0x1010C0);
        WriteShowList({red_ + ",ブロック", blue_ + ",市松"});
        frames_ = home_.Root() + "/frames";
    }
    ~ExportModeTest() override { EndRun(); }

    // Clears what a run leaves in the globals: event source, window class, saver window and queued
    // messages. It serves both between two runs of one test and at the end of each test.
    void EndRun() {
        win16::user::SetEventSource(nullptr);
        UnregisterClass(SaverClassName, ProgramInstance);
        SaverWindow = 0;
        win16::user::ResetMessageQueue();
    }

    // Another run as the program's next start would make it from settings.
    void StartAgain(const std::string& settings) {
        EndRun();
        home_.Write("mirtea.ini", settings);
    }

    // Reads from 000000.png up to the first file that does not load, so a gap cuts the list short;
    // callers check the size to notice that. The common pixel format keeps comparisons independent
    // of how the PNG stores its samples.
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

    // The run's stdout goes to a file (or a pipe's end) for the call.
    static int RunWithStdout(int fd, host::ExportOptions options) {
        // Text already buffered belongs to the old stdout and would otherwise come out in the
        // run's stream.
        std::fflush(stdout);
        const int saved = dup(STDOUT_FILENO);
        dup2(fd, STDOUT_FILENO);
        const int code = host::RunExport(options);
        // The run's last buffered bytes must leave while the descriptor still points at fd.
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
        return code;
    }

    // A QImage built on foreign bytes only borrows them; the copy keeps the picture when the next
    // tick draws on the surface.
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
    // Twenty ticks a second and the staging frame: 3 * 20 + 1 = 61.
    ASSERT_EQ(frames.size(), 61u);
    EXPECT_EQ(frames[0].size(), QSize(kWidth, kHeight));

    // The staging tick leaves the screen all background; later the first
    // picture stands whole in the middle of it.
    QImage background(kWidth, kHeight, QImage::Format_RGB32);
    background.fill(Qt::black);
    EXPECT_EQ(frames[0], background);
    QImage fitted = background.copy();
    // 40x30 centred on 80x60 leaves (80 - 40) / 2 = 20 columns and (60 - 30) / 2 = 15 rows on each
    // side.
    for (int y = 15; y < 45; ++y) {
        for (int x = 20; x < 60; ++x)
            fitted.setPixel(x, y, 0xFFC01010);
    }
    // Which frame completes the picture is left open; -1 stays if none does, and 0 would
    // contradict the staging frame.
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
    // The export above has already stored a resume position, so the show is set by hand to index 1
    // of the two entries before its first tick.
    PictureCount = 2;
    NextIndex = 1;
    ASSERT_EQ(ReadNextEntry(), 0);
    for (std::size_t i = 0; i < exported.size(); ++i) {
        // Tick before comparing: the first tick is the staging one and gives frame 0.
        ASSERT_EQ(show.Tick(), 0);
        ASSERT_EQ(ImageOf(show.Screen()), exported[i]) << "frame " << i;
    }
}

static std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each frame's file, and which earlier frame it is a link to (-1 for none).
struct WrittenFrame {
    std::string bytes;
    int linked_to = -1;
};

// Finds hard links by inode number and names the earliest frame that shares the file: if frames 5,
// 6 and 7 are one file, linked_to is -1, 5 and 5. Inode numbers can be compared because a run's
// frames lie in one directory.
static std::vector<WrittenFrame> ReadWritten(const std::string& directory, int count) {
    std::vector<WrittenFrame> frames;
    std::vector<ino_t> inodes;
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "/%06d.png", i);
        struct stat status {};
        EXPECT_EQ(stat((directory + name).c_str(), &status), 0) << name;
        WrittenFrame frame{FileBytes(directory + name)};
        for (int j = 0; j < i && frame.linked_to < 0; ++j) {
            if (inodes[std::size_t(j)] == status.st_ino)
                frame.linked_to = j;
        }
        inodes.push_back(status.st_ino);
        frames.push_back(frame);
    }
    return frames;
}

// The frames are encoded on many threads and must not depend on them: the
// same settings file gives the same files, the same links, in the same order.
TEST_F(ExportModeTest, TheSameSettingsGiveTheSameFilesOnAnyNumberOfThreads) {
    // Read before any run, since each run stores its position in this file and the next would
    // start from there.
    const std::string settings = home_.Read("mirtea.ini");
    const int count = host::ExportFrameCount(4);
    std::vector<std::vector<WrittenFrame>> runs;
    // The single-threaded run comes first and is the one the others are compared with.
    for (const int threads : {1, 4, 16}) {
        StartAgain(settings);
        const std::string directory = frames_ + std::to_string(threads);
        ASSERT_EQ(host::RunExport({directory, kWidth, kHeight, 4, threads}), 0);
        EXPECT_FALSE(std::filesystem::exists(directory + "/" + std::to_string(count) + ".png"));
        runs.push_back(ReadWritten(directory, count));
    }
    int links = 0;
    for (int i = 0; i < count; ++i) {
        for (std::size_t run = 1; run < runs.size(); ++run) {
            ASSERT_EQ(runs[run][std::size_t(i)].bytes, runs[0][std::size_t(i)].bytes) << i;
            ASSERT_EQ(runs[run][std::size_t(i)].linked_to, runs[0][std::size_t(i)].linked_to) << i;
        }
        // The runs are known to be equal here, so counting the links of the first is enough.
        links += runs[0][std::size_t(i)].linked_to >= 0;
    }
    // The holds are links, the effects' frames files of their own.
    EXPECT_GT(links, count / 4);
    // For the 81 frames of 4 seconds the bounds mean more than 20 links and fewer than 71.
    EXPECT_LT(links, count - 10);
}

// The stream holds the frames the PNG export writes, in YUV, and nothing else.
TEST_F(ExportModeTest, TheStreamHoldsTheFramesOfTheExport) {
    const std::string settings = home_.Read("mirtea.ini");
    ASSERT_EQ(host::RunExport({frames_, kWidth, kHeight, 3, 3}), 0);
    const std::vector<QImage> images = ReadFrames();
    ASSERT_EQ(images.size(), 61u);

    StartAgain(settings);
    const std::string stream_path = home_.Root() + "/show.y4m";
    std::FILE* stream_file = std::fopen(stream_path.c_str(), "wb");
    ASSERT_NE(stream_file, nullptr);
    // The run writes through a duplicate of the descriptor, past stream_file's own buffer, so
    // closing the file afterwards adds nothing to it.
    ASSERT_EQ(RunWithStdout(fileno(stream_file), {host::kExportStream, kWidth, kHeight, 3, 3}), 0);
    std::fclose(stream_file);
    const std::string stream = FileBytes(stream_path);

    const std::string header = "YUV4MPEG2 W80 H60 F20:1 Ip A1:1 C420jpeg\n";
    ASSERT_EQ(stream.compare(0, header.size(), header), 0);
    const std::size_t frame_bytes = host::Y4mFrameBytes(kWidth, kHeight);
    // A frame is 6 bytes of "FRAME\n", 80 * 60 of luma and two chroma planes of 40 * 30: 7206 in
    // all. The exact total shows that no other text got into stdout.
    ASSERT_EQ(stream.size(), header.size() + images.size() * frame_bytes);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const QImage& image = images[i];
        std::vector<std::uint8_t> expected;
        // The PNG's pixels go through the same encoder, so this compares the content and order of
        // the frames, not the colour conversion.
        host::EncodeY4mFrame({image.constBits(), std::size_t(image.sizeInBytes())}, kWidth, kHeight,
                             std::size_t(image.bytesPerLine()), expected);
        ASSERT_EQ(stream.compare(header.size() + i * frame_bytes, frame_bytes,
                                 std::string(expected.begin(), expected.end())),
                  0)
            << "frame " << i;
    }
}

TEST_F(ExportModeTest, AStreamNobodyReadsFailsTheRun) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // With no read end left, a write fails with EPIPE and raises SIGPIPE, which by default ends
    // the process. The run has to outlive that and return 1.
    close(ends[0]);
    EXPECT_EQ(RunWithStdout(ends[1], {host::kExportStream, kWidth, kHeight, 2, 2}), 1);
    close(ends[1]);
}

TEST_F(ExportModeTest, ZeroSecondsWritesTheStagingFrameOnly) {
    ASSERT_EQ(host::RunExport({frames_, kWidth, kHeight, 0}), 0);
    EXPECT_EQ(ReadFrames().size(), 1u);
}

TEST_F(ExportModeTest, ADirectoryThatCannotBeMadeFails) {
    // A plain file stands in the way, first as the parent of the wanted directory, then as the
    // directory itself.
    const std::string blocked = home_.Root() + "/file";
    std::FILE* file = std::fopen(blocked.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(host::RunExport({blocked + "/frames", kWidth, kHeight, 1}), 1);
    EXPECT_EQ(host::RunExport({blocked, kWidth, kHeight, 1}), 1);
}

}  // namespace
