/*
 * Keeps the dialog templates of each module as converted copies, in a map by instance and then by
 * id. Registering checks and converts a whole set apart from the stored one and puts it in place
 * at the end; lookups hand out pointers into the stored set. The copies own their strings, so
 * nothing stored points back into the caller's templates.
 */
#include "win16/user/dialog_template.h"

#include <map>

#include "win16/kernel/cp932.h"

namespace {

std::map<HINSTANCE, std::map<WORD, DialogResource>>& Modules() {
    static std::map<HINSTANCE, std::map<WORD, DialogResource>> modules;
    return modules;
}

// No text is not a failure: nullptr leaves out empty, and just a conversion that fails gives
// false.
bool Convert(LPCSTR utf8, std::string& out) {
    out.clear();
    return utf8 == nullptr || win16::Utf8ToCp932(utf8, out);
}

bool LoadItem(const DialogItemTemplate& source, DialogItemResource& item) {
    // The values follow the field order of DialogItemResource; the two empty ones are class_name
    // and text, filled in below.
    item = DialogItemResource{source.kind, {},        {},        source.id,    source.x,
                              source.y,    source.cx, source.cy, source.style, source.ex_style};
    if (source.kind == DialogClass::Named) {
        if (source.class_name == nullptr || *source.class_name == 0)
            return false;
        item.class_name = source.class_name;
    } else {
        LPCSTR name = PredefinedClassName(source.kind);
        // A kind outside the enumeration has no name, and the template is refused.
        if (name == nullptr)
            return false;
        item.class_name = name;
    }
    return Convert(source.text, item.text);
}

bool LoadDialog(const DialogTemplate& source, DialogResource& dialog) {
    dialog = DialogResource{source.id, source.style, source.x, source.y,           source.cx,
                            source.cy, {},           {},       source.font_points, {}};
    if (!Convert(source.caption, dialog.caption) || !Convert(source.font_name, dialog.font_name))
        return false;
    dialog.items.resize(source.items.size());
    for (std::size_t i = 0; i < source.items.size(); ++i) {
        if (!LoadItem(source.items[i], dialog.items[i]))
            return false;
    }
    return true;
}

}  // namespace

LPCSTR PredefinedClassName(DialogClass kind) {
    switch (kind) {
        case DialogClass::Button:
            return "BUTTON";
        case DialogClass::Edit:
            return "EDIT";
        case DialogClass::Static:
            return "STATIC";
        case DialogClass::ListBox:
            return "LISTBOX";
        case DialogClass::ScrollBar:
            return "SCROLLBAR";
        case DialogClass::ComboBox:
            return "COMBOBOX";
        case DialogClass::Named:
            break;
    }
    return nullptr;
}

BOOL RegisterDialogTemplates(HINSTANCE instance, std::span<const DialogTemplate> templates) {
    if (instance == 0)
        return FALSE;
    std::map<WORD, DialogResource> loaded;
    for (const DialogTemplate& source : templates) {
        if (source.id == 0 || loaded.contains(source.id))
            return FALSE;
        // Indexing creates the entry, which is how the contains test above notices an id given
        // twice.
        if (!LoadDialog(source, loaded[source.id]))
            return FALSE;
    }
    Modules()[instance] = std::move(loaded);
    return TRUE;
}

const DialogResource* FindDialogTemplate(HINSTANCE instance, WORD id) {
    // Uses find, not indexing, so that asking for an unknown module does not add an empty one.
    auto module = Modules().find(instance);
    if (module == Modules().end())
        return nullptr;
    auto found = module->second.find(id);
    return found == module->second.end() ? nullptr : &found->second;
}
