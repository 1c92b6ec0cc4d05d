/*
 * Saves picture lists to the settings file, loads them back, and checks the text stored in
 * between. The records and the literals meet through code page 932 conversion, since paths are
 * held in that encoding while the tests are written in UTF-8. Two readers of the same entries are
 * covered: LoadPictureList, which falls back to EffectScroll for a missing or unknown effect name,
 * and ReadShowEntry, which answers EffectRandom there. Failures of memory, of writing and of
 * encoding are provoked too, and must leave the list empty or the file as it was.
 */
#include "settings/picture_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "settings/resource_texts.h"
#include "tests/support/settings_fixture.h"
#include "win16/kernel/global_memory.h"
#include "win16/kernel/memory_faults.h"
#include "win16/kernel/profile.h"

namespace {

using test::FromCp932;
using test::ToCp932;

class PictureListTest : public test::SettingsTest {
protected:
    // Runs even after a failed ASSERT has left the test body early, so the block is released on
    // that path as well.
    ~PictureListTest() override { FreePictureList(list_); }

    std::string Path(int i) const { return FromCp932(list_.records[i].path); }

    // A list in a movable block, as the dialogs build it from their rows.
    void Build(const std::vector<std::pair<std::string, Effect>>& rows) {
        // The list may still own a block from an earlier Build or load, and its pointer is about
        // to be overwritten.
        FreePictureList(list_);
        // GHND gives a movable, zeroed block. It is locked at once and stays locked, because
        // records is used as a plain pointer from here on.
        HGLOBAL block = GlobalAlloc(GHND, rows.size() * sizeof(PictureEntry));
        list_.records = static_cast<PictureEntry*>(GlobalLock(block));
        list_.count = static_cast<std::int16_t>(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::string path = ToCp932(rows[i].first);
            // Copies up to the terminator with no length check, so a row's path has to fit the
            // record's field once converted to code page 932.
            std::strcpy(list_.records[i].path, path.c_str());
            list_.records[i].effect = rows[i].second;
        }
    }

    PictureList list_;
};

// The count decides how many entries are read: an entry that is present without 総数 is ignored, and
// no block is made.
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
    // Entry 3 is cut at its first comma, which leaves /a as the path and b/c.fif in the place of
    // the name; that is no effect name, so EffectScroll is used. Entries 6 and 7 still take a
    // record each, so the result has all seven.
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
    // The records past the count stay in the block; saving goes by count, so lowering it is enough
    // to drop the last two rows.
    list_.count = 3;  // the dialog dropped the last two rows
    // An empty path is not refused: the row is written as a bare comma and the effect name, and
    // the rows after it keep their numbers.
    list_.records[0].path[0] = 0;
    ASSERT_EQ(SavePictureList(list_), 0);

    std::string ini = ReadIni();
    EXPECT_NE(ini.find("; kept\r\n"), std::string::npos);
    EXPECT_NE(ini.find("総数=3\r\n"), std::string::npos);
    // Keys other than the count and the entries pass through a save unchanged, as do comments and
    // other sections.
    EXPECT_NE(ini.find("次=4\r\n"), std::string::npos);
    EXPECT_NE(ini.find("組み合わせ1=,スクロール\r\n"), std::string::npos);
    // The runs of commas in the old value are gone, because the entry is written anew from the
    // loaded path and effect.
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
    // Searches for the key without a number, so a leftover entry of any number would be found.
    EXPECT_EQ(ini.find("組み合わせ"), std::string::npos);
    EXPECT_EQ(LoadPictureList(list_), 0);
}

