/*
 * Holds string tables by module handle and serves LoadString from them. RegisterStringTable
 * converts a table's texts once, so a lookup only finds the id and copies bytes. A program gets
 * its handle from ProgramModule and registers its table before loading strings.
 */
#include "win16/kernel/string_resource.h"

#include <map>
#include <string>

#include "win16/kernel/cp932.h"
#include "win16/kernel/handle_table.h"
#include "win16/kernel/text.h"

namespace {

using Texts = std::map<UINT, std::string>;

std::map<HINSTANCE, Texts>& Tables() {
    static std::map<HINSTANCE, Texts> tables;
    return tables;
}

}  // namespace

namespace win16 {

HINSTANCE ProgramModule() {
    // The module object is only a mark: the handle names the program itself.
    static int module_mark;
    // Allocated on the first call only; later calls return the same handle, so it keeps matching
    // the key its table is stored under.
    static const HINSTANCE instance = AllocateHandle(HandleKind::Module, &module_mark);
    return instance;
}

bool RegisterStringTable(HINSTANCE instance, std::span<const StringResource> table) {
    if (LookupHandle(instance, HandleKind::Module) == nullptr)
        return false;
    Texts converted;
    for (const StringResource& entry : table) {
        std::string cp932;
        if (entry.text != nullptr && Utf8ToCp932(entry.text, cp932))
            converted.emplace(entry.id, std::move(cp932));
    }
    Tables()[instance] = std::move(converted);
    return true;
}

}  // namespace win16

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0)
        return 0;
    // Done before the lookups, so the failures below leave an empty string.
    buffer[0] = 0;
    const auto table = Tables().find(instance);
    if (instance == 0 || table == Tables().end())
        return 0;
    const auto found = table->second.find(id);
    if (found == table->second.end())
        return 0;
    return static_cast<int>(
        win16::CopyFitted({buffer, static_cast<std::size_t>(size)}, found->second));
}
