#pragma once

// The "drives" of a file dialog: the file system's root, the home
// directory, the user's pictures and music directories and the removable
// media mounted under /media and /run/media.

#include <string>
#include <vector>

namespace win16::commdlg {

struct Place {
    std::string label;  // code page 932, as the drive list shows it
    std::string path;   // stored form (stored_path.h)
};

// The places that exist now, root first, each directory once.
std::vector<Place> FindPlaces();

// The index of the place that holds path (stored form) most closely, or -1.
int PlaceOf(const std::vector<Place>& places, const std::string& path);

namespace detail {
// The directory an XDG user-dirs file names for key ("XDG_PICTURES_DIR"),
// with "$HOME" replaced; empty when it names none. Exposed for tests.
std::string UserDirFromFile(const std::string& contents, const std::string& key,
                            const std::string& home);
}  // namespace detail

}  // namespace win16::commdlg
