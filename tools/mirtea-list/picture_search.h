#pragma once

// The files that the paths given to `add` name: a file as it stands, a
// folder as the files in it, sorted by name. Hidden files and folders (names
// starting with ".") inside a folder are passed over; one named on the
// command line is taken. Symbolic links are followed, but no folder is
// searched twice, so a link back up the tree ends there.

#include <sys/stat.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mirtea_list {

class PictureSearch {
public:
    // recursive: folders inside a folder are searched too; else each is
    // said to be skipped.
    explicit PictureSearch(bool recursive) : recursive_(recursive) {}

    // Appends the absolute paths of the files argument names to files, and
    // says on stderr what it skips and why.
    void Add(const std::string& argument, std::vector<std::string>& files);

    // How many hidden files and folders were passed over.
    int Hidden() const { return hidden_; }

private:
    void Search(const std::string& folder, std::vector<std::string>& files);
    // Whether the folder is seen for the first time.
    bool FirstVisit(const struct stat& folder);

    bool recursive_;
    int hidden_ = 0;
    std::set<std::pair<dev_t, ino_t>> visited_;
};

}  // namespace mirtea_list
