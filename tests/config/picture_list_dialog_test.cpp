#include "config/picture_list_dialog.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <string>
#include <vector>

#include "config/config_dialog.h"
#include "config/drag_list.h"
#include "resources/dialog_ids.h"
#include "settings/program.h"
#include "settings/settings.h"
#include "tests/config/config_dialog_fixture.h"
#include "win16/user/qt/dialog_units_qt.h"
#include "win16/user/user.h"

namespace config_test {
namespace {

using namespace resources;

const auto kPictureList = reinterpret_cast<FARPROC>(PVXSETIMAGESDLGPROC);

// "組み合わせ1=/p/1.fif,<effect>" and so on, for count pictures.
std::string StoredList(int count, const char* effect = "ブロック") {
    std::string ini = "[ミルテア]\r\n総数=" + std::to_string(count) + "\r\n";
    for (int i = 1; i <= count; ++i)
        ini += "組み合わせ" + std::to_string(i) + "=/p/" + std::to_string(i) + ".fif," + effect +
               "\r\n";
    return ini;
}

class PictureListTest : public ConfigDialogTest {
protected:
    ~PictureListTest() override { ReleaseResultList(result_); }

    HWND OpenList() {
        const win16::ScopedFarAddress address(&result_);
        dialog_ = Open(IDD_PICTURE_LIST, kPictureList, address.value());
        return dialog_;
    }
    LRESULT List(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendDlgItemMessage(dialog_, IDC_ROWS, message, wParam, lParam);
    }
    QListWidget* Rows() const { return qobject_cast<QListWidget*>(Widget(dialog_, IDC_ROWS)); }
    // Rows are as wide as the horizontal extent, wider than the list: a user
    // points at the part that shows.
    QPoint RowCentre(int row) const {
        return {Rows()->viewport()->width() / 2,
                Rows()->visualItemRect(Rows()->item(row)).center().y()};
    }
    void ClickRow(int row, Qt::MouseButton button = Qt::LeftButton) const {
        QTest::mouseClick(Rows()->viewport(), button, Qt::NoModifier, RowCentre(row));
        Pump();
    }
    // Adds row to the selection as a click does, notification included.
    void Select(int row) const {
        List(LB_SETSEL, TRUE, MAKELONG(static_cast<WORD>(row), 0));
        SendMessage(dialog_, WM_COMMAND, IDC_ROWS,
                    MAKELONG(GetDlgItem(dialog_, IDC_ROWS), LBN_SELCHANGE));
    }
    // The rows as the user reads them: number, effect and path, in row order.
    std::vector<std::string> RowTexts() const {
        std::vector<std::string> texts;
        for (LRESULT i = 0; i < List(LB_GETCOUNT); ++i) {
            const PictureEntry* record = DialogWorkingList.Find(
                static_cast<RecordRef>(List(LB_GETITEMDATA, static_cast<WPARAM>(i))));
            if (record == nullptr) {
                texts.push_back("(none)");
                continue;
            }
            char text[RowTextSize];
            FormatRowText(static_cast<int>(i), *record, text);
            texts.push_back(test::FromCp932(text));
        }
        return texts;
    }
    // Just the pictures' numbers in the stored list, in row order: "13" for
    // /p/1.fif then /p/3.fif.
    std::string Order() const {
        std::string order;
        for (const std::string& text : RowTexts())
            order += text.substr(text.rfind('/') + 1, text.rfind('.') - text.rfind('/') - 1);
        return order;
    }
    std::vector<short> Selected() const {
        std::vector<short> rows(MaxPictures);
        const win16::ScopedFarAddress address(rows.data());
        const LRESULT n = List(LB_GETSELITEMS, rows.size(), address.value());
        rows.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return rows;
    }
    bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(dialog_, id)) != 0; }
    // Deletes the selection, answering the question with OK.
    void DeleteConfirmed() const {
        WhenModal([] { ClickInActive("OK"); });
        SendMessage(dialog_, WM_COMMAND, IDC_DELETE, MAKELONG(GetDlgItem(dialog_, IDC_DELETE), 0));
        Pump(100);
    }

