#pragma once

// The help pages, one per help context: HTML for the help window's text
// browser, in UTF-8. The pages are resources/help/context-N.html.

#include <span>

namespace resources {

struct HelpPage {
    unsigned context;
    const char* html;  // UTF-8
};

// Every page, by ascending context.
std::span<const HelpPage> HelpPages();

// The page of context; nullptr when there is none.
const char* FindHelpPage(unsigned context);

}  // namespace resources
