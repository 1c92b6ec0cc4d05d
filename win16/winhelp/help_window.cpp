#include "win16/winhelp/help_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <map>
#include <string>

namespace win16::winhelp {
namespace {

class HelpWindow : public QTextBrowser {
public:
    explicit HelpWindow(std::string_view name) {
        setObjectName(QString::fromUtf8(std::string(kHelpWindowPrefix) + std::string(name)));
        // Our pages link nowhere; a stray link must not wander off them.
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setFrameShape(QFrame::NoFrame);
        document()->setDocumentMargin(12);
        resize(520, 600);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QTextBrowser::keyPressEvent(event);
    }
};

// The application deletes its top-level widgets when it ends; the pointers
// then read null instead of dangling.
std::map<std::string, QPointer<HelpWindow>, std::less<>>& Windows() {
    static auto* windows = new std::map<std::string, QPointer<HelpWindow>, std::less<>>;
    return *windows;
}

bool HaveWidgets() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

bool ShowHelpWindow(std::string_view name, std::string_view title, std::string_view html) {
    if (!HaveWidgets())
        return false;
    QPointer<HelpWindow>& window = Windows()[std::string(name)];
    if (window.isNull())
        window = new HelpWindow(name);
    window->setHtml(QString::fromUtf8(html.data(), qsizetype(html.size())));
    const QString base = QString::fromUtf8(title.data(), qsizetype(title.size()));
    const QString page = window->documentTitle();
    window->setWindowTitle(page.isEmpty() ? base : page + " - " + base);
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

bool CloseHelpWindow(std::string_view name) {
    const auto found = Windows().find(name);
    if (found == Windows().end() || found->second.isNull() || !found->second->isVisible())
        return false;
    found->second->close();
    return true;
}

}  // namespace win16::winhelp

#if defined(__SANITIZE_ADDRESS__)
// The text browser loads fonts, and fontconfig keeps blocks of its
// configuration to the end of the process where the leak checker cannot see
// them. Weak, so the drawing layer's own list of such libraries wins in a
// program that links both.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
