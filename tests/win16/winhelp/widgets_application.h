#pragma once

// A Qt widget application on the offscreen platform for the help windows'
// tests, made before any test runs (so nothing makes a plainer application
// first) and kept for the rest of the process.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBrowser>
#include <cstdlib>
#include <string>

#include "win16/winhelp/help_window.h"

namespace help_test {

class WidgetsApplication : public ::testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance() != nullptr)
            return;
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "help_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
};

inline ::testing::Environment* const kWidgetsApplication =
    ::testing::AddGlobalTestEnvironment(new WidgetsApplication);

// The help window called name, shown or not; nullptr when none was made.
inline QTextBrowser* HelpWindowNamed(const std::string& name) {
    const QString wanted = QString::fromUtf8(std::string(win16::winhelp::kHelpWindowPrefix) + name);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == wanted)
            return qobject_cast<QTextBrowser*>(widget);
    }
    return nullptr;
}

inline int HelpWindowCount() {
    int count = 0;
    const QString prefix = QString::fromUtf8(std::string(win16::winhelp::kHelpWindowPrefix));
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += widget->objectName().startsWith(prefix);
    return count;
}

}  // namespace help_test
