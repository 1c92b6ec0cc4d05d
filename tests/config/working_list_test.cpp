/*
 * Exercises the list of picture records being edited and its copy into a result list that can be
 * saved. Records are loaded from the INI file or appended, and are then named by RecordRef values,
 * not positions, so a reference stays good while other records come and go. CollectRowsInto takes
 * such references in row order and fills a ResultList, which SavePictureList writes back. Paths
 * are stored in code page 932 and converted for comparison, and GlobalAllocFaults makes
 * allocations fail.
 */
#include "config/working_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/result_list.h"
#include "tests/support/settings_fixture.h"
#include "win16/kernel/memory_faults.h"

namespace {

using test::FromCp932;
using test::ToCp932;

class WorkingListTest : public test::SettingsTest {
protected:
    // Runs after every test, also when result_ was never filled or filling it failed.
    ~WorkingListTest() override { ReleaseResultList(result_); }

    // Returns void because ASSERT_EQ requires it. The second path holds a character whose second
    // byte in code page 932 is 0x5C, the backslash.
    void StoreThree() {
        WriteIni(
            "[ミルテア]\r\n総数=3\r\n組み合わせ1=/p/a.fif,ブロック\r\n"
            "組み合わせ2=/p/表.bmp,ねじれ\r\n組み合わせ3=/p/c.fif,スクロール\r\n");
        ASSERT_EQ(working_.Load(), 3);
    }

    // Gives "(none)" for a reference that finds nothing, so a lost record shows up as a readable
    // mismatch, not a null access.
    std::string PathOf(RecordRef ref) const {
        const PictureEntry* record = working_.Find(ref);
        return record != nullptr ? FromCp932(record->path) : "(none)";
    }

    std::vector<std::string> ResultPaths() const {
        std::vector<std::string> paths;
        for (int i = 0; i < result_.list.count; ++i)
            paths.push_back(FromCp932(result_.list.records[i].path));
        return paths;
    }

