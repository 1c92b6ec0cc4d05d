#pragma once

// Dialog templates: a dialog's frame and its controls in dialog units, as a
// module's resources give them. The program hands its templates to the layer
// at start; the dialog manager looks them up by module and number.
//
// A template's texts are UTF-8 source; registering converts them to code
// page 932, the form every text above the layer takes.

#include <span>
#include <string>
#include <vector>

#include "win16/kernel/types.h"

// The predefined control classes, by the atoms templates name them with. Named
// is a class registered with RegisterClass, given by its name.
enum class DialogClass : WORD {
    Named = 0,
    Button = 0x80,
    Edit = 0x81,
    Static = 0x82,
    ListBox = 0x83,
    ScrollBar = 0x84,
    ComboBox = 0x85,
};

struct DialogItemTemplate {
    DialogClass kind;
    const char* class_name;  // for DialogClass::Named; nullptr otherwise
    const char* text;        // UTF-8
    int id;                  // -1 for a control no code addresses
    int x, y, cx, cy;        // dialog units, from the dialog's client origin
    DWORD style;             // complete: WS_CHILD, WS_VISIBLE and the class's bits
    DWORD ex_style;
};

struct DialogTemplate {
    WORD id;
    DWORD style;
    int x, y, cx, cy;
    const char* caption;                        // UTF-8
    const char* font_name;                      // nullptr for the system font
    int font_points;                            // 0 with no font named
    std::span<const DialogItemTemplate> items;  // in tab order
};

// The same in code page 932, ready for the dialog manager.
struct DialogItemResource {
    DialogClass kind;
    std::string class_name;  // "BUTTON", "EDIT", ... for the predefined kinds
    std::string text;
    int id;
    int x, y, cx, cy;
    DWORD style;
    DWORD ex_style;
};

struct DialogResource {
    WORD id;
    DWORD style;
    int x, y, cx, cy;
    std::string caption;
    std::string font_name;  // empty for the system font
    int font_points;
    std::vector<DialogItemResource> items;
};

// The class name of a predefined kind, as RegisterClass knows it; nullptr for
// DialogClass::Named.
LPCSTR PredefinedClassName(DialogClass kind);

// Makes templates the dialogs of module instance, replacing any it had.
// FALSE, with the module's dialogs unchanged, for instance 0, a template
// number 0 or given twice, a named item without a class name, or a text
// that code page 932 cannot hold.
BOOL RegisterDialogTemplates(HINSTANCE instance, std::span<const DialogTemplate> templates);

// Dialog id of module instance; nullptr for a module or number that has
// none. The template stays valid until the module's dialogs are replaced.
const DialogResource* FindDialogTemplate(HINSTANCE instance, WORD id);
