#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/profile_value.h"
#include "tests/support/temp_config_home.h"
#include "win16/kernel/profile.h"

namespace {

constexpr const char* kFile = "test.ini";

std::string Value(const char* section, const char* key, const char* file = kFile) {
    return test::ProfileValue(section, key, file);
}

// The inode of the file: a replace makes a new one.
ino_t Inode(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(ProfileBatch, ReadsSeeWritesAndTheFileIsReplacedOnce) {
    test::TempConfigHome home;
    home.Write(kFile, "[s]\nold=1\n");
    const std::string path = home.SettingsDir() + "/" + kFile;
    const ino_t before = Inode(path);
    {
        win16::ProfileBatch batch(kFile);
        for (int i = 1; i <= 300; ++i) {
            std::string key = "k" + std::to_string(i);
            ASSERT_TRUE(WritePrivateProfileString("s", key.c_str(), key.c_str(), kFile));
        }
        EXPECT_TRUE(WritePrivateProfileString("s", "old", nullptr, kFile));
        EXPECT_EQ(Value("s", "k150"), "k150");
        EXPECT_EQ(Value("s", "old"), "(none)");
        EXPECT_EQ(GetPrivateProfileInt("s", "k7", 0, kFile), 0);
        // Refused texts are refused inside a batch too.
        EXPECT_FALSE(WritePrivateProfileString("s", "a=b", "v", kFile));
        // Nothing has reached the file yet.
        EXPECT_EQ(home.Read(kFile), "[s]\nold=1\n");
        EXPECT_EQ(Inode(path), before);
        EXPECT_TRUE(batch.Commit());
        EXPECT_NE(Inode(path), before);
        // After Commit the calls go to the file again.
        const ino_t committed = Inode(path);
        EXPECT_TRUE(WritePrivateProfileString("s", "after", "1", kFile));
        EXPECT_NE(Inode(path), committed);
    }
    EXPECT_EQ(Value("s", "k300"), "k300");
    EXPECT_EQ(Value("s", "after"), "1");
    std::string text = home.Read(kFile);
    EXPECT_EQ(text.substr(0, 17), "[s]\r\nk1=k1\r\nk2=k2");
}

TEST(ProfileBatch, NoChangeWritesNothing) {
    test::TempConfigHome home;
    home.Write(kFile, "[s]\nk=1\n");
    const std::string path = home.SettingsDir() + "/" + kFile;
    const ino_t before = Inode(path);
    {
        win16::ProfileBatch batch(kFile);
        EXPECT_TRUE(WritePrivateProfileString("s", "k", "1", kFile));
        EXPECT_TRUE(WritePrivateProfileString("s", "missing", nullptr, kFile));
        EXPECT_EQ(Value("s", "k"), "1");
    }
    EXPECT_EQ(Inode(path), before);
    EXPECT_EQ(home.Read(kFile), "[s]\nk=1\n");

    // A batch that only reads a missing file makes neither file nor directory.
    test::TempConfigHome empty;
    {
        win16::ProfileBatch batch(kFile);
        EXPECT_EQ(Value("s", "k"), "(none)");
    }
    EXPECT_FALSE(std::filesystem::exists(empty.SettingsDir()));
}

TEST(ProfileBatch, DiscardDropsTheWrites) {
    test::TempConfigHome home;
    home.Write(kFile, "[s]\r\nk=1\r\n");
    {
        win16::ProfileBatch batch(kFile);
        EXPECT_TRUE(WritePrivateProfileString("s", "k", "2", kFile));
        batch.Discard();
        EXPECT_EQ(Value("s", "k"), "1");
    }
    EXPECT_EQ(home.Read(kFile), "[s]\r\nk=1\r\n");
}

TEST(ProfileBatch, NestedBatchJoinsTheOuter) {
    test::TempConfigHome home;
    const std::string absolute = home.SettingsDir() + "/" + kFile;
    {
        win16::ProfileBatch outer(kFile);
        EXPECT_TRUE(WritePrivateProfileString("s", "outer", "1", kFile));
        {
            // Another spelling of the same file joins too, without waiting
            // for the lock the outer batch holds.
            win16::ProfileBatch inner(absolute.c_str());
            EXPECT_EQ(Value("s", "outer", absolute.c_str()), "1");
            EXPECT_TRUE(WritePrivateProfileString("s", "inner", "2", absolute.c_str()));
            EXPECT_TRUE(inner.Commit());
        }
        {
            win16::ProfileBatch dropped(kFile);
            EXPECT_TRUE(WritePrivateProfileString("s", "dropped", "3", kFile));
            dropped.Discard();
        }
        EXPECT_EQ(Value("s", "inner"), "2");
        EXPECT_EQ(Value("s", "dropped"), "(none)");
        EXPECT_FALSE(std::filesystem::exists(absolute));
    }
    EXPECT_EQ(home.Read(kFile), "[s]\r\nouter=1\r\ninner=2\r\n");
}

// A process started before the batch, so that it has none, which makes one
// write when told to.
class LaterWriter {
public:
    LaterWriter(const char* section, const char* key, const char* value) {
        EXPECT_EQ(pipe(go_), 0);
        child_ = fork();
        if (child_ == 0) {
            close(go_[1]);
            char signal = 0;
            if (read(go_[0], &signal, 1) != 1)
                _exit(2);
            _exit(WritePrivateProfileString(section, key, value, kFile) ? 0 : 1);
        }
        close(go_[0]);
    }
    void Go() {
        EXPECT_EQ(write(go_[1], "g", 1), 1);
        close(go_[1]);
    }
    bool Running() { return waitpid(child_, &status_, WNOHANG) == 0; }
    bool Succeeded() {
        EXPECT_EQ(waitpid(child_, &status_, 0), child_);
        return WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
    }

private:
    int go_[2] = {-1, -1};
    pid_t child_ = -1;
    int status_ = 0;
};

TEST(ProfileBatch, OtherWritersWaitForTheBatch) {
    test::TempConfigHome home;
    home.Write(kFile, "[s]\r\n");
    LaterWriter child("s", "child", "c");
    {
        win16::ProfileBatch batch(kFile);
        child.Go();
        usleep(200 * 1000);
        EXPECT_TRUE(child.Running()) << "the child did not wait for the lock";
        EXPECT_TRUE(WritePrivateProfileString("s", "parent", "p", kFile));
    }
    EXPECT_TRUE(child.Succeeded());
    EXPECT_EQ(home.Read(kFile), "[s]\r\nparent=p\r\nchild=c\r\n");
}

TEST(ProfileBatch, WithoutDirectoryCommitMakesIt) {
    test::TempConfigHome home;
    LaterWriter child("u", "other", "3");
    {
        // No directory, so no lock: a single write from elsewhere lands first
        // and the batch's edits go on top of it.
        win16::ProfileBatch batch(kFile);
        EXPECT_TRUE(WritePrivateProfileString("s", "k", "1", kFile));
        EXPECT_TRUE(WritePrivateProfileString("t", "j", "2", kFile));
        child.Go();
        EXPECT_TRUE(child.Succeeded());
        EXPECT_TRUE(batch.Commit());
    }
    EXPECT_EQ(home.Read(kFile), "[u]\r\nother=3\r\n\r\n[s]\r\nk=1\r\n\r\n[t]\r\nj=2\r\n");
}

TEST(ProfileTransaction, TwoProcessesLoseNoUpdate) {
    // No settings directory yet: the first writers of a fresh account.
    test::TempConfigHome home;
    constexpr int kRounds = 40;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int child = 0; child < 2; ++child) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(go[1]);
            char signal = 0;
            if (read(go[0], &signal, 1) != 0)
                _exit(2);
            for (int round = 0; round < kRounds; ++round) {
                win16::ProfileTransaction transaction(kFile);
                int count = GetPrivateProfileInt("s", "count", 0, kFile);
                // Time for the other to read the same count, were it let in.
                usleep(200);
                std::string next = std::to_string(count + 1);
                if (!transaction.Held() ||
                    !WritePrivateProfileString("s", "count", next.c_str(), kFile) ||
                    !transaction.Commit())
                    _exit(1);
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    close(go[0]);
    close(go[1]);  // both start at once
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(GetPrivateProfileInt("s", "count", 0, kFile), 2 * kRounds);
}

TEST(ProfileTransaction, OnAFreshAccountOtherWritersWaitForIt) {
    test::TempConfigHome home;  // no settings directory yet
    LaterWriter child("s", "child", "c");
    {
        win16::ProfileTransaction transaction(kFile);
        EXPECT_TRUE(transaction.Held());
        EXPECT_EQ(GetPrivateProfileInt("s", "count", 0, kFile), 0);
        child.Go();
        usleep(200 * 1000);
        EXPECT_TRUE(child.Running()) << "the child wrote between the read and the replace";
        EXPECT_TRUE(WritePrivateProfileString("s", "count", "1", kFile));
    }
    EXPECT_TRUE(child.Succeeded());
    EXPECT_EQ(home.Read(kFile), "[s]\r\ncount=1\r\nchild=c\r\n");
}

TEST(ProfileTransaction, InAnUnlockedBatchItLocksAndTakesOtherWritersIn) {
    test::TempConfigHome home;
    LaterWriter child("s", "other", "3");
    {
        win16::ProfileBatch outer(kFile);  // no directory: no lock yet
        EXPECT_TRUE(WritePrivateProfileString("s", "a", "1", kFile));
        win16::ProfileBatch inner(kFile);
        EXPECT_TRUE(WritePrivateProfileString("s", "b", "2", kFile));
        child.Go();
        EXPECT_TRUE(child.Succeeded());
        {
            win16::ProfileTransaction transaction(kFile);
            ASSERT_TRUE(transaction.Held());
            // The other writer's key is in what the transaction reads, with
            // the batches' writes made on top of it.
            EXPECT_EQ(Value("s", "other"), "3");
            EXPECT_EQ(Value("s", "b"), "2");
            EXPECT_TRUE(WritePrivateProfileString("s", "t", "4", kFile));
        }
        // The inner batch began before the other writer's key came; dropping
        // it must not drop that key.
        inner.Discard();
        EXPECT_EQ(Value("s", "other"), "3");
        EXPECT_EQ(Value("s", "b"), "(none)");
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(home.Read(kFile), "[s]\r\nother=3\r\na=1\r\n");
}

}  // namespace
