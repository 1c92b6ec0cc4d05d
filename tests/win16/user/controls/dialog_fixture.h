#pragma once

// Dialogs on the offscreen Qt backend: templates of a test module, a dialog
// procedure that writes down the commands it gets, and pumps that run the
// queue and Qt as a program's loop would.

#include <gtest/gtest.h>

#include <QWidget>
#include <functional>
#include <span>
#include <vector>

#include "win16/user/control_styles.h"
#include "win16/user/dialog_template.h"
#include "win16/user/user.h"

namespace win16::user::controls::testing {

inline constexpr HINSTANCE kTestModule = 0x0777;

struct Command {
    int id;
    WORD code;
    HWND control;
};

// Dialog 10: a label and an edit, two radio buttons in a group, an automatic
// and a plain check box, and OK (default), ｷｬﾝｾﾙ and a help button.
inline constexpr WORD kFormDialog = 10;
enum FormIds : int {
    kLabel = 100,
    kEdit = 101,
    kBlack = 102,
    kWhite = 103,
    kSound = 104,
    kPassword = 105,
    kHelp = 119,
};
std::span<const DialogTemplate> FormTemplates();

class DialogTest : public ::testing::Test {
public:
    // What the recording dialog procedure saw.
    static std::vector<Command>& Commands();
    // Called for every message before the record; return true to answer
    // TRUE and stop there.
    static std::function<bool(HWND, UINT, WPARAM, LPARAM)>& Extra();
    static BOOL RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Registers the templates as the test module's and makes dialog id
    // modeless, shown and active.
    HWND Open(std::span<const DialogTemplate> templates, WORD id);
    // Takes and handles what the queue holds, letting Qt run, for about ms.
    static void Pump(HWND dialog, int ms = 30);
    static QWidget* Widget(HWND dialog, int id);
    // The commands with code, in order, of one control id.
    static std::vector<WORD> CodesOf(int id);

private:
    std::vector<HWND> dialogs_;
};

}  // namespace win16::user::controls::testing
