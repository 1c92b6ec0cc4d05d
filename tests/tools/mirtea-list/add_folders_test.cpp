// Folders given to `add`, the 499-picture limit and effects drawn per picture.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/tools/mirtea-list/list_tool_fixture.h"

namespace {

using Outcome = test::ToolOutcome;

// SetUp builds one folder tree that the tests share: four good pictures, and around them one
// example of each kind of thing the tool has to pass over.
class AddFoldersTest : public test::ListToolTest {
protected:
    // A folder of pictures mixed with other files, as a desktop's has them.
    void SetUp() override {
        top_ = home_.Root() + "/photos";
        PictureAt(top_ + "/b.png");
        PictureAt(top_ + "/A scan");  // a picture without an extension
        FileAt(top_ + "/notes.txt", "a day at the sea\n");
        // The name says JPEG but the bytes do not, so this file shows that an extension alone does
        // not get a file in.
        FileAt(top_ + "/fake.jpg", "not a jpeg at all");
        FileAt(top_ + "/empty.png", "");
        PictureAt(top_ + "/.hidden.png");
        PictureAt(top_ + "/.thumbnails/t.png");
        PictureAt(top_ + "/trip/c.png");
        PictureAt(top_ + "/trip/deeper/d.png");
        // The target is relative to the link's own folder, so trip/back leads to the top folder
        // again; a search that followed it blindly would go round in a loop.
        std::filesystem::create_symlink("..", top_ + "/trip/back");
        // Nothing creates gone.png, so this link dangles and opening it gives "No such file or
        // directory".
        std::filesystem::create_symlink(top_ + "/gone.png", top_ + "/link.png");
        // Opening a FIFO for reading normally waits for a writer, and none comes here, so a tool
        // that opened it that way would hang the test.
        ASSERT_EQ(mkfifo((top_ + "/pipe").c_str(), 0600), 0);
        WriteIni("[ミルテア]\r\n総数=0\r\n");
    }

