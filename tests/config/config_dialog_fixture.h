#pragma once

// The program's dialogs on the offscreen Qt platform, with its templates,
// resources and procedures, over a scratch settings directory: open them
// modeless or modal, click and type on their real widgets, and let the queue
// run as the program's loop would.

#include <QWidget>
#include <functional>
#include <string>

#include "tests/support/settings_fixture.h"
#include "win16/user/user_types.h"

namespace config_test {

class ConfigDialogTest : public test::SettingsTest {
protected:
    static void SetUpTestSuite();
    ConfigDialogTest();
    ~ConfigDialogTest() override;

    // The dialog made modeless from template id with procedure, shown.
    HWND Open(unsigned id, FARPROC procedure, LPARAM init = 0);
    static void Pump(int ms = 40);
    static QWidget* Widget(HWND dialog, int id);
    // The dialog's own widget, where its keys arrive.
    static QWidget* Face(HWND dialog);
    static void Click(HWND dialog, int id);
    static std::string Text(HWND dialog, int id);  // UTF-8
    // Runs step once the next modal loop is running (a message box, a
    // sub-dialog), from inside that loop.
    static void WhenModal(std::function<void()> step, int delay_ms = 80);
    // The active dialog's button whose text is text, clicked.
    static void ClickInActive(const QString& text);

private:
    HWND opened_ = 0;
};

}  // namespace config_test