    ResultList result_;
    HWND dialog_ = 0;
};

TEST_F(PictureListTest, DeletingRenumbersTheRowsAndOkHandsThemOnInRowOrder) {
    WriteIni(StoredList(5));
    OpenList();
    EXPECT_FALSE(Enabled(IDC_DELETE));
    Select(1);
    Select(3);
    EXPECT_EQ(Selected(), (std::vector<short>{1, 3}));
    EXPECT_TRUE(Enabled(IDC_DELETE));
    EXPECT_EQ(IsDlgButtonChecked(dialog_, IDC_SELECT_ALL), 0u);

    // ｷｬﾝｾﾙ to the question keeps every row.
    WhenModal([] { ClickInActive("ｷｬﾝｾﾙ"); });
    Click(dialog_, IDC_DELETE);
    Pump(100);
    EXPECT_EQ(Order(), "12345");

    DeleteConfirmed();
    EXPECT_EQ(RowTexts(),
              (std::vector<std::string>{"001\tブロック\t/p/1.fif", "002\tブロック\t/p/3.fif",
                                        "003\tブロック\t/p/5.fif"}));
    EXPECT_EQ(DialogWorkingList.Count(), 3) << "one record per row";
    EXPECT_FALSE(Enabled(IDC_DELETE));

    const std::string stored = ReadIni();
    Click(dialog_, IDC_OK);
    ASSERT_TRUE(result_.filled);
    ASSERT_EQ(result_.list.count, 3);
    EXPECT_STREQ(result_.list.records[1].path, "/p/3.fif");
    EXPECT_EQ(ReadIni(), stored) << "the caller stores the list, not this dialog";
}

TEST_F(PictureListTest, AFullListDisablesAddUntilARowIsDeleted) {
    WriteIni(StoredList(MaxPictures));
    OpenList();
    EXPECT_EQ(List(LB_GETCOUNT), MaxPictures);
    EXPECT_FALSE(Enabled(IDC_ADD));
    List(LB_SETSEL, TRUE, MaxPictures - 1);
    DeleteConfirmed();
    EXPECT_TRUE(Enabled(IDC_ADD));
    EXPECT_EQ(DialogWorkingList.Count(), MaxPictures - 1);
}

TEST_F(PictureListTest, AnEmptyListOffersAddAndDeleteAsksNothing) {
    WriteIni("[ミルテア]\r\n");
    OpenList();
    EXPECT_TRUE(Enabled(IDC_ADD));
    EXPECT_FALSE(Enabled(IDC_DELETE));
    Click(dialog_, IDC_SELECT_ALL);
    EXPECT_TRUE(Enabled(IDC_DELETE));
    // No question: a message box would hold this click's loop until the
    // test's time runs out.
    Click(dialog_, IDC_DELETE);
    EXPECT_EQ(List(LB_GETCOUNT), 0);
    Click(dialog_, IDC_OK);
    EXPECT_TRUE(result_.filled);
    EXPECT_EQ(result_.list.count, 0);
}

TEST_F(PictureListTest, AddedRowsAreTheOnlySelectedOnes) {
    struct Case {
        int stored;
        UINT all_checked;
    };
    for (const Case& c : {Case{5, 0}, Case{0, 1}}) {
        WriteIni(StoredList(c.stored));
        OpenList();
        if (c.stored > 0)
            Select(0);  // deselected by the adding
        for (const char* path : {"/q/a.fif", "/q/b.fif", "/q/c.fif"})
            DialogWorkingList.Append(path, 2);
        ShowAddedRows(dialog_, c.stored);
        std::vector<short> added;
        for (short row = static_cast<short>(c.stored); row < c.stored + 3; ++row)
            added.push_back(row);
        EXPECT_EQ(Selected(), added) << c.stored;
        EXPECT_TRUE(Enabled(IDC_DELETE));
        EXPECT_EQ(IsDlgButtonChecked(dialog_, IDC_SELECT_ALL), c.all_checked) << c.stored;
        EXPECT_EQ(RowTexts().back(),
                  "00" + std::to_string(c.stored + 3) + "\tフェイドイン\t/q/c.fif");
        Click(dialog_, IDC_CANCEL);
        DestroyWindow(dialog_);
    }
}

