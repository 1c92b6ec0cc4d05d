// Real picture files from a Debian package of image test data: the good ones
// must decode, the broken ones and the files that are no pictures must give
// 0 or a sane picture, never a crash. scripts/setup installs the package.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/picture_decode_fixture.h"
#include "win16/user/system_metrics.h"

namespace {

namespace fs = std::filesystem;
using test::DecodeBoth;
using test::Decoded;

// The root lies one level above kPictures because the walk also takes in testdata directories that
// belong to other parts of the package.
const fs::path kPackageRoot = "/usr/share/gocode/src/golang.org/x/image";
// Built from kPackageRoot, so it has to stay below it: globals of one source file are initialised
// in the order of their definitions.
const fs::path kPictures = kPackageRoot / "testdata";

// Walks the tree with the error_code overloads, so a missing root gives an empty list instead of
// an exception. Directory order is unspecified, so the list is sorted to make runs and their
// failure output repeatable.
std::vector<fs::path> TestDataFiles() {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(kPackageRoot, error), end; !error && it != end;
         it.increment(error)) {
        // The slashes on both sides match a whole directory name at any depth, not a file or
        // directory that merely contains the word.
        if (it->is_regular_file() && it->path().string().find("/testdata/") != std::string::npos)
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Counts only files directly in kPictures, by exact lower-case extension. A picture in a
// subdirectory is still decoded by the first test, but nothing demands that it succeeds.
bool KnownGood(const fs::path& path) {
    const std::string ext = path.extension().string();
    return path.parent_path() == kPictures &&
           (ext == ".png" || ext == ".jpeg" || ext == ".bmp" || ext == ".webp" || ext == ".tiff");
}

class PictureRealFilesTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body but still run TearDown, so the
    // screen size is put back either way.
    void SetUp() override {
        win16::SetScreenSize(1024, 768);
        ASSERT_TRUE(fs::is_directory(kPictures))
            << kPictures << " is missing: install golang-golang-x-image-dev (scripts/setup does)";
    }
    void TearDown() override { win16::SetScreenSize(640, 480); }
};

TEST_F(PictureRealFilesTest, EveryFileGivesZeroOrASanePicture) {
    const std::vector<fs::path> files = TestDataFiles();
    int good = 0;
    for (const fs::path& file : files) {
        // Files that are neither known good nor ruled out below are decoded too; for them this
        // test asks only that the call returns.
        const Decoded d = DecodeBoth(file.string());
        if (KnownGood(file)) {
            ++good;
            EXPECT_TRUE(d.picture) << file;
            EXPECT_LE(d.width, 1024) << file;
            EXPECT_LE(d.height, 768) << file;
        }
        if (file.extension() == ".ccitt_group3" || file.extension() == ".ccitt_group4" ||
            file.parent_path().filename() == "fixed") {
            EXPECT_FALSE(d.picture) << file << " is no picture file";
        }
    }
    // Without this floor an empty or thinned-out package would pass, since the loop would have
    // little or nothing to check.
    EXPECT_GE(good, 60) << "the package's test pictures were not found";
}

// The same picture in several lossless formats decodes to the same pixels.
TEST_F(PictureRealFilesTest, LosslessFormatsAgree) {
    // The first name of each group is the reference that the others are compared with.
    const std::vector<std::vector<const char*>> groups = {
        {"video-001.png", "video-001.bmp", "video-001.tiff", "video-001-uncompressed.tiff",
         "video-001-strip-64.tiff", "video-001-tile-64x64.tiff"},
        {"tux.png", "tux.lossless.webp"},
        {"yellow_rose.png", "yellow_rose.lossless.webp"},
        {"bw-gopher.png", "bw-uncompressed.tiff", "bw-packbits.tiff", "bw-deflate.tiff",
         "bw-gopher_ccittGroup3.tiff", "bw-gopher_ccittGroup4.tiff"},
        {"gopher-doc.8bpp.png", "gopher-doc.8bpp.lossless.webp"},
    };
    for (const auto& group : groups) {
        const Decoded first = DecodeBoth((kPictures / group[0]).string());
        ASSERT_TRUE(first.picture) << group[0];
        for (std::size_t i = 1; i < group.size(); ++i) {
            const Decoded other = DecodeBoth((kPictures / group[i]).string());
            ASSERT_TRUE(other.picture) << group[i];
            ASSERT_EQ(other.width, first.width) << group[i];
            ASSERT_EQ(other.height, first.height) << group[i];
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing both pixel buffers, as
            // EXPECT_EQ would.
            EXPECT_TRUE(other.pixels == first.pixels) << group[i] << " differs from " << group[0];
        }
    }
}

// Real files cut short at several points.
TEST_F(PictureRealFilesTest, CutShortNeverCrashes) {
    test::ScratchDir dir;
    for (const fs::path& file : TestDataFiles()) {
        if (!KnownGood(file))
            continue;
        const test::Bytes bytes = test::ReadBytes(file.string());
        // A file of 900 bytes is cut to 64, 300 and 600 bytes. The cast gives all three values one
        // type, which the braced list needs.
        for (std::size_t cut : {std::size_t(64), bytes.size() / 3, bytes.size() * 2 / 3}) {
            const std::string path = dir.Path("cut" + file.extension().string());
            test::WriteBytes(path, bytes.substr(0, cut));
            // The result is dropped on purpose, as a cut file may give a partial picture or none.
            DecodeBoth(path);
        }
    }
}

}  // namespace