TEST_F(PictureListTest, RoundTripKeepsPathsAndEffects) {
    std::vector<std::pair<std::string, Effect>> rows;
    for (int i = 0; i < MaxPictures; ++i) {
        // The effects go round by the remainder. The character 表 ends in the byte 0x5C, a
        // backslash, in code page 932, so it shows whether paths survive byte-wise handling.
        rows.emplace_back("/home/ユーザー/写真/表" + std::to_string(i) + ".fif",
                          static_cast<Effect>(i % EffectCount));
    }
    // The longest path whose stored value (path, comma, name) fits 255 bytes.
    rows[3].first = std::string(236, 'p') + "表表表表表";  // 246 bytes in code page 932
    Build(rows);
    ASSERT_EQ(SavePictureList(list_), 0);
    // Drops the built records first, so that what is compared below can come only from the file.
    FreePictureList(list_);
    ASSERT_EQ(LoadPictureList(list_), MaxPictures);
    for (int i = 0; i < MaxPictures; ++i) {
        ASSERT_EQ(Path(i), rows[i].first) << i;
        ASSERT_EQ(list_.records[i].effect, rows[i].second) << i;
    }
}

TEST_F(PictureListTest, StoredCountsOutsideTheLimitsAreHeldToThem) {
    // A negative count is held to 0, and then no block is made.
    WriteIni("[ミルテア]\r\n総数=-3\r\n組み合わせ1=/a,ブロック\r\n");
    EXPECT_EQ(LoadPictureList(list_), 0);
    EXPECT_EQ(list_.records, nullptr);

    // 40000 is beyond a signed 16-bit count, where it would wrap to -25536, so it has to be
    // limited before it is stored in one. The 600 entries make sure that the last record kept has
    // a stored value to read.
    std::string ini = "[ミルテア]\r\n総数=40000\r\n";
    for (int i = 1; i <= 600; ++i)
        ini += "組み合わせ" + std::to_string(i) + "=/p,市松\r\n";
    WriteIni(ini);
    ASSERT_EQ(LoadPictureList(list_), MaxPictures);
    EXPECT_EQ(list_.records[MaxPictures - 1].effect, EffectChecker);
}

TEST_F(PictureListTest, ABlockThatCannotBeHadLeavesTheListEmpty) {
    WriteIni("[ミルテア]\r\n総数=2\r\n組み合わせ1=/a,ブロック\r\n");
    // Declared outside the inner block, which ends the life of the faults object right after the
    // load, before the checks run.
    int loaded;
    {
        win16::GlobalAllocFaults faults(0);
        loaded = LoadPictureList(list_);
    }
    // A failed allocation gives -1, which tells it apart from the 0 of a list that is merely
    // empty.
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
    EXPECT_EQ(win16::LastProfileError(), win16::ProfileError::ReadOnly);
}

TEST_F(PictureListTest, AUtf8FileIsNotMixedWithCodePage932) {
    // The user's file saved as UTF-8 by an editor.
    const std::string utf8 = "[ミルテア]\r\n総数=1\r\n組み合わせ1=/写真/海.fif,ブロック\r\n";
    // Written as raw bytes, because WriteIni would convert the text to code page 932.
    home_.Write("mirtea.ini", utf8);
    Build({{"/a.fif", EffectBlock}});
    testing::internal::CaptureStderr();
    EXPECT_EQ(SavePictureList(list_), -1);
    EXPECT_EQ(win16::LastProfileError(), win16::ProfileError::NotCp932);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not in code page 932"),
              std::string::npos);
    // The refused save must leave the user's file the same byte for byte.
    EXPECT_EQ(home_.Read("mirtea.ini"), utf8);
}

