// Pictures of every kind of name, added by the tool and shown by the show.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/offline_show.h"
#include "engine/read_next_entry.h"
#include "engine/show_position.h"
#include "settings/picture_list.h"
#include "settings/settings.h"
#include "tests/support/engine_fixture.h"
#include "tests/tools/mirtea-list/tool_run.h"
#include "win16/kernel/cp932.h"

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 60;

const std::string kNames[] = {
    "sea.png",
    "写真 表.png",
    "caf\xC3\xA9.png",
    "\xEC\x82\xAC\xEC\xA7\x84.png",  // 사진
    "\xF0\x9F\x93\xB7.png",          // an emoji
    "bad\xFF\xFE.png",               // not UTF-8
    "a<b.png",
    "<3C>.png",
    "〜波.png",
    "−.png",
    "‖.png",
    "¢.png",
    "£.png",
    "¬.png",
    "—.png",
    "～－∥￠￡￢―.png",
    "〜～ caf\xC3\xA9 −.png",
};

class AddNamesTest : public test::EngineTest {
protected:
    // A picture of one colour under any name (the fixture writes UTF-8 names
    // only); its path.
    std::string Picture(const std::string& name, std::uint32_t colour) const {
        const std::string written = WritePicture("written.png", 40, 30, colour);
        const std::string path = home_.Root() + "/pictures/" + name;
        EXPECT_EQ(std::rename(written.c_str(), path.c_str()), 0) << path;
        return path;
    }

    static std::uint32_t Colour(int i) {
        return std::uint32_t(40 + 9 * i) << 16 | std::uint32_t(200 - 7 * i) << 8 | 0x80;
    }

    // The colours the middle of the screen shows while the show runs through
    // its list once or more, up to limit ticks, until every one of wanted
    // has come.
    static std::set<std::uint32_t> ShownColours(const std::set<std::uint32_t>& wanted,
                                                int limit = 20000) {
        LoadSettings();
        OfflineShow show(kWidth, kHeight);
        EXPECT_TRUE(show.Ready());
        NextIndex = 1;
        EXPECT_EQ(ReadNextEntry(), 0);
        std::set<std::uint32_t> shown;
        for (int tick = 0; tick < limit && shown != wanted; ++tick) {
            EXPECT_EQ(show.Tick(), 0);
            const std::uint32_t middle = show.Screen().Pixel(kWidth / 2, kHeight / 2) & 0xFFFFFF;
            if (wanted.contains(middle))
                shown.insert(middle);
        }
        return shown;
    }
};

TEST_F(AddNamesTest, EveryNameIsAddedFoundAgainAndShown) {
    WriteIni("[ミルテア]\r\n総数=0\r\n");
    std::vector<std::string> args{"add", "ストレート"};
    std::set<std::uint32_t> colours;
    for (const std::string& name : kNames) {
        colours.insert(Colour(int(args.size())));
        args.push_back(Picture(name, Colour(int(args.size()))));
    }
    const test::ToolOutcome added =
        test::WaitTool(test::StartTool(args, home_.Root()), home_.Root());
    ASSERT_EQ(added.status, 0) << added.err;

    PictureList list;
    ASSERT_EQ(LoadPictureList(list), int(std::size(kNames)));
    for (int i = 0; i < list.count; ++i) {
        std::string opened;
        EXPECT_TRUE(win16::PathToFileSystem(list.records[i].path, opened));
        EXPECT_EQ(opened, args[std::size_t(i) + 2]);
    }
    FreePictureList(list);

    PictureCount = std::int16_t(std::size(kNames));
    EXPECT_EQ(ShownColours(colours), colours);
}

// Typed by hand, 〜 is the code of ～ too; the file is found whichever form
// the file system uses for each such character.
TEST_F(AddNamesTest, AHandWrittenEntryFindsEitherMapping) {
    const std::string jis = Picture("〜波 −.png", 0xC01010);
    const std::string mixed = Picture("〜a－b.png", 0x1010C0);
    WriteShowList({jis + ",ストレート", mixed + ",ストレート"});
    EXPECT_EQ(ShownColours({0xC01010, 0x1010C0}), (std::set<std::uint32_t>{0xC01010, 0x1010C0}));
}

}  // namespace
