#include "resources/dialog_templates.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "resources/dialog_ids.h"
#include "win16/user/control_styles.h"
#include "win16/user/window_styles.h"

namespace resources {
namespace {

const DialogTemplate& Template(unsigned id) {
    for (const DialogTemplate& t : DialogTemplates()) {
        if (t.id == id)
            return t;
    }
    ADD_FAILURE() << "no dialog " << id;
    return DialogTemplates()[0];
}

bool IsButtonKind(const DialogItemTemplate& item, DWORD kind) {
    return item.kind == DialogClass::Button && (item.style & BS_TYPEMASK) == kind;
}

// The help button the file dialog itself requires.
constexpr int kFileDialogHelp = 1038;

TEST(DialogTemplatesTest, EveryDialogHoldsItsControlsInsideWithUniqueIds) {
    for (const DialogTemplate& t : DialogTemplates()) {
        SCOPED_TRACE(t.id);
        EXPECT_EQ(t.style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME),
                  WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
        std::set<int> ids;
        int defaults = 0;
        for (const DialogItemTemplate& item : t.items) {
            SCOPED_TRACE(item.id);
            if (item.id != IDC_NONE) {
                EXPECT_TRUE(ids.insert(item.id).second) << "id given twice";
            }
            EXPECT_EQ(item.style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
            // The file dialog's own controls that a template hides: by no
            // size at all, or below what the dialog shows.
            const bool hidden = (item.cx == 0 && item.cy == 0) ||
                                (item.id == kFileDialogHelp && (t.id == 130 || t.id == 160));
            if (hidden)
                continue;
            // A drop-down list's height is its open list's; closed, it is
            // one line, which must lie inside.
            const int shown_cy = item.kind == DialogClass::ComboBox ? 12 : item.cy;
            EXPECT_GE(item.x, 0);
            EXPECT_GE(item.y, 0);
            EXPECT_LE(item.x + item.cx, t.cx);
            EXPECT_LE(item.y + shown_cy, t.cy);
            EXPECT_GT(item.cx, 0);
            EXPECT_GT(item.cy, 0);
            if (IsButtonKind(item, BS_DEFPUSHBUTTON))
                ++defaults;
        }
        // Every dialog but the working notice, which its work ends, can be
        // left; the dialogs a user sets things in also cancel and explain
        // themselves, the notices do not.
        if (t.id != IDD_WORKING) {
            EXPECT_TRUE(ids.contains(IDC_OK));
        }
        if (t.id == IDD_CONFIGURE || t.id == IDD_PICTURE_LIST || t.id == IDD_ADD_PICTURES ||
            t.id == IDD_SOUND) {
            EXPECT_TRUE(ids.contains(IDC_CANCEL) && ids.contains(IDC_HELP_BUTTON));
        }
        EXPECT_LE(defaults, 1);
    }
}

TEST(DialogTemplatesTest, TabOrderAndTabStopsAreTheDialogsOwn) {
    const struct {
        unsigned dialog;
        std::vector<int> order;      // the rows' ids, IDC_NONE for labels and frames
        std::vector<int> tab_stops;  // in that order
    } cases[] = {
        {IDD_CONFIGURE,
         {-1, 100, 101, -1, 105, 104, 106, -1, 111, 112, -1, 107, 108, 1, 2, 119, 113},
         {101, 105, 106, 111, 112, 107, 108, 1, 2, 119}},
        {IDD_PICTURE_LIST,
         {-1, 154, -1, 103, 151, 132, 152, 153, 119, 1, 2},
         {154, 103, 151, 132, 152, 153, 119, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        std::vector<int> order, tab_stops;
        for (const DialogItemTemplate& item : Template(c.dialog).items) {
            order.push_back(item.id);
            if (item.style & WS_TABSTOP)
                tab_stops.push_back(item.id);
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(tab_stops, c.tab_stops);
    }
}

// The arrow keys move within a group: the two background buttons must share
// one, which starts at the picture frame and ends before the list button.
TEST(DialogTemplatesTest, TheBackgroundButtonsFormOneGroup) {
    const auto items = Template(IDD_CONFIGURE).items;
    int group = 0;
    std::vector<int> group_of(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].style & WS_GROUP)
            ++group;
        group_of[i] = group;
    }
    auto index = [&](int id) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].id == id)
                return i;
        }
        return items.size();
    };
    EXPECT_EQ(group_of[index(IDC_BLACK)], group_of[index(IDC_WHITE)]);
    EXPECT_EQ(group_of[index(IDC_BLACK)], group_of[0]);
    EXPECT_NE(group_of[index(IDC_PICTURES)], group_of[index(IDC_WHITE)]);
    EXPECT_TRUE(IsButtonKind(items[index(IDC_BLACK)], BS_AUTORADIOBUTTON));
    EXPECT_TRUE(IsButtonKind(items[index(IDC_WHITE)], BS_AUTORADIOBUTTON));
    // Enter confirms: OK is the default button here.
    EXPECT_TRUE(IsButtonKind(items[index(IDC_OK)], BS_DEFPUSHBUTTON));
    // The sound switch is toggled by the dialog itself, the password switch by the button.
    EXPECT_TRUE(IsButtonKind(items[index(IDC_SOUND_ON)], BS_CHECKBOX));
    EXPECT_TRUE(IsButtonKind(items[index(IDC_PASSWORD_ON)], BS_AUTOCHECKBOX));
}

TEST(DialogTemplatesTest, ThePictureRowsAreOwnerDrawnFromItemData) {
    for (const DialogItemTemplate& item : Template(IDD_PICTURE_LIST).items) {
        if (item.id != IDC_ROWS)
            continue;
        EXPECT_EQ(item.kind, DialogClass::ListBox);
        const DWORD wanted = LBS_NOTIFY | LBS_MULTIPLESEL | LBS_OWNERDRAWFIXED | LBS_USETABSTOPS |
                             LBS_DISABLENOSCROLL | WS_HSCROLL | WS_VSCROLL;
        EXPECT_EQ(item.style & wanted, wanted);
        EXPECT_EQ(item.style & (LBS_HASSTRINGS | LBS_SORT), 0u);
        return;
    }
    ADD_FAILURE() << "no list of rows";
}

}  // namespace
}  // namespace resources
