// The add-pictures dialog as the user meets it: the real file dialog over a
// directory of real files, opened from the picture list dialog's 追加 button,
// driven by clicks and keys while its modal loop runs.

#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/add_pictures.h"
#include "config/current_directory_path.h"
#include "config/picture_list_dialog.h"
#include "resources/dialog_ids.h"
#include "settings/picture_list.h"
#include "settings/program.h"
#include "tests/config/config_dialog_fixture.h"
#include "win16/kernel/stored_path.h"
#include "win16/user/input_state.h"
#include "win16/user/user.h"

namespace config_test {
namespace {

namespace fs = std::filesystem;
using namespace resources;

constexpr Effect kParallel = 11;

// Records the top-level windows shown meanwhile: their titles and texts.
class ShownWindows : public QObject {
public:
    // Installed on the application object, the filter sees events for its widgets, so it must
    // exist before the window of interest opens.
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    bool Showed(const QString& text) const { return texts_.contains(text); }

protected:
    // Label texts are taken at the moment a window is shown; a text set later is not recorded.
    // Returning false lets the event go on to its receiver.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::Show && widget != nullptr && widget->isWindow())
            for (QLabel* label : widget->findChildren<QLabel*>())
                texts_ << label->text();
        return false;
    }

private:
    QStringList texts_;
};

// Runs the dialogs over a private directory that stands in for the home directory. A test makes
// its files, opens the list with OpenList and drives the file dialog through AddWith, then looks
// at the working list or, after the list's OK, at result_.
class AddPicturesDialogTest : public ConfigDialogTest {
protected:
    AddPicturesDialogTest() {
        // The file dialog starts in the home directory.
        if (const char* home = std::getenv("HOME"))
            saved_home_ = home;
        // Kept apart from the saved text, so that an unset HOME is unset again afterwards rather
        // than left as an empty one.
        had_home_ = std::getenv("HOME") != nullptr;
        // The process number keeps test processes running at the same time out of each other's
        // directories.
        dir_ = fs::temp_directory_path() / ("addpics-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        setenv("HOME", dir_.c_str(), 1);
        saved_cwd_ = fs::current_path();
    }
    ~AddPicturesDialogTest() override {
        // The current directory goes back before dir_ is removed, so the process is not left
        // standing in a deleted directory.
        fs::current_path(saved_cwd_);
        fs::remove_all(dir_);
        if (had_home_)
            setenv("HOME", saved_home_.c_str(), 1);
        else
            unsetenv("HOME");
        ReleaseResultList(result_);
    }

    // The files hold a single byte and no picture: these tests depend on names, not on content.
    void MakeFiles(const std::vector<std::string>& names) const {
        for (const std::string& name : names)
            std::ofstream(dir_ / name) << "x";
    }
    // The picture list dialog over a list of count records.
    HWND OpenList(int count) {
        // The count and the numbered keys must match what LoadPictureList reads. A count of 2
        // gives entries 1 and 2 with the paths /p/1.fif and /p/2.fif, which need not exist.
        std::string ini = "[ミルテア]\r\n総数=" + std::to_string(count) + "\r\n";
        for (int i = 1; i <= count; ++i)
            ini +=
                "組み合わせ" + std::to_string(i) + "=/p/" + std::to_string(i) + ".fif,ブロック\r\n";
        WriteIni(ini);
        const win16::ScopedFarAddress address(&result_);
        list_ =
            Open(IDD_PICTURE_LIST, reinterpret_cast<FARPROC>(PVXSETIMAGESDLGPROC), address.value());
        return list_;
    }
    // Presses 追加 and runs steps one after another inside the modal loops
    // that follow, each given the active window; true when every step ran and
    // 追加 came back.
    bool AddWith(std::vector<std::function<void(HWND)>> steps) {
        // The steps live in shared storage because the timers' closures are copied and may run
        // after this function's own frame has moved on.
        auto shared = std::make_shared<std::vector<std::function<void(HWND)>>>(std::move(steps));
        auto ran = std::make_shared<std::size_t>(0);
        auto next = std::make_shared<std::function<void(std::size_t)>>();
        // The chain holds itself weakly and its timers strongly, so it goes
        // once its last step has run.
        *next = [shared, ran, self = std::weak_ptr(next)](std::size_t i) {
            // One more call than there are steps is scheduled, and it ends the chain here.
            if (i >= shared->size())
                return;
            (*shared)[i](GetActiveWindow());
            *ran = i + 1;
            if (auto step = self.lock())
                QTimer::singleShot(80, [step, i] { (*step)(i + 1); });
        };
        // Set up before the click, which does not return until the dialog closes. The first step
        // comes after about 150 ms and the others at least 80 ms after the one before has
        // finished.
        QTimer::singleShot(150, [next] { (*next)(0); });
        // Steps that leave a dialog open (a failed one) would hold the test
        // until its time runs out: ｷｬﾝｾﾙ whatever is still up.
        auto returned = std::make_shared<bool>(false);
        auto rescue = std::make_shared<std::function<void()>>();
        *rescue = [returned, self = std::weak_ptr(rescue)] {
            // This timer can fire after AddWith has returned, so it looks at shared state first
            // and does nothing once the click is over.
            if (*returned)
                return;
            ADD_FAILURE() << "a dialog was left open";
            SendMessage(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
            // Tried again every 500 ms, since cancelling a message box may just uncover the dialog
            // beneath it.
            if (auto again = self.lock())
                QTimer::singleShot(500, [again] { (*again)(); });
        };
        // The time allowed grows with the steps: two of them give 150 + 160 + 3000 = 3310 ms.
        QTimer::singleShot(static_cast<int>(150 + 80 * shared->size() + 3000),
                           [rescue] { (*rescue)(); });
        Click(list_, IDC_ADD);
        *returned = true;
        // Waiting 100 ms outlasts the 80 ms gap between steps, so a step that falls due just after
        // the dialog closed still runs before the count is compared.
        Pump(100);
        return *ran == shared->size();
    }

    static QListWidget* Files(HWND dialog) {
        return qobject_cast<QListWidget*>(Widget(dialog, IDC_FILES));
    }
    static std::vector<std::string> FileRows(HWND dialog) {
        std::vector<std::string> rows;
        for (int i = 0; i < Files(dialog)->count(); ++i)
            rows.push_back(Files(dialog)->item(i)->text().toStdString());
        return rows;
    }
    // A plain click replaces the selection, and a click with Ctrl adds or removes one row. On an
    // unknown row the assertion leaves this helper but not the step that called it.
    static void ClickFile(HWND dialog, const std::string& row,
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QListWidget* list = Files(dialog);
        const auto found = list->findItems(QString::fromStdString(row), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << row;
        // A row scrolled out of view has no point in the viewport to click on.
        list->scrollToItem(found.front());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(found.front()).center());
    }
    // Sends a real mouse click to the middle of the control rather than a command message, so the
    // control's own handling is tested as well.
    static void Press(HWND dialog, int id) {
        QWidget* widget = Widget(dialog, id);
        ASSERT_NE(widget, nullptr) << id;
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    }
    // Keys as the user gives them: to the dialog, which hands them to the
    // control with the focus.
    static void Keys(HWND dialog,
                     std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys) {
        for (const auto& [key, modifiers] : keys) {
            QTest::keyClick(Face(dialog), key, modifiers);
            // Events are handled between keys, so a focus change made by one key is in place
            // before the next.
            Pump(20);
        }
    }
    // The text of the combo's selected row, UTF-8.
    static std::string ComboText(HWND dialog, int id) {
        // The row is negative when nothing is selected, and the result is then an empty string.
        const LRESULT row = SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
        char text[256] = "";
        const win16::ScopedFarAddress address(text);
        if (row >= 0)
            SendDlgItemMessage(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(row), address.value());
        return test::FromCp932(text);
    }
    // A message box's text (UTF-8) and whether it offers ｷｬﾝｾﾙ.
    static std::string BoxText(HWND box) {
        char text[1024] = "";
        // The box's message is read from its control with the id 0xFFFF.
        GetDlgItemText(box, 0xFFFF, text, sizeof text);
        return test::FromCp932(text);
    }
    static bool BoxHasCancel(HWND box) { return GetDlgItem(box, IDCANCEL) != 0; }
    // The file list tells this dialog from a message box and from the picture list dialog.
    static bool IsFileDialog(HWND window) { return GetDlgItem(window, IDC_FILES) != 0; }

    std::string Dir() const { return dir_.string(); }
    // The records from from on: path and effect.
    std::vector<std::pair<std::string, Effect>> RecordsFrom(int from) const {
        // Reads the dialog's working list, which holds added pictures before the list's OK is
        // pressed, and copies the paths so that later changes to the list do not matter.
        std::vector<std::pair<std::string, Effect>> records;
        const PictureList& list = DialogWorkingList.Records();
        for (int i = from; i < list.count; ++i)
            records.emplace_back(list.records[i].path, list.records[i].effect);
        return records;
    }

    fs::path dir_;
    std::string saved_home_;
    bool had_home_ = false;
    fs::path saved_cwd_;
    ResultList result_;
    HWND list_ = 0;
};

TEST_F(AddPicturesDialogTest, TwoPickedFilesAreAppendedWithTheChosenEffectAndStored) {
    // The names cover upper and lower case extensions, other file types and a hidden file; the
    // three visible .fif files are the ones expected in the rows.
    MakeFiles({"d.fif", "b.fif", "a.FIF", "c.bmp", "notes.txt", ".hidden.fif"});
    OpenList(1);
    std::vector<std::string> rows;
    std::string effect_shown;
    int focus = 0;
    ASSERT_TRUE(AddWith({
        [&](HWND dialog) {
            ASSERT_TRUE(IsFileDialog(dialog));
            rows = FileRows(dialog);
            // エフェクト(&E) leads to the effects; from おまかせ, two up is パラレル.
            Keys(dialog, {{Qt::Key_E, Qt::AltModifier}});
            focus = GetDlgCtrlID(GetFocus());
            Keys(dialog, {{Qt::Key_Up, Qt::NoModifier}, {Qt::Key_Up, Qt::NoModifier}});
            effect_shown = ComboText(dialog, IDC_EFFECT);
            ClickFile(dialog, "a.FIF");
            // Ctrl keeps a.FIF selected while d.fif is added to it.
            ClickFile(dialog, "d.fif", Qt::ControlModifier);
        },
        [&](HWND dialog) { Press(dialog, IDOK); },
    }));
    EXPECT_EQ(rows, (std::vector<std::string>{"a.FIF", "b.fif", "d.fif"}));
    EXPECT_EQ(focus, IDC_EFFECT);
    EXPECT_EQ(effect_shown, "パラレル");
    // Record 0 is the one OpenList stored, so the added ones start at 1.
    EXPECT_EQ(RecordsFrom(1), (std::vector<std::pair<std::string, Effect>>{
                                  {Dir() + "/a.FIF", kParallel}, {Dir() + "/d.fif", kParallel}}));
    EXPECT_EQ(SendDlgItemMessage(list_, IDC_ROWS, LB_GETCOUNT, 0, 0), 3);

    // The list's OK is what fills result_; up to here the additions exist in the working list
    // alone.
    Click(list_, IDC_OK);
    ASSERT_TRUE(result_.filled);
    ASSERT_EQ(SavePictureList(result_.list), 0);
    const std::string stored = ReadIni();
    EXPECT_NE(stored.find("総数=3\r\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("組み合わせ2=" + Dir() + "/a.FIF,パラレル\r\n"), std::string::npos)
        << stored;
    EXPECT_NE(stored.find("組み合わせ3=" + Dir() + "/d.fif,パラレル\r\n"), std::string::npos)
        << stored;
}

TEST_F(AddPicturesDialogTest, ADoubleClickedFileIsAddedAsByOk) {
    MakeFiles({"a.fif", "b.fif"});
    OpenList(0);
    ASSERT_TRUE(AddWith({
        [](HWND dialog) {
            QListWidget* list = Files(dialog);
            // Row 1 is b.fif, as the rows are in alphabetical order. No step presses OK, so the
            // double click must both choose the file and close the dialog.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                               list->visualItemRect(list->item(1)).center());
        },
    }));
    const auto added = RecordsFrom(0);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].first, Dir() + "/b.fif");
}

TEST_F(AddPicturesDialogTest, CancelAddsNothing) {
    MakeFiles({"a.fif", "b.fif"});
    OpenList(2);
    ASSERT_TRUE(AddWith({
        [](HWND dialog) { ClickFile(dialog, "a.fif"); },
        [](HWND dialog) { Press(dialog, IDCANCEL); },
    }));
    EXPECT_EQ(DialogWorkingList.Count(), 2);
    EXPECT_EQ(SendDlgItemMessage(list_, IDC_ROWS, LB_GETCOUNT, 0, 0), 2);
}

TEST_F(AddPicturesDialogTest, OkWithNothingSelectedWarnsAndTheDialogStays) {
    MakeFiles({"a.fif"});
    OpenList(0);
    std::string text;
    // The starting values are the opposite of what is expected, so the checks below cannot pass
    // unless the steps set them.
    bool cancel = true, stayed = false;
    ASSERT_TRUE(AddWith({
        [](HWND dialog) { Press(dialog, IDOK); },
        [&](HWND box) {
            text = BoxText(box);
            cancel = BoxHasCancel(box);
            ClickInActive("OK");
        },
        [&](HWND dialog) {
            stayed = IsFileDialog(dialog);
            Press(dialog, IDCANCEL);
        },
    }));
    EXPECT_EQ(text, "イメージファイルがひとつも選択されていません。");
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(DialogWorkingList.Count(), 0);
}

// Past 499 records the user is asked; ｷｬﾝｾﾙ keeps the dialog and its
// selection, OK takes the first files in list order up to 499.
TEST_F(AddPicturesDialogTest, MoreThanTheListHoldsAsksAndTakesTheFirstAlphabetically) {
    // Created out of order, so that the order of the added records must come from the dialog and
    // not from the order of creation.
    MakeFiles({"e.fif", "c.fif", "a.fif", "d.fif", "b.fif"});
    // 497 records and five files make 502, three more than fit, so two files are taken.
    OpenList(497);
    std::string text;
    bool cancel = false, stayed = false;
    int still_selected = 0;
    ASSERT_TRUE(AddWith({
        [](HWND dialog) { Press(dialog, IDC_SELECT_ALL); },
        [](HWND dialog) { Press(dialog, IDOK); },
        [&](HWND box) {
            text = BoxText(box);
            cancel = BoxHasCancel(box);
            ClickInActive("ｷｬﾝｾﾙ");
        },
        [&](HWND dialog) {
            stayed = IsFileDialog(dialog);
            // Counted after the box was cancelled: all five files must still be selected for the
            // second OK.
            still_selected =
                static_cast<int>(SendDlgItemMessage(dialog, IDC_FILES, LB_GETSELCOUNT, 0, 0));
            Press(dialog, IDOK);
        },
        [](HWND) { ClickInActive("OK"); },
    }));
    EXPECT_EQ(text,
              "イメージファイルの個数が最大登録数の499を越えています。\n"
              "すべて登録できませんが、よろしいでしょうか。");
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(still_selected, 5);
    EXPECT_EQ(DialogWorkingList.Count(), MaxPictures);
    const auto added = RecordsFrom(497);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].first, Dir() + "/a.fif");
    EXPECT_EQ(added[1].first, Dir() + "/b.fif");
}

TEST_F(AddPicturesDialogTest, ExactlyFillingTheListAsksNothing) {
    MakeFiles({"a.fif", "b.fif"});
    // 497 + 2 is exactly 499, the largest count that needs no question.
    OpenList(497);
    bool box = false;
    ASSERT_TRUE(AddWith({
        [](HWND dialog) { Press(dialog, IDC_SELECT_ALL); },
        [](HWND dialog) { Press(dialog, IDOK); },
        [&](HWND active) {
            // This step runs when the file dialog should already be gone. An active window that is
            // neither of the two known dialogs counts as a box, and it is closed so that the test
            // can go on to fail at the check.
            box = active != 0 && !IsFileDialog(active) && active != list_;
            if (box)
                ClickInActive("OK");
        },
    }));
    EXPECT_FALSE(box);
    EXPECT_EQ(DialogWorkingList.Count(), MaxPictures);
}

TEST_F(AddPicturesDialogTest, SelectAllFollowsTheSelectionMadeByHand) {
    MakeFiles({"a.fif", "b.fif"});
    OpenList(0);
    std::vector<UINT> checked;
    // Used as a step of its own after each click, so the check box has had time to follow the
    // selection.
    const auto record = [&checked](HWND dialog) {
        checked.push_back(IsDlgButtonChecked(dialog, IDC_SELECT_ALL));
    };
    ASSERT_TRUE(AddWith({
        [](HWND dialog) { ClickFile(dialog, "a.fif"); },
        record,
        [](HWND dialog) { ClickFile(dialog, "b.fif", Qt::ControlModifier); },
        record,
        [](HWND dialog) { ClickFile(dialog, "b.fif", Qt::ControlModifier); },
        record,
        [](HWND dialog) { Press(dialog, IDCANCEL); },
    }));
    // One of two files selected leaves the box clear, both set it, and taking b.fif away clears it
    // again.
    EXPECT_EQ(checked, (std::vector<UINT>{0, 1, 0}));
}

TEST_F(AddPicturesDialogTest, RandomEffectsDifferFromTheTwoBeforeUnderTheWorkingNotice) {
    std::vector<std::string> names;
    // Twelve files, a to l, give enough draws in a row for the comparison with the two before.
    for (char c = 'a'; c <= 'l'; ++c)
        names.push_back(std::string(1, c) + ".fif");
    MakeFiles(names);
    OpenList(0);
    // Created before the dialog opens, because the notice is gone again by the time AddWith
    // returns.
    ShownWindows shown;
    ASSERT_TRUE(AddWith({
        [](HWND dialog) { Press(dialog, IDC_SELECT_ALL); },
        [](HWND dialog) { Press(dialog, IDOK); },
    }));
    const auto added = RecordsFrom(0);
    ASSERT_EQ(added.size(), names.size());
    for (std::size_t i = 0; i < added.size(); ++i) {
        EXPECT_EQ(added[i].first, Dir() + "/" + names[i]);
        EXPECT_GE(added[i].second, 0);
        EXPECT_LT(added[i].second, EffectCount);
        if (i >= 1) {
            // Neighbours must differ from the second record on, and records two apart from the
            // third on.
            EXPECT_NE(added[i].second, added[i - 1].second) << i;
        }
        if (i >= 2) {
            EXPECT_NE(added[i].second, added[i - 2].second) << i;
        }
    }
    EXPECT_TRUE(shown.Showed("おまかせ作成中です。"));
    // The notice must have ended together with the adding, not merely have been shown.
    EXPECT_EQ(WorkingNoticeActive, 0);
    EXPECT_NE(win16::user::StandardCursorId(GetCursor()), WORD(IDC_WAIT_ID))
        << "the hourglass goes with the notice";
}

TEST_F(AddPicturesDialogTest, ANameCodePage932CannotHoldIsAddedAndReadsBackToTheFile) {
    // The bytes C3 A9 are é in UTF-8, which code page 932 lacks; the dialog is expected to show
    // them as <C3A9>.
    MakeFiles({"caf\xC3\xA9.jpg", "plain.jpg"});
    OpenList(0);
    std::vector<std::string> rows;
    ASSERT_TRUE(AddWith({
        // The second file type is the pictures the show reads besides ours.
        [&](HWND dialog) {
            // ファイルの種類(&K) leads to the types.
            Keys(dialog, {{Qt::Key_K, Qt::AltModifier}, {Qt::Key_Down, Qt::NoModifier}});
        },
        [&](HWND dialog) {
            // Read one step after the type was changed, when the list has been filled again with
            // .jpg files.
            rows = FileRows(dialog);
            ClickFile(dialog, "caf<C3A9>.jpg");
        },
        [](HWND dialog) { Press(dialog, IDOK); },
    }));
    EXPECT_EQ(rows, (std::vector<std::string>{"caf<C3A9>.jpg", "plain.jpg"}));
    const auto added = RecordsFrom(0);
    ASSERT_EQ(added.size(), 1u);
    Click(list_, IDC_OK);
    ASSERT_TRUE(result_.filled);
    ASSERT_EQ(SavePictureList(result_.list), 0);
    PictureList loaded;
    // Loading from the file again shows that the escaped name survives storing, not just the
    // working list.
    ASSERT_EQ(LoadPictureList(loaded), 1);
    win16::StoredPathReading reading;
    ASSERT_TRUE(reading.Read(loaded.records[0].path));
    // The stored path must turn back into the real bytes of the file name, and the file must be
    // found under it.
    EXPECT_EQ(reading.Form(0), Dir() + "/caf\xC3\xA9.jpg");
    EXPECT_TRUE(fs::exists(reading.Form(0)));
    // PictureList has no destructor, so its block is released by hand.
    FreePictureList(loaded);
}

// A name that makes the entry pass the 255 bytes a reader takes is refused
// before anything is appended, the short name picked with it included.
TEST_F(AddPicturesDialogTest, AnEntryTooLongToReadBackRefusesTheWholeSelection) {
    // The length is worked out so that the path alone is 255 bytes whatever the directory: with a
    // 20-byte one, 20 + 1 + 230 + 4 = 255. The comma and the effect name then push the entry over
    // the limit.
    const std::string long_name = std::string(250 - Dir().size(), 'x') + ".fif";
    MakeFiles({"a.fif", long_name});
    OpenList(1);
    std::string text, caption;
    bool stayed = false;
    ASSERT_TRUE(AddWith({
        [](HWND dialog) { Press(dialog, IDC_SELECT_ALL); },
        [](HWND dialog) { Press(dialog, IDOK); },
        [&](HWND box) {
            text = BoxText(box);
            char title[64] = "";
            GetWindowText(box, title, sizeof title);
            caption = test::FromCp932(title);
            ClickInActive("OK");
        },
        [&](HWND dialog) {
            stayed = IsFileDialog(dialog);
            Press(dialog, IDCANCEL);
        },
    }));
    EXPECT_EQ(text, "パス名が長すぎるため、次のファイルは登録できません。\n" + long_name);
    EXPECT_EQ(caption, "ミルテア");
    EXPECT_TRUE(stayed);
    // Still the one record from OpenList: a.fif, which would have fitted, is not added either.
    EXPECT_EQ(DialogWorkingList.Count(), 1);
}

TEST(CurrentDirectoryPathTest, JoinsWithOneSeparatorAtTheRootToo) {
    const fs::path saved = fs::current_path();
    char path[256];
    // The root already ends in a separator, so a plain join would give two.
    fs::current_path("/");
    ASSERT_TRUE(CurrentDirectoryPath("a.fif", path));
    EXPECT_STREQ(path, "/a.fif");
    fs::current_path(fs::temp_directory_path());
    ASSERT_TRUE(CurrentDirectoryPath("a.fif", path));
    EXPECT_EQ(std::string(path), fs::current_path().string() + "/a.fif");
    // One byte past the buffer leaves it empty rather than cut.
    const std::string name(255 - fs::current_path().string().size(), 'n');
    // With a 4-byte directory the name has 251 bytes, and 4 + 1 + 251 = 256 characters leave no
    // room for the terminator in a 256-byte buffer.
    EXPECT_FALSE(CurrentDirectoryPath(name.c_str(), path));
    // The buffer still held the path of the call before, so an empty string shows that the failing
    // call cleared it.
    EXPECT_STREQ(path, "");
    fs::current_path(saved);
}

}  // namespace
}  // namespace config_test
