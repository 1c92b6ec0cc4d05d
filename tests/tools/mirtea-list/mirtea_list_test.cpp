// The list tool run as a program, in a scratch settings directory.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/picture_list.h"
#include "tests/support/settings_fixture.h"
#include "tests/tools/mirtea-list/tool_run.h"

namespace {

using test::FromCp932;
using Outcome = test::ToolOutcome;

class MirteaListTest : public test::SettingsTest {
protected:
    pid_t Start(const std::vector<std::string>& args, int slot = 0) const {
        return test::StartTool(args, home_.Root(), slot);
    }
    test::ToolOutcome Wait(pid_t child, int slot = 0) const {
        return test::WaitTool(child, home_.Root(), slot);
    }
    test::ToolOutcome Run(const std::vector<std::string>& args) const { return Wait(Start(args)); }

    // An empty file of that name in the scratch directory; its path.
    std::string Picture(const std::string& name) const {
        const std::string path = home_.Root() + "/" + name;
        EXPECT_TRUE(test::MakeEmptyFile(path)) << path;
        return path;
    }

    std::vector<std::string> StoredPaths() {
        PictureList list;
        std::vector<std::string> paths;
        for (int i = 0, n = LoadPictureList(list); i < n; ++i)
            paths.push_back(FromCp932(list.records[i].path));
        FreePictureList(list);
        return paths;
    }
};

TEST_F(MirteaListTest, TwoAddsAtOnceLoseNoPicture) {
    constexpr int kRounds = 10;
    constexpr int kEach = 20;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        WriteIni("[ミルテア]\r\n総数=0\r\n");
        std::vector<std::string> a{"add", "ブロック"};
        std::vector<std::string> b{"add", "市松"};
        for (int i = 0; i < kEach; ++i) {
            a.push_back(Picture("a" + std::to_string(i) + ".fif"));
            b.push_back(Picture("b" + std::to_string(i) + ".bmp"));
        }
        pid_t first = Start(a, 1);
        pid_t second = Start(b, 2);
        EXPECT_EQ(Wait(first, 1).status, 0);
        EXPECT_EQ(Wait(second, 2).status, 0);
        std::vector<std::string> paths = StoredPaths();
        ASSERT_EQ(paths.size(), 2u * kEach) << "a list was lost";
    }
}

// The lines of the tool's output that start with prefix.
std::vector<std::string> LinesStarting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        if (line.starts_with(prefix))
            lines.push_back(line);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

TEST_F(MirteaListTest, ShowTellsWhatTheShowDoesWithEachEntry) {
    // Stored by an older writer: both pass the 255 bytes the show reads.
    const std::string skipped = "/" + std::string(250, 'p') + ".fif,モザイク";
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
    EXPECT_EQ(LinesStarting(shown.out, "0"), expected) << shown.out;
}

TEST_F(MirteaListTest, AddRefusesWhatWouldNotReadBackAndChangesNothing) {
    WriteIni("[ミルテア]\r\n総数=1\r\n組み合わせ1=/a.fif,ブロック\r\n");
    const std::string before = ReadIni();
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    std::string emoji;  // 240 bytes, whose stored form is twice as long
    for (int i = 0; i < 60; ++i)
        emoji += "\xF0\x9F\x98\x80";
    const Case cases[] = {
        {{"add", "ねじれ", Picture("ok.fif"), "/" + std::string(248, 'p')}, "255 bytes"},
        {{"add", "ブロック", "/" + emoji}, "255 bytes"},
        {{"add", "ブロック", "/a,b.fif"}, "comma"},
        {{"add", "ブロック", " /a.fif"}, "blank"},
        {{"add", "ブロック", ""}, "empty"},
        {{"add", "ブロック", Picture("here.fif"), home_.Root() + "/missing.fif"},
         "cannot be opened: No such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        Outcome added = Run(c.args);
        EXPECT_EQ(added.status, 1);
        EXPECT_NE(added.err.find(c.said), std::string::npos) << added.err;
        EXPECT_EQ(ReadIni(), before);
    }
    // The longest path that fits goes in whole.
    const std::string longest = Picture(std::string(248 - home_.Root().size() - 1, 'p'));
    ASSERT_EQ(longest.size(), 248u);
    Outcome added = Run({"add", "ねじれ", longest});
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(StoredPaths(), (std::vector<std::string>{"/a.fif", longest}));
}

TEST_F(MirteaListTest, AFileItMustNotWriteIsSaidAndKept) {
    const std::string utf8 = "[ミルテア]\r\n総数=0\r\n";
    home_.Write("mirtea.ini", utf8);  // UTF-8 as it stands
    Outcome added = Run({"add", "ブロック", Picture("a.fif")});
    EXPECT_EQ(added.status, 1);
    EXPECT_NE(added.err.find("not in code page 932"), std::string::npos) << added.err;
    EXPECT_NE(added.err.find("was not changed"), std::string::npos) << added.err;
    EXPECT_EQ(home_.Read("mirtea.ini"), utf8);
}

}  // namespace
