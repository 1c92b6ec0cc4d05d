/*
 * Checks the text handling behind the file dialog without opening one. Filter strings are split
 * into label and pattern pairs, and names are matched against such patterns. The place tests read
 * directories out of a user-dirs text and assign paths to the nearest listed place. All of them
 * work on literals, so no file on disk matters.
 */
#include "win16/commdlg/file_filter.h"

#include <gtest/gtest.h>

#include "win16/commdlg/places.h"

namespace win16::commdlg {
namespace {

TEST(FileFilterTest, PairsEndAtTheFirstEmptyText) {
    // The two nulls after *.* form the empty text that ends the list, so two pairs come out and
    // "ignored" is not read.
    const char filter[] = "Fractal Files(*.FIF)\0*.fif\0ALL Files(*.*)\0*.*\0\0ignored\0*.x\0";
    const std::vector<FilterPair> pairs = ParseFilter(filter);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].label, "Fractal Files(*.FIF)");
    EXPECT_EQ(pairs[1].patterns, "*.*");
    EXPECT_TRUE(ParseFilter(nullptr).empty());
}

TEST(FileFilterTest, NamesMatchWithLettersOfAnyCase) {
    struct Case {
        const char* patterns;
        const char* name;
        bool matches;
    };
    // Patterns are split at semicolons, a space after one is skipped, and an empty list matches
    // nothing.
    const Case cases[] = {
        {"*.fif", "SEA.FIF", true},
        {"*.fif", "sea.Fif", true},
        {"*.fif", "sea.fifx", false},
        {"*.bmp;*.jpg", "photo.JPG", true},
        {"*.bmp; *.jpg", "photo.jpg", true},
        {"*.bmp;*.jpg", "photo.png", false},
        {"*.*", "README", true},  // dotless names too, as the old system did
        {"*.wav", "caf\xC3\xA9.WAV", true},
        {"", "a.fif", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NamePatterns(c.patterns).Matches(c.name), c.matches)
            << c.patterns << " " << c.name;
}

TEST(PlacesTest, UserDirsComeFromTheirFileWithHomeReplaced) {
    const std::string file =
        "# comment\nXDG_MUSIC_DIR=\"$HOME/Musik\"\nXDG_PICTURES_DIR=\"/data/photos\"\n"
        "XDG_VIDEOS_DIR=\"$HOME/\"\nXDG_BROKEN_DIR=$HOME/x\n";
    EXPECT_EQ(detail::UserDirFromFile(file, "XDG_MUSIC_DIR", "/home/u"), "/home/u/Musik");
    EXPECT_EQ(detail::UserDirFromFile(file, "XDG_PICTURES_DIR", "/home/u"), "/data/photos");
    EXPECT_EQ(detail::UserDirFromFile(file, "XDG_VIDEOS_DIR", "/home/u"), "") << "unset: home";
    // The value lacks its quotes, so it counts as not set.
    EXPECT_EQ(detail::UserDirFromFile(file, "XDG_BROKEN_DIR", "/home/u"), "");
    EXPECT_EQ(detail::UserDirFromFile(file, "XDG_DESKTOP_DIR", "/home/u"), "");
}

TEST(PlacesTest, APathBelongsToTheClosestPlaceAtAComponentBoundary) {
    const std::vector<Place> places = {{"/", "/"}, {"h", "/home/u"}, {"p", "/home/u/Pictures"}};
    EXPECT_EQ(PlaceOf(places, "/home/u/Pictures/2024"), 2);
    EXPECT_EQ(PlaceOf(places, "/home/u"), 1);
    // The text starts with "/home/u", but the next character is "s" and not a slash, so only "/"
    // at index 0 fits.
    EXPECT_EQ(PlaceOf(places, "/home/user2"), 0);
    EXPECT_EQ(PlaceOf(places, "/etc"), 0);
}

}  // namespace
}  // namespace win16::commdlg
