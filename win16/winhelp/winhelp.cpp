/*
 * Keeps a table of registered help files and shows their topics in help windows. RegisterHelpFile
 * must come first; WinHelp then finds the file by its lower-cased name, picks a topic, and passes
 * its html on to ShowHelpWindow. The lower-cased name also names the help window, so a file reuses
 * one window whoever asks.
 */
#include "win16/winhelp/winhelp.h"

#include <algorithm>
#include <string>
#include <vector>

#include "win16/kernel/text.h"
#include "win16/winhelp/help_window.h"

namespace {

struct HelpFile {
    std::string name;  // lower case: the window's name too
    std::string title;
    std::vector<HelpTopic> topics;
};

std::vector<HelpFile>& HelpFiles() {
    static std::vector<HelpFile> files;
    return files;
}

std::string Lowered(LPCSTR name) {
    std::string lowered(name);
    AnsiLower(lowered.data());
    return lowered;
}

// The pointer leads into the vector, so it holds only until RegisterHelpFile adds another file.
HelpFile* FindHelpFile(LPCSTR name) {
    if (name == nullptr)
        return nullptr;
    const std::string lowered = Lowered(name);
    for (HelpFile& file : HelpFiles()) {
        if (file.name == lowered)
            return &file;
    }
    return nullptr;
}

const HelpTopic* FindTopic(const HelpFile& file, DWORD context) {
    for (const HelpTopic& topic : file.topics) {
        if (topic.context == context)
            return &topic;
    }
    return nullptr;
}

BOOL Show(const HelpFile& file, const HelpTopic* topic) {
    if (topic == nullptr)
        return FALSE;
    return win16::winhelp::ShowHelpWindow(file.name, file.title, topic->html) ? TRUE : FALSE;
}

}  // namespace

BOOL RegisterHelpFile(LPCSTR help_file, const char* title, std::span<const HelpTopic> topics) {
    if (help_file == nullptr || *help_file == '\0' || title == nullptr)
        return FALSE;
    std::vector<HelpTopic> sorted(topics.begin(), topics.end());
    // Sorting brings equal contexts side by side for the check below and puts the lowest first,
    // which HELP_CONTENTS shows: contexts 30, 10, 20 open on 10.
    std::sort(sorted.begin(), sorted.end(),
              [](const HelpTopic& a, const HelpTopic& b) { return a.context < b.context; });
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i].html == nullptr || (i > 0 && sorted[i].context == sorted[i - 1].context))
            return FALSE;
    }
    HelpFile file{Lowered(help_file), title, std::move(sorted)};
    // Registering a name again replaces its title and topics; a window already open keeps its old
    // page until WinHelp next shows one.
    if (HelpFile* known = FindHelpFile(help_file))
        *known = std::move(file);
    else
        HelpFiles().push_back(std::move(file));
    return TRUE;
}

BOOL WinHelp(HWND /*window*/, LPCSTR help_file, UINT command, DWORD data) {
    const HelpFile* file = FindHelpFile(help_file);
    if (file == nullptr)
        return FALSE;
    switch (command) {
        case HELP_CONTEXT:
            return Show(*file, FindTopic(*file, data));
        case HELP_CONTENTS:
            // A file may be registered with no topics, and front() on an empty vector is
            // undefined.
            return Show(*file, file->topics.empty() ? nullptr : &file->topics.front());
        case HELP_QUIT:
            // Quitting help that is not shown is no failure.
            win16::winhelp::CloseHelpWindow(file->name);
            return TRUE;
        default:
            return FALSE;
    }
}