TEST_F(PictureListTest, TheChosenEffectChangesExactlyTheSelectedRows) {
    WriteIni(StoredList(5, "スクロール"));
    OpenList();
    // A change with nothing selected changes nothing.
    SendMessage(dialog_, WM_COMMAND, IDC_EFFECT,
                MAKELONG(GetDlgItem(dialog_, IDC_EFFECT), CBN_SELCHANGE));
    Select(1);
    Select(3);
    // Alt+I, the list label's mnemonic, reaches the combo that follows it;
    // the down arrow chooses ブロック.
    QTest::keyClick(Face(dialog_), Qt::Key_I, Qt::AltModifier);
    Pump();
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, IDC_EFFECT));
    QTest::keyClick(Face(dialog_), Qt::Key_Down);
    Pump();
    std::vector<std::string> effects;
    for (const std::string& text : RowTexts())
        effects.push_back(text.substr(4, text.rfind('\t') - 4));
    EXPECT_EQ(effects, (std::vector<std::string>{"スクロール", "ブロック", "スクロール", "ブロック",
                                                 "スクロール"}));
}

TEST_F(PictureListTest, TabFollowsTheTemplateAndMnemonicsActOnTheirControls) {
    WriteIni(StoredList(3));
    OpenList();
    SetFocus(GetDlgItem(dialog_, IDC_RANDOM));
    // 削除 is disabled, so Tab passes it.
    std::vector<int> order;
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(Face(dialog_), Qt::Key_Tab);
        Pump(20);
        order.push_back(GetDlgCtrlID(GetFocus()));
    }
    EXPECT_EQ(order,
              (std::vector<int>{IDC_EFFECT, IDC_ROWS, IDC_SELECT_ALL, IDC_ADD, IDC_HELP_BUTTON,
                                IDC_OK, IDC_CANCEL, IDC_RANDOM, IDC_EFFECT}));
    QTest::keyClick(Face(dialog_), Qt::Key_Tab, Qt::ShiftModifier);
    Pump(20);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, IDC_RANDOM));

    QTest::keyClick(Face(dialog_), Qt::Key_S, Qt::AltModifier);
    Pump();
    EXPECT_EQ(IsDlgButtonChecked(dialog_, IDC_SELECT_ALL), 1u);
    EXPECT_EQ(Selected().size(), 3u);
    EXPECT_TRUE(Enabled(IDC_DELETE));
    QTest::keyClick(Face(dialog_), Qt::Key_R, Qt::AltModifier);
    Pump();
    EXPECT_EQ(IsDlgButtonChecked(dialog_, IDC_RANDOM), 1u);
}

// Real mouse input on the list: press on a row, move, release on another.
// The UI font is one whose height at twice the density is no whole number of
// logical pixels.
class DragTest : public PictureListTest {
protected:
    void SetUp() override {
        QFont font = original_font_;
        font.setPointSize(11);
        QApplication::setFont(font);
        win16::user::qt::MeasureDialogFont();
        WriteIni(StoredList(6));
        OpenList();
    }
    void TearDown() override {
        QApplication::setFont(original_font_);
        win16::user::qt::MeasureDialogFont();
    }
    QWidget* Viewport() const { return Rows()->viewport(); }
    void Press(QPoint at) const {
        QTest::mousePress(Viewport(), Qt::LeftButton, Qt::NoModifier, at);
        Pump();
    }
    void Move(QPoint to) const {
        QTest::mouseMove(Viewport(), to);
        Pump();
    }
    void Release(QPoint at) const {
        QTest::mouseRelease(Viewport(), Qt::LeftButton, Qt::NoModifier, at);
        Pump();
    }

