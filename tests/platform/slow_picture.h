#pragma once

// A picture that takes a few hundred milliseconds to decode: noise over
// shading, progressive, so every coefficient comes in before the first row.
// Made once per test program.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QImageWriter>
#include <cstdio>
#include <random>
#include <string>

namespace test {

// Removes the file at the end of the test program.
struct ScratchFile {
    std::string path;
    ~ScratchFile() { std::remove(path.c_str()); }
};

inline const std::string& SlowJpeg() {
    static const ScratchFile file{"/tmp/mirtea-test-slow-" + std::to_string(getpid()) + ".jpg"};
    static const std::string& path = []() -> const std::string& {
        const std::string& made = file.path;
        QImage image(5200, 3600, QImage::Format_RGB32);
        std::mt19937 random(7);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int noise = int(random() % 64);
                row[x] = qRgb((x / 7 + noise) & 0xFF, (y / 5 + noise) & 0xFF,
                              (x + y + noise) / 11 & 0xFF);
            }
        }
        QImageWriter writer(QString::fromStdString(made), "jpeg");
        writer.setProgressiveScanWrite(true);
        writer.setQuality(95);
        EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        return made;
    }();
    return path;
}

}  // namespace test
