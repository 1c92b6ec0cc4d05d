/*
 * Moves text between UTF-8 and code page 932, and gives each settings test its texts and a scratch
 * file to work on. The constructor registers the string table first, since the loads after it draw
 * on it.
 */
#include "tests/support/settings_fixture.h"

#include "resources/string_table.h"
#include "settings/program.h"
#include "settings/resource_texts.h"
#include "win16/kernel/cp932.h"
#include "win16/kernel/string_resource.h"

namespace test {

std::string ToCp932(const std::string& utf8) {
    std::string out;
    // A failed conversion marks the test failed without stopping it; the caller still gets
    // whatever out holds.
    EXPECT_TRUE(win16::Utf8ToCp932(utf8, out)) << utf8;
    return out;
}

std::string FromCp932(const std::string& cp932) {
    std::string out;
    EXPECT_TRUE(win16::Cp932ToUtf8(cp932, out));
    return out;
}

SettingsTest::SettingsTest() {
    win16::RegisterStringTable(win16::ProgramModule(), resources::StringTable());
    ProgramInstance = win16::ProgramModule();
    LoadString(ProgramInstance, 1007, ProductName, sizeof ProductName);
    LoadResourceTexts();
}

void SettingsTest::WriteIni(const std::string& utf8) const {
    home_.Write("mirtea.ini", ToCp932(utf8));
}

std::string SettingsTest::ReadIni() const {
    return FromCp932(home_.Read("mirtea.ini"));
}

}  // namespace test