    std::string top_;
};

TEST_F(AddFoldersTest, RecursiveAddTakesThePicturesSortedAndSaysWhatItSkips) {
    Outcome added = Run({"add", "-r", "ブロック", top_});
    // Skipped files do not fail the run: the status stays 0 as long as pictures went in.
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(StoredPaths(),
              (std::vector<std::string>{top_ + "/A scan", top_ + "/b.png", top_ + "/trip/c.png",
                                        top_ + "/trip/deeper/d.png"}));
    // The hidden count is 2 because .hidden.png and the folder .thumbnails count once each; the
    // picture inside .thumbnails is not counted.
    const std::vector<std::string> said = {
        "mirtea-list: " + top_ + "/link.png: skipped: cannot be opened: No such file or directory",
        "mirtea-list: " + top_ +
            "/trip/back: skipped: a folder already searched (a link back to it)",
        "mirtea-list: 2 hidden files or folders passed over",
        "mirtea-list: " + top_ + "/empty.png: skipped: empty",
        "mirtea-list: " + top_ + "/fake.jpg: skipped: not a picture this program reads",
        "mirtea-list: " + top_ + "/notes.txt: skipped: not a picture this program reads",
        "mirtea-list: " + top_ + "/pipe: skipped: not a regular file (a FIFO)",
    };
    // Each line is looked for by itself, so their order is not checked; the added newline makes
    // sure the message ends where expected.
    for (const std::string& line : said)
        EXPECT_NE(added.err.find(line + "\n"), std::string::npos) << line << "\n" << added.err;
    EXPECT_EQ(added.out, "added 4 pictures; the list holds 4\n");
}

// Without -r only the folder's own pictures go in; relative paths are stored
// absolute, so the show finds them from anywhere.
TEST_F(AddFoldersTest, PlainAddTakesTheFolderItselfAndStoresAbsolutePaths) {
    // The run starts in the scratch root, against which both relative paths resolve. The second
    // names b.png again by way of trip/.., and it is stored twice: a duplicate is not dropped.
    Outcome added = Run({"add", "市松", "photos/", "./photos/trip/../b.png"}, home_.Root());
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(StoredPaths(),
              (std::vector<std::string>{top_ + "/A scan", top_ + "/b.png", top_ + "/b.png"}));
    EXPECT_NE(added.err.find(top_ + "/trip: skipped: a folder (-r takes"), std::string::npos)
        << added.err;
    EXPECT_EQ(StoredEffects(), (std::vector<Effect>(3, EffectChecker)));
}

TEST_F(AddFoldersTest, AnUnreadableFileIsSaid) {
    // Root is not held back by the permission bits, so the picture would be added and the expected
    // refusal would not come.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::string locked = PictureAt(top_ + "/locked/e.png");
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    Outcome added = Run({"add", "ブロック", locked});
    // The one path given was skipped, so nothing went in and the status is 1, unlike the runs
    // where some pictures were added.
    EXPECT_EQ(added.status, 1);
    EXPECT_NE(added.err.find(locked + ": skipped: "), std::string::npos) << added.err;
    EXPECT_NE(added.err.find("Permission denied"), std::string::npos) << added.err;
    EXPECT_NE(added.err.find("nothing was changed"), std::string::npos) << added.err;
}

// As many as fit go in, in order, and the rest are named; a full list
// changes nothing.
TEST_F(AddFoldersTest, AddFillsTheListTo499AndSaysWhatIsLeftOut) {
    std::string ini = "[ミルテア]\r\n総数=497\r\n";
    // These pictures do not exist on disk; the test relies on old entries being kept without a
    // look at their files.
    for (int i = 1; i <= 497; ++i)
        ini += "組み合わせ" + std::to_string(i) + "=/p" + std::to_string(i) + ".png,ブロック\r\n";
    WriteIni(ini);
    Outcome added = Run({"add", "-r", "ブロック", top_});
    ASSERT_EQ(added.status, 0) << added.err;
    const std::vector<std::string> paths = StoredPaths();
    ASSERT_EQ(paths.size(), 499u);
    // Entries are numbered from 1 but paths from 0, so index 497 is entry 498, the first one
    // added.
    EXPECT_EQ(paths[497], top_ + "/A scan");
    EXPECT_EQ(paths[498], top_ + "/b.png");
    // The six are counted before anyone looks inside them, so they need not be pictures:
    // empty.png, fake.jpg, notes.txt, pipe, trip/c.png and trip/deeper/d.png.
    EXPECT_NE(added.err.find("at most 499 pictures: 6 more files were not added, from " + top_ +
                             "/empty.png on"),
              std::string::npos)
        << added.err;

    const std::string full = ReadIni();
    Outcome refused = Run({"add", "ブロック", top_ + "/b.png"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("499 pictures already"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadIni(), full);
}

// Every name of the random choice draws an effect per picture, each differing
// from the one or two before it.
TEST_F(AddFoldersTest, RandomModeDrawsAnEffectPerPicture) {
    const std::string picture = top_ + "/b.png";
    for (const char* choice : {"(おまかせモード)", "おまかせモード", "random"}) {
        SCOPED_TRACE(choice);
        // Each spelling starts from an empty list, so the 40 effects read back come from this run
        // alone.
        WriteIni("[ミルテア]\r\n総数=0\r\n");
        std::vector<std::string> args{"add", choice};
        // One picture given 40 times gives 40 entries, enough draws for a repeated effect to have
        // a fair chance to show.
        args.insert(args.end(), 40, picture);
        Outcome added = Run(args);
        ASSERT_EQ(added.status, 0) << added.err;
        const std::vector<Effect> effects = StoredEffects();
        ASSERT_EQ(effects.size(), 40u);
        // The second entry has one predecessor, so it is checked apart; the loop starts at 2,
        // where i - 2 is valid.
        EXPECT_NE(effects[1], effects[0]);
        for (std::size_t i = 2; i < effects.size(); ++i) {
            EXPECT_NE(effects[i], effects[i - 1]) << i;
            EXPECT_NE(effects[i], effects[i - 2]) << i;
        }
    }
}

}  // namespace
