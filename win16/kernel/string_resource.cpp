#include "win16/kernel/string_resource.h"

#include <map>
#include <string>

#include "resources/string_table.h"
#include "win16/kernel/cp932.h"
#include "win16/kernel/handle_table.h"
#include "win16/kernel/text.h"

namespace {

// The table in code page 932, converted once. A text that has no code page
// 932 form is left out, so it loads as missing rather than mangled.
const std::map<UINT, std::string>& Texts() {
    static const std::map<UINT, std::string> texts = [] {
        std::map<UINT, std::string> converted;
        for (const auto& entry : resources::StringTable()) {
            std::string cp932;
            if (win16::Utf8ToCp932(entry.text, cp932)) {
                converted.emplace(static_cast<UINT>(entry.id), std::move(cp932));
            }
        }
        return converted;
    }();
    return texts;
}

}  // namespace

namespace win16 {

HINSTANCE ProgramModule() {
    // The module object is only a mark: the handle names the program itself.
    static int module_mark;
    static const HINSTANCE instance = AllocateHandle(HandleKind::Module, &module_mark);
    return instance;
}

}  // namespace win16

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = 0;
    if (instance == 0 || instance != win16::ProgramModule())
        return 0;
    const auto& texts = Texts();
    auto found = texts.find(id);
    if (found == texts.end())
        return 0;
    return static_cast<int>(
        win16::CopyFitted({buffer, static_cast<std::size_t>(size)}, found->second));
}
