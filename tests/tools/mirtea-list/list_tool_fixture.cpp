/*
 * Supplies the tool tests with input files and reads back the outcome. The list is loaded in the
 * test process by the program's own loader, from the settings file the tool has written, and
 * turned into UTF-8 for comparison.
 */
#include "tests/tools/mirtea-list/list_tool_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "settings/picture_list.h"

namespace test {

std::string ListToolTest::PictureAt(const std::string& path) const {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Written under a plain name and then renamed, so the path can have any bytes or extension
    // while the content stays the same picture.
    const std::string written = WritePicture("written.png", 6, 4, 0x336699);
    EXPECT_EQ(std::rename(written.c_str(), path.c_str()), 0) << path;
    return path;
}

std::string ListToolTest::FileAt(const std::string& path, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::vector<std::string> ListToolTest::StoredPaths() {
    PictureList list;
    std::vector<std::string> paths;
    for (int i = 0, n = LoadPictureList(list); i < n; ++i)
        paths.push_back(FromCp932(list.records[i].path));
    FreePictureList(list);
    return paths;
}

std::vector<Effect> ListToolTest::StoredEffects() {
    PictureList list;
    std::vector<Effect> effects;
    for (int i = 0, n = LoadPictureList(list); i < n; ++i)
        effects.push_back(list.records[i].effect);
    FreePictureList(list);
    return effects;
}

std::vector<std::string> LinesStarting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        // On a last line without a newline end is npos, and substr stops at the end of the text. A
        // final newline adds no empty line.
        std::string line = text.substr(at, end - at);
        if (line.starts_with(prefix))
            lines.push_back(line);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

}  // namespace test
