/*
 * Holds a table of bitmaps, cursors and icons for each module and runs a resource's loader when it
 * is looked up. Registration checks a whole list before it replaces the module's table; the
 * lookups then go from module to number or name. Bitmaps and cursors share two templates, while
 * icons have their own code because their keys are strings.
 */
#include "win16/user/image_resources.h"

#include <map>
#include <string>

#include "win16/user/user_types.h"

namespace {

std::map<HINSTANCE, std::map<WORD, BitmapResource>>& Bitmaps() {
    static std::map<HINSTANCE, std::map<WORD, BitmapResource>> modules;
    return modules;
}

std::map<HINSTANCE, std::map<WORD, CursorResource>>& Cursors() {
    static std::map<HINSTANCE, std::map<WORD, CursorResource>> modules;
    return modules;
}

// Icon names are ASCII resource names; upper-cased they compare as Windows
// compares them.
std::string NameKey(LPCSTR name) {
    std::string key(name);
    for (char& c : key) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

std::map<HINSTANCE, std::map<std::string, IconResource>>& Icons() {
    static std::map<HINSTANCE, std::map<std::string, IconResource>> modules;
    return modules;
}

template <typename Resource>
BOOL RegisterNumbered(std::map<HINSTANCE, std::map<WORD, Resource>>& modules, HINSTANCE instance,
                      std::span<const Resource> resources) {
    if (instance == 0)
        return FALSE;
    // The list is gathered in a local table first, so returning FALSE halfway leaves the module's
    // registered table as it was.
    std::map<WORD, Resource> table;
    for (const Resource& resource : resources) {
        // emplace refuses a number already present: with 1, 2, 1 the third entry ends the
        // registration.
        if (resource.id == 0 || resource.load == nullptr ||
            !table.emplace(resource.id, resource).second)
            return FALSE;
    }
    // This replaces the table instead of merging: registering 1 and 2, then 3, leaves only 3.
    modules[instance] = std::move(table);
    return TRUE;
}

// The result points into the module's table, so it is good only until that module registers this
// kind again.
template <typename Resource>
const Resource* FindNumbered(const std::map<HINSTANCE, std::map<WORD, Resource>>& modules,
                             HINSTANCE instance, WORD id) {
    auto module = modules.find(instance);
    if (module == modules.end())
        return nullptr;
    auto found = module->second.find(id);
    return found == module->second.end() ? nullptr : &found->second;
}

}  // namespace

BOOL RegisterBitmapResources(HINSTANCE instance, std::span<const BitmapResource> resources) {
    return RegisterNumbered(Bitmaps(), instance, resources);
}

BOOL RegisterCursorResources(HINSTANCE instance, std::span<const CursorResource> resources) {
    return RegisterNumbered(Cursors(), instance, resources);
}

BOOL RegisterIconResources(HINSTANCE instance, std::span<const IconResource> resources) {
    if (instance == 0)
        return FALSE;
    std::map<std::string, IconResource> table;
    for (const IconResource& resource : resources) {
        // The null test has to come before the name is read. Keys are upper-cased, so "App" and
        // "APP" count as the same name given twice.
        if (resource.name == nullptr || *resource.name == 0 || resource.load == nullptr ||
            !table.emplace(NameKey(resource.name), resource).second)
            return FALSE;
    }
    Icons()[instance] = std::move(table);
    return TRUE;
}

std::span<const BYTE> FindBitmapResource(HINSTANCE instance, WORD id) {
    const BitmapResource* found = FindNumbered(Bitmaps(), instance, id);
    return found != nullptr ? found->load() : std::span<const BYTE>{};
}

const CursorImage* FindCursorResource(HINSTANCE instance, WORD id) {
    const CursorResource* found = FindNumbered(Cursors(), instance, id);
    // The address is that of the image the loader refers to, not of the table entry.
    return found != nullptr ? &found->load() : nullptr;
}

std::span<const IconImage> FindIconResource(HINSTANCE instance, LPCSTR name) {
    // A number where a name is expected names none of our icons.
    if (name == nullptr || IS_INTRESOURCE(name))
        return {};
    auto module = Icons().find(instance);
    if (module == Icons().end())
        return {};
    auto found = module->second.find(NameKey(name));
    return found != module->second.end() ? found->second.load() : std::span<const IconImage>{};
}
