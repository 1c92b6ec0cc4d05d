// The file dialog on the offscreen Qt backend, driven by real input while its
// modal loop runs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "win16/commdlg/commdlg.h"
#include "win16/kernel/directories.h"
#include "win16/user/qt/qt_backend.h"
#include "win16/user/qt/widget_windows.h"
#include "win16/user/user.h"

namespace win16::commdlg {
namespace {

namespace fs = std::filesystem;

// Each test runs in its own scratch tree, with the strings a request points to held as members, so
// they outlive the call that reads them. A test queues its input through Then, then calls
// GetOpenFileName, which blocks; the queued steps run inside that modal loop, and the checks
// follow once it returns.
class FileDialogTest : public ::testing::Test {
protected:
    // The static local makes the backend start once per process, however often the suite is set
    // up, and keeps its result for the assertion.
    static void SetUpTestSuite() {
        static const bool started = [] {
            // Qt picks its platform plugin when the application object is made, so the variable
            // has to be set before StartQtBackend.
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            // Qt requires argc and argv to stay valid as long as the application object, hence
            // static storage for all three.
            static int argc = 1;
            static char name[] = "commdlg_tests";
            static char* argv[] = {name, nullptr};
            return win16::user::StartQtBackend(argc, argv);
        }();
        ASSERT_TRUE(started);
    }
    void SetUp() override {
        win16::user::ResetMessageQueue();
        // The process id keeps test programs running at the same time out of each other's tree;
        // remove_all then clears what an earlier process with the same id may have left.
        root_ = fs::temp_directory_path() / ("commdlg-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "sub");
        // The names cover upper and lower case for sorting and matching, a type the filter drops,
        // a hidden file, one below sub, and one whose last letter before the dot is two UTF-8
        // bytes.
        for (const char* name :
             {"b.fif", "A.FIF", "c.jpg", ".hidden.fif", "sub/inner.fif", "caf\xC3\xA9.fif"})
            std::ofstream(root_ / name) << "x";
        // The dialog moves the current directory of the whole process, so the old one is noted
        // before any test opens it.
        saved_ = fs::current_path();
    }
    void TearDown() override {
        // Going back comes first, so that the process does not sit in the directory about to be
        // removed.
        fs::current_path(saved_);
        fs::remove_all(root_);
        // Pending Qt events are run before the queue is reset, so messages they post are dropped
        // too and do not reach the next test.
        QApplication::processEvents();
        win16::user::ResetMessageQueue();
    }

    // The result points into filter_, file_ and initial_. A test that wants another starting
    // directory must assign initial_ before calling this, since assigning a string can move the
    // text c_str() pointed to.
    OPENFILENAME Request() {
        OPENFILENAME request{};
        request.lStructSize = sizeof request;
        request.lpstrFilter = filter_;
        // The index counts from 1, so this is the *.fif pair.
        request.nFilterIndex = 1;
        request.lpstrFile = file_;
        request.nMaxFile = sizeof file_;
        request.lpstrInitialDir = initial_.c_str();
        request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
        return request;
    }
    // Runs steps one after another inside the dialog's loop.
    static void Then(std::vector<std::function<void(HWND)>> steps) {
        // The steps move to shared storage because Then returns before any of them has run.
        auto shared = std::make_shared<std::vector<std::function<void(HWND)>>>(std::move(steps));
        auto next = std::make_shared<std::function<void(std::size_t)>>();
        // The step holds itself weakly, the timer that runs it strongly, so
        // the chain goes once its last step has run.
        *next = [shared, self = std::weak_ptr(next)](std::size_t i) {
            // Running past the last step schedules nothing more, which lets go of the last strong
            // reference to the chain.
            if (i >= shared->size())
                return;
            (*shared)[i](GetActiveWindow());
            // The lock succeeds because the timer callback now running holds the function
            // strongly. The window is asked for again at each step, and the 60 ms between steps
            // lets the dialog handle the input just sent.
            if (auto step = self.lock())
                QTimer::singleShot(60, [step, i] { (*step)(i + 1); });
        };
        // Nothing runs until an event loop does, so Then is called before GetOpenFileName and its
        // first step finds the dialog open.
        QTimer::singleShot(100, [next] { (*next)(0); });
    }
    // Gives null when the control is not backed by a QListWidget, as qobject_cast does.
    static QListWidget* List(HWND dialog, int id) {
        return qobject_cast<QListWidget*>(win16::user::qt::ControlWidget(GetDlgItem(dialog, id)));
    }
    // A missing list reads as no rows, so the test fails on its comparison instead of on a null
    // pointer.
    static std::vector<std::string> Rows(HWND dialog, int id) {
        std::vector<std::string> rows;
        QListWidget* list = List(dialog, id);
        for (int i = 0; list != nullptr && i < list->count(); ++i)
            rows.push_back(list->item(i)->text().toStdString());
        return rows;
    }
    // A failed ASSERT leaves only this function, not the test; the later steps still run and can
    // close the dialog.
    static void ClickRow(HWND dialog, int id, const std::string& text, bool twice = false) {
        QListWidget* list = List(dialog, id);
        const auto found = list->findItems(QString::fromStdString(text), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text;
        // visualItemRect answers in viewport coordinates, which is why the clicks go to the
        // viewport and not to the list itself.
        const QPoint at = list->visualItemRect(found.front()).center();
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        else
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // With no position given, QTest clicks the middle of the widget.
    static void Press(HWND dialog, int id) {
        QTest::mouseClick(win16::user::qt::ControlWidget(GetDlgItem(dialog, id)), Qt::LeftButton);
    }

    fs::path root_;
    fs::path saved_;
    // Repeats the expression for root_, because member initialisers run before SetUp has given
    // root_ its value.
    std::string initial_ =
        (fs::temp_directory_path() / ("commdlg-" + std::to_string(getpid()))).string();
    // Labels and patterns alternate, each ended by a null; the null the literal adds by itself is
    // the empty text that ends the list.
    char filter_[40] = "Fractal Files(*.FIF)\0*.fif\0ALL\0*.*\0";
    // Receives the chosen path, or the size needed when the buffer is too small. It starts empty,
    // so a test can tell that nothing was written.
    char file_[256] = "";
};

TEST_F(FileDialogTest, ListsMatchingFilesAndDirectoriesAndEntersOneByDoubleClick) {
    std::vector<std::string> files, directories, inner, after_up;
    std::string shown;
    OPENFILENAME request = Request();
    Then({
        [&](HWND dialog) {
            files = Rows(dialog, lst1);
            directories = Rows(dialog, lst2);
            ClickRow(dialog, lst2, "sub", true);
        },
        [&](HWND dialog) {
            inner = Rows(dialog, lst1);
            char text[256];
            GetDlgItemText(dialog, stc1, text, sizeof text);
            shown = text;
            ClickRow(dialog, lst2, "..", true);
        },
        [&](HWND dialog) {
            after_up = Rows(dialog, lst1);
            ClickRow(dialog, lst1, "b.fif");
        },
        [&](HWND dialog) { Press(dialog, IDOK); },
    });
    // Blocks until the fourth step presses OK; the vectors the steps capture by reference are
    // therefore still alive when they are filled.
    ASSERT_TRUE(GetOpenFileName(&request));
    // Sorted without regard to case, hidden files left out, a name code page
    // 932 cannot hold in its stored form.
    EXPECT_EQ(files, (std::vector<std::string>{"A.FIF", "b.fif", "caf<C3A9>.fif"}));
    EXPECT_EQ(directories, (std::vector<std::string>{"..", "sub"}));
    EXPECT_EQ(inner, std::vector<std::string>{"inner.fif"});
    EXPECT_EQ(shown, (root_ / "sub").string());
    EXPECT_EQ(after_up, files);
    EXPECT_EQ(std::string(file_), (root_ / "b.fif").string());
    EXPECT_EQ(fs::current_path(), root_) << "the current directory follows the one shown";
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogTest, ALongDirectoryShowsItsEndOnOneLineAndKeepsTheWholePath) {
    const fs::path deep = root_ / "a-directory-with-a-long-name" / "another-long-one" / "last";
    fs::create_directories(deep);
    // Assigned before Request takes the pointer to its text.
    initial_ = deep.string();
    std::string stored;
    QString shown;
    bool fits = false;
    OPENFILENAME request = Request();
    Then({
        [&](HWND dialog) {
            char text[256];
            GetDlgItemText(dialog, stc1, text, sizeof text);
            stored = text;
            const auto* label =
                qobject_cast<QLabel*>(win16::user::qt::ControlWidget(GetDlgItem(dialog, stc1)));
            // On failure this ends only the step; the next one still cancels, so the modal loop
            // does not hang.
            ASSERT_NE(label, nullptr);
            shown = label->text();
            // Measured with the label's own font, so the check holds whatever font the offscreen
            // platform supplies.
            fits = label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width() &&
                   !label->wordWrap();
        },
        [&](HWND dialog) { Press(dialog, IDCANCEL); },
    });
    EXPECT_FALSE(GetOpenFileName(&request));
    // The control's text stays the full path while the label draws a shortened one, cut at the
    // front behind an ellipsis (U+2026) so the last directory remains readable.
    EXPECT_EQ(stored, deep.string());
    EXPECT_TRUE(shown.startsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/last"))) << shown.toStdString();
    EXPECT_TRUE(fits) << shown.toStdString();
}

TEST_F(FileDialogTest, CancelAndATooSmallBufferReturnFalseTellingWhy) {
    OPENFILENAME request = Request();
    Then({[](HWND dialog) { Press(dialog, IDCANCEL); }});
    EXPECT_FALSE(GetOpenFileName(&request));
    // Cancel also returns false; the zero code is what tells it from an error.
    EXPECT_EQ(CommDlgExtendedError(), 0u);

    request = Request();
    // Eight bytes cannot hold the path, whose directory name alone begins with the eight
    // characters of "commdlg-".
    request.nMaxFile = 8;
    Then({[](HWND dialog) { ClickRow(dialog, lst1, "A.FIF"); },
          [](HWND dialog) { Press(dialog, IDOK); }});
    EXPECT_FALSE(GetOpenFileName(&request));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    WORD needed = 0;
    // On this error the first two bytes of the buffer hold a count, not text. memcpy reads them
    // without treating a char array as a WORD.
    std::memcpy(&needed, file_, sizeof needed);
    // The count includes the closing null, hence one more than the path's length.
    EXPECT_EQ(needed, (root_ / "A.FIF").string().size() + 1);
}

TEST_F(FileDialogTest, TheHookSeesMessagesFirstAndItsInitGetsTheRequest) {
    // The hook is a plain function pointer, so its lambda can capture nothing and reports through
    // statics.
    static std::vector<UINT> seen;
    static LPARAM init_param = 0;
    static int files_at_init = -1;
    // Statics outlast a run, so a repeated test would otherwise count the earlier messages as
    // well.
    seen.clear();
    OPENFILENAME request = Request();
    request.Flags |= OFN_ENABLEHOOK;
    request.lCustData = 77;
    request.lpfnHook = [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> UINT {
        if (message == WM_INITDIALOG) {
            init_param = lParam;
            files_at_init = static_cast<int>(SendDlgItemMessage(dialog, lst1, LB_GETCOUNT, 0, 0));
        }
        if (message == WM_COMMAND && wParam == IDOK) {
            seen.push_back(message);
            EndDialog(dialog, 1);  // the dialog's own OK never runs
            return 1;
        }
        return 0;
    };
    Then({[](HWND dialog) { Press(dialog, IDOK); }});
    EXPECT_TRUE(GetOpenFileName(&request));
    // The lParam was kept past the call on purpose: it must no longer resolve to the request once
    // GetOpenFileName has returned.
    const auto* given = FarObject<const OPENFILENAME>(init_param);
    EXPECT_EQ(given, nullptr) << "the address lives for the call only";
    EXPECT_EQ(files_at_init, 3) << "the lists are filled before the hook hears of the dialog";
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(file_[0], 0) << "the hook's OK leaves the name to the hook";
}

TEST_F(FileDialogTest, EnterInTheDirectoryListEntersItAndElsewhereIsTheHooksOK) {
    // As the program's hooks do, this one takes every OK for itself.
    static int oks = 0;
    // Reset for repeated runs, as the static keeps its count.
    oks = 0;
    std::string shown_after_enter;
    std::vector<std::string> files_after_enter;
    int oks_after_enter = -1;
    OPENFILENAME request = Request();
    request.Flags |= OFN_ENABLEHOOK;
    request.lpfnHook = [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> UINT {
        if (message == WM_COMMAND && wParam == IDOK) {
            ++oks;
            // LB_ERR means no file is selected. The dialog then stays open, so an OK wrongly sent
            // by Enter in the directory list shows up in the count.
            if (SendDlgItemMessage(dialog, lst1, LB_GETCURSEL, 0, 0) != LB_ERR)
                EndDialog(dialog, 1);
            return 1;
        }
        return 0;
    };
    // The key goes to whichever widget has the focus, which the click in the step before has set.
    const auto enter = [](HWND) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
    Then({
        [&](HWND dialog) { ClickRow(dialog, lst2, "sub"); },
        enter,
        [&](HWND dialog) {
            char text[256];
            GetDlgItemText(dialog, stc1, text, sizeof text);
            shown_after_enter = text;
            files_after_enter = Rows(dialog, lst1);
            // Noted before the second Enter, so the two key presses can be told apart: 0 here, 1
            // at the end.
            oks_after_enter = oks;
            ClickRow(dialog, lst1, "inner.fif");
        },
        enter,
        // Should the dialog still be open, it ends, failing the test.
        [](HWND dialog) { PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); },
    });
    // True comes from the hook's EndDialog with 1; the cancelling last step would make it false.
    EXPECT_TRUE(GetOpenFileName(&request));
    EXPECT_EQ(shown_after_enter, (root_ / "sub").string());
    EXPECT_EQ(files_after_enter, std::vector<std::string>{"inner.fif"});
    EXPECT_EQ(oks_after_enter, 0) << "Enter in the directory list is no OK";
    EXPECT_EQ(oks, 1) << "Enter with a file selected is";
}

// No steps are queued, so each request has to be refused before a dialog opens; an open one would
// have nobody to close it.
TEST_F(FileDialogTest, BadRequestsFailWithTheirCode) {
    OPENFILENAME request = Request();
    request.lStructSize = 10;
    EXPECT_FALSE(GetOpenFileName(&request));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
    // A fresh request undoes the previous fault, leaving one fault per case. Here the hook flag is
    // set while lpfnHook is still null.
    request = Request();
    request.Flags |= OFN_ENABLEHOOK;
    EXPECT_FALSE(GetOpenFileName(&request));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_NOHOOK);
    request = Request();
    request.Flags |= OFN_ENABLETEMPLATE;
    request.hInstance = 0x0999;
    request.lpTemplateName = MAKEINTRESOURCE(555);
    EXPECT_FALSE(GetOpenFileName(&request));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_FINDRESFAILURE);
}

}  // namespace
}  // namespace win16::commdlg
