#include "tools/mirtea-list/picture_check.h"

#include <QLoggingCategory>
#include <QSize>

#include "platform/picture_reader.h"
#include "settings/picture_list.h"
#include "tools/mirtea-list/stored_name.h"

namespace mirtea_list {

namespace {

const char* FitText(EntryFit fit) {
    switch (fit) {
        case EntryFit::Fits:
            break;
        case EntryFit::TooLong:
            return "its stored form, a comma and the effect name pass the 255 bytes the show "
                   "reads";
        case EntryFit::Comma:
            return "the path holds a comma, which would end it when read";
        case EntryFit::LineBreak:
            return "the path holds a line break";
        case EntryFit::LeadingBlank:
            return "the path starts with a blank, which reading drops";
    }
    return "the entry reads back whole";
}

// The show's own decode tells a picture: what it skips, the list should not
// take. A small screen keeps the decode cheap; the checks on the declared
// size and memory do not depend on it.
std::string DecodeRefusal(const std::string& fs_path) {
    // The line for each skipped file says it instead of Qt's readers.
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
        return true;
    }();
    (void)quiet;
    const platform::DecodedPicture decoded = platform::DecodePictureFile(fs_path, QSize(64, 64));
    if (!decoded.picture.image.isNull())
        return {};
    return decoded.why.empty() ? "not a picture this program reads" : decoded.why;
}

}  // namespace

std::string CheckPicture(const std::string& fs_path, Effect effect, std::string& why) {
    std::string stored = StoredName(fs_path, why);
    if (stored.empty())
        return {};
    if (const EntryFit fit = CheckEntry(stored.c_str(), effect); fit != EntryFit::Fits) {
        why = FitText(fit);
        return {};
    }
    why = DecodeRefusal(fs_path);
    return why.empty() ? stored : std::string();
}

}  // namespace mirtea_list
