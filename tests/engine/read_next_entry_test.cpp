/*
 * Tests how the show list is read one entry at a time. WriteShowList sets up the list,
 * ReadNextEntry returns 0 or an error code, and the outcome is looked up in the shared state
 * Pending and NextIndex. Since that state carries over from one read to the next, the order of the
 * reads within a test matters. IsFractalPath is tested apart, needing no list.
 */
#include "engine/read_next_entry.h"

#include <gtest/gtest.h>

#include "engine/pending_picture.h"
#include "engine/show_position.h"
#include "tests/support/engine_fixture.h"
#include "win16/gdi/gdi.h"
#include "win16/kernel/handle_table.h"

namespace {

using ReadNextEntryTest = test::EngineTest;

TEST(IsFractalPath, LooksBetweenTheFirstTwoDots) {
    // The results are 1 for the FIF extension in any case of letters, 0 for other text in that
    // place, and 1008 where there is no such text to judge.
    const struct {
        const char* path;
        int expected;
    } cases[] = {
        {"SEA.FIF", 1},
        {"/home/user/sea.fif", 1},
        {"sea.Fif.bak", 1},
        {"C:\\PHOTO.NEW\\SEA.FIF", 0},
        // A dotted directory hides the extension, as on the system this
        // comes from; the decoders tell the format by content all the same.
        {"/home/user/.pictures/sea.fif", 0},
        {"/home/user/sea.png", 0},
        {"/home/user/sea", 1008},
        {".FIF", 1008},
        {"", 1008},
        {nullptr, 1008},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsFractalPath(c.path), c.expected) << (c.path ? c.path : "(null)");
}

TEST_F(ReadNextEntryTest, DecodesTheEntryAndNotesItsEffect) {
    const std::string picture = WritePicture("sea.png", 40, 30, 0x336699);
    WriteShowList({picture + ",ブロック", picture + ",(おまかせモード)", picture + ",不明な効果"});

    // The third entry names an unknown effect, which is no error: it is read as EffectRandom, just
    // like the entry that asks for it.
    const Effect expected[] = {EffectBlock, EffectRandom, EffectRandom};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(ReadNextEntry(), 0);
        EXPECT_NE(Pending.handle, 0);
        EXPECT_EQ(Pending.kind, 0);
        EXPECT_EQ(Pending.effect, expected[i]);
        BITMAP info{};
        ASSERT_EQ(GetObject(Pending.handle, sizeof info, &info), int(sizeof info));
        EXPECT_EQ(info.bmWidth, 40);
        EXPECT_EQ(info.bmHeight, 30);
    }
    EXPECT_EQ(NextIndex, 1) << "the index wraps after the last entry";
}

TEST_F(ReadNextEntryTest, BadEntriesAreSkippedAndTheIndexMovesOn) {
    const std::string picture = WritePicture("sea.png", 8, 8, 0x336699);
    WriteShowList({
        picture,                                            // no effect name
        "/nowhere/missing.png,ブロック",                    // no such file
        WritePicture("notes.txt", 1, 1, 0) + "x,ブロック",  // no such file either
        ",,,",                                              // no tokens at all
    });
    // The missing effect name is found before the file is opened: 1008, not 1010.
    const int expected[] = {1008, 1010, 1010, 1008, 1008};
    // A failed read advances the index too, and after entry 4 it wraps to 1. The fifth read
    // therefore meets entry 1 again and fails with the same 1008.
    const int next[] = {2, 3, 4, 1, 2};
    testing::internal::CaptureStderr();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ReadNextEntry(), expected[i]);
        // A failed read must leave no bitmap pending.
        EXPECT_EQ(Pending.handle, 0);
        EXPECT_EQ(NextIndex, next[i]);
    }
    // Each skip says why on stderr, once, though entry 1 was read twice.
    const std::string said = testing::internal::GetCapturedStderr();
    for (const char* line :
         {"list entry 1 skipped: it has no effect name after its path\n",
          "picture /nowhere/missing.png skipped: not found\n", "notes.txtx skipped: not found\n",
          "list entry 4 skipped: it names no picture\n"}) {
        // The second search starts one past the first hit and so finds only a repeat. If the line
        // is missing, npos + 1 wraps to 0 and the search again finds nothing, so only the first
        // check fails.
        const std::size_t at = said.find(line);
        EXPECT_NE(at, std::string::npos) << line << "\n" << said;
        EXPECT_EQ(said.find(line, at + 1), std::string::npos) << line << "\n" << said;
    }
}

TEST_F(ReadNextEntryTest, AnIndexBeyondTheListFailsOnceThenStartsOver) {
    const std::string picture = WritePicture("sea.png", 8, 8, 0x336699);
    // The list has two entries but the position is 7. The first read decodes nothing and only sets
    // the index back to 1; the second then takes entry 1.
    WriteShowList({picture + ",ブロック", picture + ",市松"}, 7);
    EXPECT_EQ(ReadNextEntry(), 1008);
    EXPECT_EQ(NextIndex, 1);
    EXPECT_EQ(ReadNextEntry(), 0);
    EXPECT_EQ(NextIndex, 2);
}

TEST_F(ReadNextEntryTest, AReadAheadNeverStagedIsFreedByTheNextRead) {
    const std::string picture = WritePicture("sea.png", 8, 8, 0x336699);
    WriteShowList({picture + ",ブロック"});
    // Counted before the first read. With one entry the index wraps, so both reads decode the same
    // picture, and just one more bitmap than now may be alive afterwards. A count of two more
    // would mean the first picture was leaked.
    const std::size_t bitmaps = win16::LiveHandleCount(win16::HandleKind::Bitmap);
    ASSERT_EQ(ReadNextEntry(), 0);
    ASSERT_EQ(ReadNextEntry(), 0);
    EXPECT_EQ(win16::LiveHandleCount(win16::HandleKind::Bitmap), bitmaps + 1);
}

}  // namespace
