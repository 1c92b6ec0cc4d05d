// The list tool run as a program, in a scratch settings directory.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/mirtea-list/list_tool_fixture.h"

namespace {

using Outcome = test::ToolOutcome;

class MirteaListTest : public test::ListToolTest {
protected:
    // A picture of that name in the scratch directory; its path.
    std::string Picture(const std::string& name) const {
        return PictureAt(home_.Root() + "/" + name);
    }
};

// Both runs read the list, add to it and write it back. If one read before the other had written,
// and wrote after it, the count would be 20 in place of 40.
TEST_F(MirteaListTest, TwoAddsAtOnceLoseNoPicture) {
    constexpr int kRounds = 10;
    constexpr int kEach = 20;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        WriteIni("[ミルテア]\r\n総数=0\r\n");
        std::vector<std::string> a{"add", "ブロック"};
        std::vector<std::string> b{"add", "市松"};
        for (int i = 0; i < kEach; ++i) {
            a.push_back(home_.Root() + "/a" + std::to_string(i) + ".fif");
            b.push_back(home_.Root() + "/b" + std::to_string(i) + ".bmp");
            // The pictures stay in the scratch directory, so the first round makes them for all
            // the later ones.
            if (round == 0) {
                Picture("a" + std::to_string(i) + ".fif");
                Picture("b" + std::to_string(i) + ".bmp");
            }
        }
        // Both are started before either is waited for, so that they overlap; separate slots keep
        // their output files apart.
        pid_t first = Start(a, 1);
        pid_t second = Start(b, 2);
        EXPECT_EQ(Wait(first, 1).status, 0);
        EXPECT_EQ(Wait(second, 2).status, 0);
        std::vector<std::string> paths = StoredPaths();
        ASSERT_EQ(paths.size(), 2u * kEach) << "a list was lost";
    }
}

// Entry 6 is left out and entry 7 is empty, to show that the tool reports the two differently; the
// stored next position, 9, lies past the 8 entries, so the show begins at 1.
TEST_F(MirteaListTest, ShowTellsWhatTheShowDoesWithEachEntry) {
    // Stored by an older writer: both pass the 255 bytes the show reads.
    const std::string skipped = "/" + std::string(250, 'p') + ".fif,モザイク";
    // The path takes 249 bytes, the comma 1 and the name 6, 256 in all. A cut at 255 splits the
    // last character, and the name left is "ねじ".
    const std::string cut = "/" + std::string(248, 'p') + ",ねじれ";
    WriteIni(
        "[ミルテア]\r\n総数=8\r\n次=9\r\n"
        "組み合わせ1=/写真/海.fif,ブロック\r\n"
        "組み合わせ2=/写真/表.bmp\r\n"
        "組み合わせ3=/d.fif,(おまかせモード)\r\n"
        "組み合わせ4=,,,\r\n"
        "組み合わせ5=" +
        skipped +
        "\r\n"
        "組み合わせ7=\r\n"
        "組み合わせ8=" +
        cut + "\r\n");
    Outcome shown = Run({"show"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("pictures: 8\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("next show starts at: 1\n"), std::string::npos) << shown.out;
    const std::string read_cut = " (the stored text passes 255 bytes and is read cut)\t";
    // In entry 5 the path alone fills the 255 bytes (1 + 250 + 4), so the comma falls behind the
    // cut and the entry is skipped; in entry 8 the comma survives, so the picture is shown with a
    // random effect.
    const std::vector<std::string> expected = {
        "001\tブロック\t/写真/海.fif,ブロック",
        "002\tskipped: no comma and effect name after the path\t/写真/表.bmp",
        "003\trandom: \"(おまかせモード)\" is no effect name\t/d.fif,(おまかせモード)",
        "004\tskipped: no path\t,,,",
        "005\tskipped: no comma and effect name after the path" + read_cut + skipped,
        "006\tskipped: no entry\t(missing)",
        "007\tskipped: no entry\t",
        "008\trandom: \"ねじ\" is no effect name" + read_cut + cut,
    };
    // Entry numbers have three digits, so with 8 entries each entry line starts with 0 and the
    // summary lines do not.
    EXPECT_EQ(test::LinesStarting(shown.out, "0"), expected) << shown.out;
}

// Each path that would not read back is said and passed over; the picture
// beside it goes in.
TEST_F(MirteaListTest, AddSkipsWhatWouldNotReadBackAndTakesTheRest) {
    const std::string good = Picture("ok.fif");
    std::string emoji;  // 240 bytes, whose stored form is twice as long
    for (int i = 0; i < 60; ++i)
        emoji += "\xF0\x9F\x98\x80";
    struct Case {
        std::string path;
        const char* said;
    };
    // The first path is made 249 bytes long whatever the scratch root's length: with the comma and
    // the 6 bytes of "ねじれ" that is 256, one too many.
    const Case cases[] = {
        {Picture(std::string(249 - home_.Root().size() - 1, 'p')), "255 bytes"},
        {Picture(emoji), "255 bytes"},
        {Picture("a,b.png"), "comma"},
        {Picture("a\nb.png"), "line break"},
        {"", "(empty): skipped: the path is empty"},
        {home_.Root() + "/missing.fif", "cannot be opened: No such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        WriteIni("[ミルテア]\r\n総数=1\r\n組み合わせ1=/a.fif,ブロック\r\n");
        // The good picture comes after the bad path, so it gets in only if the tool goes on after
        // a skip; the status is then 0.
        Outcome added = Run({"add", "ねじれ", c.path, good});
        EXPECT_EQ(added.status, 0) << added.err;
        EXPECT_NE(added.err.find(c.said), std::string::npos) << added.err;
        EXPECT_EQ(StoredPaths(), (std::vector<std::string>{"/a.fif", good}));
    }
    // The longest path that fits goes in whole: 246 bytes, a comma and the 8
    // of "パラレル".
    const std::string longest = Picture(std::string(246 - home_.Root().size() - 1, 'q'));
    ASSERT_EQ(longest.size(), 246u);
    WriteIni("[ミルテア]\r\n総数=0\r\n");
    Outcome added = Run({"add", "パラレル", longest});
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(StoredPaths(), (std::vector<std::string>{longest}));
}

TEST_F(MirteaListTest, AFileItMustNotWriteIsSaidAndKept) {
    const std::string utf8 = "[ミルテア]\r\n総数=0\r\n";
    home_.Write("mirtea.ini", utf8);  // UTF-8 as it stands
    Outcome added = Run({"add", "ブロック", Picture("a.png")});
    EXPECT_EQ(added.status, 1);
    EXPECT_NE(added.err.find("not in code page 932"), std::string::npos) << added.err;
    EXPECT_NE(added.err.find("was not changed"), std::string::npos) << added.err;
    // Compared as raw bytes, since ReadIni would try to decode the file as code page 932.
    EXPECT_EQ(home_.Read("mirtea.ini"), utf8);
}

}  // namespace