    const QFont original_font_ = QApplication::font();
};

// The pointer's place on the screen is tested against the windows' places:
// they must be where Qt shows the widgets, the dialog's frame, the list's
// border and its rows wider than the list notwithstanding.
TEST_F(DragTest, TheListsWindowIsWhereItsWidgetShows) {
    Pump();  // the rows painted, as wide as the horizontal extent
    const HWND list = GetDlgItem(dialog_, IDC_ROWS);
    const qreal ratio = Rows()->devicePixelRatioF();
    const auto device = [ratio](QPoint logical) { return (QPointF(logical) * ratio).toPoint(); };
    // The window may lie between the logical pixels the widget stands on.
    const QPoint corner = device(Rows()->mapToGlobal(QPoint(0, 0)));
    const QPoint far_corner =
        device(Rows()->mapToGlobal(QPoint(Rows()->width(), Rows()->height())));
    RECT shown{};
    GetWindowRect(list, &shown);
    const double within = ratio - 1;
    EXPECT_NEAR(shown.left, corner.x(), within);
    EXPECT_NEAR(shown.top, corner.y(), within);
    EXPECT_NEAR(shown.right, far_corner.x(), within);
    EXPECT_NEAR(shown.bottom, far_corner.y(), within);
    // The client area is where the rows are measured from, to the pixel.
    POINT client{0, 0};
    ClientToScreen(list, &client);
    EXPECT_EQ(QPoint(client.x, client.y), device(Viewport()->mapToGlobal(QPoint(0, 0))));
    // Right of the list, inside the dialog.
    const QPoint beside = device(Face(dialog_)->mapToGlobal(
        QPoint(Face(dialog_)->width() - 2, Rows()->geometry().center().y())));
    EXPECT_EQ(WindowFromPoint(POINT{beside.x(), beside.y()}), dialog_);
}

TEST_F(DragTest, ADraggedRowEndsWhereItIsDroppedAndTheNumbersFollow) {
    // The drop lands on the row the pointer is over, up to the row's first
    // and last pixel line.
    struct Case {
        int from, to;
        bool at_bottom_edge;
        const char* order;
    };
    const HCURSOR class_cursor =
        static_cast<HCURSOR>(GetClassWord(GetDlgItem(dialog_, IDC_ROWS), GCW_HCURSOR));
    for (const Case& c : {Case{1, 4, true, "134526"}, Case{4, 1, false, "152346"}}) {
        Click(dialog_, IDC_SELECT_ALL);  // checked: every row selected
        Click(dialog_, IDC_SELECT_ALL);  // unchecked: none
        const std::string before = Order();
        Press(RowCentre(c.from));
        // However small, the first move starts the drag with cursor 700.
        Move(RowCentre(c.from) + QPoint(1, 0));
        EXPECT_EQ(DragActive, 1);
        EXPECT_NE(DragCursor, 0);
        EXPECT_EQ(GetCursor(), DragCursor);
        const QRect target = Rows()->visualItemRect(Rows()->item(c.to));
        const QPoint drop(RowCentre(c.to).x(), c.at_bottom_edge ? target.bottom() : target.top());
        Move(drop);
        // The layer shows the drag cursor over the list, not only holds it.
        EXPECT_EQ(Viewport()->cursor().shape(), Qt::BitmapCursor);
        Release(drop);
        EXPECT_EQ(Viewport()->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(Order(), c.order) << before;
        EXPECT_EQ(Selected(), (std::vector<short>{static_cast<short>(c.to)}));
        const std::vector<std::string> texts = RowTexts();
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i].substr(0, 3), "00" + std::to_string(i + 1));
        EXPECT_EQ(DragActive, 0);
        EXPECT_EQ(DragCursor, 0);
        EXPECT_EQ(GetClassWord(GetDlgItem(dialog_, IDC_ROWS), GCW_HCURSOR), class_cursor);
        // Back to 1..6 for the next case.
        WriteIni(StoredList(6));
        Click(dialog_, IDC_CANCEL);
        DestroyWindow(dialog_);
        OpenList();
    }
}

