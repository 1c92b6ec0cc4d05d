#include "settings/picture_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/settings_fixture.h"
#include "win16/kernel/global_memory.h"
#include "win16/kernel/memory_faults.h"

namespace {

using test::FromCp932;
using test::ToCp932;

class PictureListTest : public test::SettingsTest {
protected:
    ~PictureListTest() override { FreePictureList(list_); }

    std::string Path(int i) const { return FromCp932(list_.records[i].path); }

    // A list in a movable block, as the dialogs build it from their rows.
    void Build(const std::vector<std::pair<std::string, Effect>>& rows) {
        FreePictureList(list_);
        HGLOBAL block = GlobalAlloc(GHND, rows.size() * sizeof(PictureEntry));
        list_.records = static_cast<PictureEntry*>(GlobalLock(block));
        list_.count = static_cast<std::int16_t>(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::string path = ToCp932(rows[i].first);
            std::strcpy(list_.records[i].path, path.c_str());
            list_.records[i].effect = rows[i].second;
        }
    }

    PictureList list_;
};

TEST_F(PictureListTest, WithoutACountTheListIsEmpty) {
    WriteIni("[ミルテア]\r\n組み合わせ1=/a.fif,ブロック\r\n");
    EXPECT_EQ(LoadPictureList(list_), 0);
    EXPECT_EQ(list_.count, 0);
    EXPECT_EQ(list_.records, nullptr);
}

TEST_F(PictureListTest, LoadsEachStoredFormAsTheConfigurationSideDoes) {
    WriteIni(
        "[ミルテア]\r\n総数=7\r\n"
        "組み合わせ1=/写真/海.fif,ブロック\r\n"
        "組み合わせ2=/写真/表.bmp\r\n"             // no effect name
        "組み合わせ3=/a,b/c.fif,ねじれ\r\n"        // a comma inside the path
        "組み合わせ4=/d.fif,(おまかせモード)\r\n"  // the random choice is no name
        "組み合わせ5=,,/e.fif,,階段\r\n"           // runs of commas count as one
        "組み合わせ7=\r\n");                       // 6 missing, 7 empty
    ASSERT_EQ(LoadPictureList(list_), 7);
    struct Expected {
        const char* path;
        Effect effect;
    };
    const Expected expected[] = {
        {"/写真/海.fif", EffectBlock},
        {"/写真/表.bmp", EffectScroll},
        {"/a", EffectScroll},
        {"/d.fif", EffectScroll},
        {"/e.fif", EffectStairs},
        {"", EffectScroll},
        {"", EffectScroll},
    };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(Path(i), expected[i].path);
        EXPECT_EQ(list_.records[i].effect, expected[i].effect);
    }
    // The block stays locked and is found again from the pointer.
    EXPECT_NE(GlobalHandle(list_.records), 0);
}

TEST_F(PictureListTest, SaveWritesTheCanonicalFormAndDropsOldKeys) {
    WriteIni(
        "; kept\r\n[ミルテア]\r\n総数=5\r\n次=4\r\n組み合わせ1=x\r\n組み合わせ2=,,/b.fif,,階段\r\n"
        "組み合わせ3=/c.fif\r\n組み合わせ4=/d\r\n組み合わせ5=/e\r\n[other]\r\nk=v\r\n");
    ASSERT_EQ(LoadPictureList(list_), 5);
    list_.count = 3;  // the dialog dropped the last two rows
    list_.records[0].path[0] = 0;
    ASSERT_EQ(SavePictureList(list_), 0);

    std::string ini = ReadIni();
    EXPECT_NE(ini.find("; kept\r\n"), std::string::npos);
    EXPECT_NE(ini.find("総数=3\r\n"), std::string::npos);
    EXPECT_NE(ini.find("次=4\r\n"), std::string::npos);
    EXPECT_NE(ini.find("組み合わせ1=,スクロール\r\n"), std::string::npos);
    EXPECT_NE(ini.find("組み合わせ2=/b.fif,階段\r\n"), std::string::npos);
    EXPECT_NE(ini.find("組み合わせ3=/c.fif,スクロール\r\n"), std::string::npos);
    EXPECT_EQ(ini.find("組み合わせ4"), std::string::npos);
    EXPECT_EQ(ini.find("組み合わせ5"), std::string::npos);
    EXPECT_NE(ini.find("[other]\r\nk=v\r\n"), std::string::npos);
}

TEST_F(PictureListTest, SavingAnEmptyListRemovesEveryEntry) {
    WriteIni("[ミルテア]\r\n総数=2\r\n組み合わせ1=/a,ブロック\r\n組み合わせ2=/b,ブロック\r\n");
    PictureList empty;
    ASSERT_EQ(SavePictureList(empty), 0);
    std::string ini = ReadIni();
    EXPECT_NE(ini.find("総数=0\r\n"), std::string::npos);
    EXPECT_EQ(ini.find("組み合わせ"), std::string::npos);
    EXPECT_EQ(LoadPictureList(list_), 0);
}

TEST_F(PictureListTest, RoundTripKeepsPathsAndEffects) {
    std::vector<std::pair<std::string, Effect>> rows;
    for (int i = 0; i < MaxPictures; ++i) {
        rows.emplace_back("/home/ユーザー/写真/表" + std::to_string(i) + ".fif",
                          static_cast<Effect>(i % EffectCount));
    }
    // The longest path whose stored value (path, comma, name) fits 255 bytes.
    rows[3].first = std::string(236, 'p') + "表表表表表";  // 246 bytes in code page 932
    Build(rows);
    ASSERT_EQ(SavePictureList(list_), 0);
    FreePictureList(list_);
    ASSERT_EQ(LoadPictureList(list_), MaxPictures);
    for (int i = 0; i < MaxPictures; ++i) {
        ASSERT_EQ(Path(i), rows[i].first) << i;
        ASSERT_EQ(list_.records[i].effect, rows[i].second) << i;
    }
}

TEST_F(PictureListTest, StoredCountsOutsideTheLimitsAreHeldToThem) {
    WriteIni("[ミルテア]\r\n総数=-3\r\n組み合わせ1=/a,ブロック\r\n");
    EXPECT_EQ(LoadPictureList(list_), 0);
    EXPECT_EQ(list_.records, nullptr);

    std::string ini = "[ミルテア]\r\n総数=40000\r\n";
    for (int i = 1; i <= 600; ++i)
        ini += "組み合わせ" + std::to_string(i) + "=/p,市松\r\n";
    WriteIni(ini);
    ASSERT_EQ(LoadPictureList(list_), MaxPictures);
    EXPECT_EQ(list_.records[MaxPictures - 1].effect, EffectChecker);
}

TEST_F(PictureListTest, ABlockThatCannotBeHadLeavesTheListEmpty) {
    WriteIni("[ミルテア]\r\n総数=2\r\n組み合わせ1=/a,ブロック\r\n");
    int loaded;
    {
        win16::GlobalAllocFaults faults(0);
        loaded = LoadPictureList(list_);
    }
    EXPECT_EQ(loaded, -1);
    EXPECT_EQ(list_.count, 0);
    EXPECT_EQ(list_.records, nullptr);
}

TEST_F(PictureListTest, AFileThatCannotBeWrittenIsReportedAndKept) {
    Build({{"/a.fif", EffectBlock}});
    // The settings directory's place is taken by a file: nothing can be written.
    std::filesystem::create_directories(home_.Root());
    { std::ofstream(home_.SettingsDir()) << "not a directory"; }
    EXPECT_EQ(SavePictureList(list_), -1);
}

}  // namespace
