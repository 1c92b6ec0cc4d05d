#pragma once

// Pictures taken through the whole show: read from the list, decoded,
// staged and brought in with the plain cut, then compared with what the
// picture should look like on that screen.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/offline_show.h"
#include "engine/read_next_entry.h"
#include "platform/companion.h"
#include "platform/fit_size.h"
#include "settings/settings.h"
#include "tests/platform/picture_decode_fixture.h"
#include "tests/support/engine_fixture.h"

namespace test {

class ShownPictureTest : public EngineTest {
protected:
    std::string Write(const std::string& name, const Bytes& bytes) const {
        const std::string path = home_.Root() + "/" + name;
        WriteBytes(path, bytes);
        return path;
    }
    std::string Save(const std::string& name, const QImage& image, const char* format,
                     int quality = -1) const {
        const std::string path = home_.Root() + "/" + name;
        EXPECT_TRUE(image.save(QString::fromStdString(path), format, quality)) << name;
        return path;
    }

    // Runs a Debian tool with args; true when it exits 0.
    static bool Run(const std::vector<std::string>& args) {
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            execvp(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

    // What a width x height screen shows once the picture at path has come
    // in; a null image when the show skipped it.
    QImage Shown(const std::string& path, int width, int height, bool black = true) {
        OfflineShow show(width, height);
        EXPECT_TRUE(show.Ready());
        BlackBackground = black ? 1 : 0;
        // As the show's start does, before its first read.
        PxScreenPrepare(show.Window(), BlackBackground);
        WriteShowList({path + ",ストレート"});
        if (ReadNextEntry() != 0)
            return {};
        EXPECT_EQ(show.Tick(), 0);  // staging
        EXPECT_EQ(show.Tick(), 0);  // the cut
        const auto& screen = show.Screen();
        return QImage(screen.Bytes().data(), screen.Width(), screen.Height(), screen.WidthBytes(),
                      QImage::Format_RGB32)
            .copy();
    }

    // picture as the screen should show it: shrunk smoothly to fit, centred,
    // over the background.
    static QImage Expected(const QImage& picture, int width, int height, bool black = true) {
        long long w = picture.width();
        long long h = picture.height();
        platform::FitWithin(w, h, width, height);
        QImage frame(width, height, QImage::Format_RGB32);
        frame.fill(black ? Qt::black : Qt::white);
        QPainter painter(&frame);
        painter.drawImage(
            int((width - w) / 2), int((height - h) / 2),
            picture.convertToFormat(QImage::Format_ARGB32)
                .scaled(int(w), int(h), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        painter.end();
        return frame;
    }

    // The mean difference of two frames, per channel, 0 to 255.
    static double MeanDifference(const QImage& a, const QImage& b) {
        if (a.size() != b.size())
            return 255;
        double sum = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                       std::abs(qBlue(p) - qBlue(q));
            }
        }
        return sum / (3.0 * a.width() * a.height());
    }
};

// Four coloured quarters with a soft gradient over them, so that a turn, a
// mirror or lost detail shows.
inline QImage Scene(int w, int h, int alpha = 255) {
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int shade = (x + y) * 64 / (w + h);
            const bool right = x >= w / 2;
            const bool low = y >= h / 2;
            image.setPixel(x, y,
                           qRgba(right ? 40 + shade : 220 - shade, low ? 200 - shade : 30 + shade,
                                 right == low ? 210 : 50 + shade, alpha));
        }
    }
    return image;
}

}  // namespace test
