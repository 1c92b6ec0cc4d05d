/*
 * Looks a help page up by its context, scanning the pages in turn until the first one that
 * matches.
 */
#include "resources/help_pages.h"

#include <algorithm>

namespace resources {

const char* FindHelpPage(unsigned context) {
    const auto pages = HelpPages();
    auto found = std::find_if(pages.begin(), pages.end(),
                              [context](const HelpPage& page) { return page.context == context; });
    return found != pages.end() ? found->html : nullptr;
}

}  // namespace resources
