#pragma once

// A scratch settings directory with the program's texts loaded, as the
// saver and the configuration dialog have them after start-up.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_config_home.h"

namespace test {

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest();

    // The settings file, written from and read back as UTF-8 text (the file
    // itself is code page 932).
    void WriteIni(const std::string& utf8) const;
    std::string ReadIni() const;

    TempConfigHome home_;
};

// UTF-8 to code page 932 and back, failing the test on text that has no form.
std::string ToCp932(const std::string& utf8);
std::string FromCp932(const std::string& cp932);

}  // namespace test