    WorkingList working_;
    ResultList result_;
};

TEST_F(WorkingListTest, ReferencesOutliveTheRemovalAndAdditionOfOtherRecords) {
    StoreThree();
    const RecordRef a = working_.RefAt(0), b = working_.RefAt(1), c = working_.RefAt(2);
    EXPECT_NE(a, 0);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    // Position 3 is past the end. The answer 0 means no record, which is why a real reference must
    // differ from 0.
    EXPECT_EQ(working_.RefAt(3), 0);

    EXPECT_TRUE(working_.Remove(b));
    EXPECT_FALSE(working_.Remove(b)) << "a removed record stays removed";
    // With b gone the list holds a and c, so d lands at position 2 and the count is 3 again.
    const RecordRef d = working_.Append(ToCp932("/p/d.fif").c_str(), 11);
    ASSERT_NE(d, 0);
    EXPECT_NE(d, b) << "a new record never takes a removed one's reference";
    EXPECT_EQ(working_.Find(b), nullptr);
    EXPECT_EQ(working_.Find(0), nullptr);
    EXPECT_EQ(PathOf(a), "/p/a.fif");
    EXPECT_EQ(PathOf(c), "/p/c.fif");
    EXPECT_EQ(PathOf(d), "/p/d.fif");
    EXPECT_EQ(working_.Find(d)->effect, 11);
    EXPECT_EQ(working_.Count(), 3);
    // Appended records come after the loaded ones, as the add step expects.
    EXPECT_EQ(working_.RefAt(2), d);

    for (RecordRef ref : {a, c, d})
        EXPECT_TRUE(working_.Remove(ref));
    EXPECT_EQ(working_.Count(), 0);
    EXPECT_EQ(working_.Records().records, nullptr) << "an empty list holds no block";
    // After the block has been given up, an append must be able to start a new one.
    EXPECT_NE(working_.Append("/p/e.fif", 0), 0);
}

TEST_F(WorkingListTest, HoldsAtMost499Records) {
    for (int i = 0; i < MaxPictures; ++i)
        ASSERT_NE(working_.Append(("/p/" + std::to_string(i)).c_str(), 0), 0) << i;
    EXPECT_EQ(working_.Append("/p/one-more", 0), 0);
    EXPECT_EQ(working_.Count(), MaxPictures);
    // Paths carry their index, so this shows that the refused append did not overwrite the last
    // record.
    EXPECT_EQ(PathOf(working_.RefAt(498)), "/p/498");
}

TEST_F(WorkingListTest, AnAppendThatFindsNoMemoryChangesNothing) {
    StoreThree();
    const RecordRef first = working_.RefAt(0);
    {
        // The inner braces end the life of the fault object before the list is examined.
        win16::GlobalAllocFaults faults(0);
        EXPECT_EQ(working_.Append("/p/x.fif", 0), 0);
    }
    EXPECT_EQ(working_.Count(), 3);
    EXPECT_EQ(PathOf(first), "/p/a.fif");
}

TEST_F(WorkingListTest, ALongPathIsCutWithinTheRecord) {
    // The path is 301 bytes long. The record keeps the first 255 and must still end in a zero,
    // since it is read back as a C string.
    const std::string long_path = ToCp932("/" + std::string(300, 'x'));
    const RecordRef ref = working_.Append(long_path.c_str(), 0);
    ASSERT_NE(ref, 0);
    EXPECT_EQ(std::string(working_.Find(ref)->path), long_path.substr(0, 255));
}

TEST_F(WorkingListTest, TheResultListFollowsTheRowsOrder) {
    StoreThree();
    const RecordRef rows[] = {working_.RefAt(2), working_.RefAt(0), working_.RefAt(1)};
    ASSERT_TRUE(CollectRowsInto(result_, working_, rows));
    EXPECT_TRUE(result_.filled);
    EXPECT_EQ(ResultPaths(), (std::vector<std::string>{"/p/c.fif", "/p/a.fif", "/p/表.bmp"}));
    // Row 2 is the record loaded second, so its effect has moved along with its path.
    EXPECT_EQ(result_.list.records[2].effect, 12);
    // The result is a copy: changing the working list afterwards leaves it.
    working_.Release();
    EXPECT_EQ(ResultPaths().front(), "/p/c.fif");
    EXPECT_EQ(SavePictureList(result_.list), 0);
    // Entries are numbered in the result's order: c.fif was loaded as number 3 and is saved as
    // number 1.
    EXPECT_NE(ReadIni().find("組み合わせ1=/p/c.fif,スクロール"), std::string::npos);
}

TEST_F(WorkingListTest, NoRowsGiveAnEmptyButFilledList) {
    ASSERT_TRUE(CollectRowsInto(result_, working_, {}));
    // The count of 0 and the null block look the same after a failure; filled alone tells the two
    // apart.
    EXPECT_TRUE(result_.filled);
    EXPECT_EQ(result_.list.count, 0);
    EXPECT_EQ(result_.list.records, nullptr);
}

// An unfilled result must never be stored: it would wipe the user's list.
TEST_F(WorkingListTest, AResultThatCannotBeFilledStaysUnfilled) {
    StoreThree();
    const RecordRef stale = working_.RefAt(1);
    ASSERT_TRUE(working_.Remove(stale));
    // The valid reference comes first, so a copy abandoned halfway would show as a count of 1.
    const RecordRef with_stale[] = {working_.RefAt(0), stale};
    EXPECT_FALSE(CollectRowsInto(result_, working_, with_stale));
    EXPECT_FALSE(result_.filled);
    EXPECT_EQ(result_.list.count, 0);

    // Both references are valid after the removal, so only the failing allocation can stop this
    // call.
    const RecordRef rows[] = {working_.RefAt(0), working_.RefAt(1)};
    win16::GlobalAllocFaults faults(0);
    EXPECT_FALSE(CollectRowsInto(result_, working_, rows));
    EXPECT_FALSE(result_.filled);
    EXPECT_EQ(result_.list.records, nullptr);
}

}  // namespace