TEST_F(PictureListTest, CheckEntryTellsWhatWouldNotReadBack) {
    // A stored value is path, comma and name: 248 + 1 + 6 = 255 bytes just fits, 249 is one too
    // many, and with the longer name 246 + 1 + 8 = 255 is the limit. A blank is refused at the
    // front of the path but not at its end, where the comma follows it.
    struct Case {
        std::string path;
        Effect effect;
        EntryFit expected;
    };
    // ねじれ is 6 bytes and モザイク 8 in code page 932; a value holds 255.
    const Case cases[] = {
        {std::string(248, 'p'), EffectTwist, EntryFit::Fits},
        {std::string(249, 'p'), EffectTwist, EntryFit::TooLong},
        {std::string(246, 'p'), EffectMosaic, EntryFit::Fits},
        {std::string(255, 'p'), EffectMosaic, EntryFit::TooLong},
        {"/a,b.fif", EffectBlock, EntryFit::Comma},
        {"/a\nb.fif", EffectBlock, EntryFit::LineBreak},
        {" /a.fif", EffectBlock, EntryFit::LeadingBlank},
        {"/a.fif ", EffectBlock, EntryFit::Fits},
        // 表 ends in a byte that looks like "\"; no trail byte looks like ",".
        {ToCp932("/表/表.fif"), EffectBlock, EntryFit::Fits},
        {"", EffectScroll, EntryFit::Fits},  // the empty record keeps its place
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckEntry(c.path.c_str(), c.effect), c.expected) << c.path;
}

TEST_F(PictureListTest, SaveLeavesOutWhatWouldNotReadBackAndSaysWhich) {
    const std::string longest(248, 'p');
    Build({{"/a.fif", EffectBlock},
           {std::string(249, 'p'), EffectTwist},
           {longest, EffectTwist},
           {std::string(255, 'q'), EffectMosaic}});
    std::vector<int> refused;
    // The return value is the number of rows left out, and refused names them counting from 1. The
    // rows that are kept close up, so row 3 is stored as entry 2.
    EXPECT_EQ(SavePictureList(list_, &refused), 2);
    EXPECT_EQ(refused, (std::vector<int>{2, 4}));

    // Both readers get every stored entry back whole: the configuration's
    // list, and the show's reading of the value.
    ASSERT_EQ(LoadPictureList(list_), 2);
    EXPECT_EQ(Path(0), "/a.fif");
    EXPECT_EQ(Path(1), longest);
    EXPECT_EQ(list_.records[1].effect, EffectTwist);
    char value[EntryValueSize];
    // The key has to be in code page 932 like the file, or it would not be found.
    GetPrivateProfileString(SettingsSection, ToCp932("組み合わせ2").c_str(), "", value,
                            sizeof value, SettingsFile);
    ShowEntry entry = ReadShowEntry(value);
    EXPECT_EQ(entry.kind, ShowEntryKind::Picture);
    EXPECT_EQ(entry.path, longest);
    EXPECT_EQ(entry.effect, EffectTwist);
}

TEST_F(PictureListTest, ReadShowEntryReadsAsTheShowDoes) {
    struct Case {
        const char* value;
        ShowEntryKind kind;
        const char* path;
        Effect effect;
    };
    // A missing or unknown name gives EffectRandom here, where LoadPictureList gives EffectScroll
    // for the same values. The kind tells an empty value from one of commas alone, and both come
    // without a path.
    const Case cases[] = {
        {"", ShowEntryKind::Empty, nullptr, EffectRandom},
        {",,,", ShowEntryKind::NoPath, nullptr, EffectRandom},
        {"/写真/表.bmp", ShowEntryKind::NoEffectName, "/写真/表.bmp", EffectRandom},
        {"/a.fif,ブロック", ShowEntryKind::Picture, "/a.fif", EffectBlock},
        {",,/e.fif,,階段", ShowEntryKind::Picture, "/e.fif", EffectStairs},
        // Any name that is none of the thirteen draws one at random.
        {"/d.fif,(おまかせモード)", ShowEntryKind::Picture, "/d.fif", EffectRandom},
        {"/d.fif,ブロツク", ShowEntryKind::Picture, "/d.fif", EffectRandom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::string value = ToCp932(c.value);
        ShowEntry entry = ReadShowEntry(value.data());
        EXPECT_EQ(entry.kind, c.kind);
        // A null path is compared as the text (none), since neither conversion to a string accepts
        // a null pointer.
        EXPECT_EQ(entry.path != nullptr ? FromCp932(entry.path) : "(none)",
                  c.path != nullptr ? c.path : "(none)");
        EXPECT_EQ(entry.effect, c.effect);
    }
}

}  // namespace