TEST_F(DragTest, ReleasingOffTheListOrPressingASelectedRowMovesNothing) {
    // Released over the dialog below the list.
    Press(RowCentre(1));
    Move(RowCentre(3));
    const QPoint below(RowCentre(1).x(), Viewport()->height() + 40);
    Move(below);
    Release(below);
    EXPECT_EQ(Order(), "123456");
    EXPECT_EQ(DragCursor, 0);
    EXPECT_NE(GetCursor(), 0);

    // Row 3 selected: pressing it and moving only deselects it.
    ClickRow(2);
    ASSERT_EQ(Selected(), (std::vector<short>{1, 2}));
    Press(RowCentre(2));
    Move(RowCentre(4));
    EXPECT_EQ(DragActive, 0);
    Release(RowCentre(4));
    EXPECT_EQ(Order(), "123456");
    EXPECT_EQ(Selected(), (std::vector<short>{1}));
}

TEST_F(DragTest, ARightClickClearsTheSelectionAndOnlyArrowsAndSpaceReachTheList) {
    Click(dialog_, IDC_SELECT_ALL);
    ASSERT_TRUE(Enabled(IDC_DELETE));
    ClickRow(2, Qt::RightButton);
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(Enabled(IDC_DELETE));
    EXPECT_EQ(IsDlgButtonChecked(dialog_, IDC_SELECT_ALL), 0u);

    ClickRow(1);
    const LRESULT caret = List(LB_GETCURSEL);
    for (const Qt::Key key : {Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_A}) {
        QTest::keyClick(Face(dialog_), key);
        Pump(20);
        EXPECT_EQ(List(LB_GETCURSEL), caret) << key;
    }
    QTest::keyClick(Face(dialog_), Qt::Key_Down);
    QTest::keyClick(Face(dialog_), Qt::Key_Space);
    Pump();
    EXPECT_EQ(List(LB_GETCURSEL), caret + 1);
    EXPECT_EQ(Selected(), (std::vector<short>{1, 2}));
}

// Through the configuration dialog: OK stores the rows at once, ｷｬﾝｾﾙ
// stores nothing and keeps the random-effect mode.
TEST_F(PictureListTest, OnlyOkOfTheListStoresItAndCancelKeepsTheMode) {
    for (const int ending : {IDC_OK, IDC_CANCEL}) {
        const std::string stored = StoredList(3);
        WriteIni(stored);
        RandomEffects = 0;
        HWND list = 0;
        WhenModal([&] {
            list = GetActiveWindow();
            SendDlgItemMessage(list, IDC_ROWS, LB_SETSEL, TRUE, 0);
            SendMessage(list, WM_COMMAND, IDC_DELETE, 0);
            CheckDlgButton(list, IDC_RANDOM, 1);
            SendMessage(list, WM_COMMAND, static_cast<WPARAM>(ending), 0);
        });
        WhenModal([] { ClickInActive("OK"); }, 200);
        EXPECT_EQ(EditPictureList(0), ending);
        EXPECT_NE(list, 0);
        const std::string ini = ReadIni();
        if (ending == IDC_OK) {
            EXPECT_NE(ini.find("総数=2\r\n"), std::string::npos) << ini;
            EXPECT_NE(ini.find("組み合わせ1=/p/2.fif"), std::string::npos) << ini;
            EXPECT_EQ(RandomEffects, 1);
        } else {
            EXPECT_EQ(ini, stored);
            EXPECT_EQ(RandomEffects, 0);
        }
    }
}

}  // namespace
}  // namespace config_test
