#pragma once

// The program's dialog templates, for RegisterDialogTemplates at start.

#include <span>

#include "win16/user/dialog_template.h"

namespace resources {

std::span<const DialogTemplate> DialogTemplates();

}  // namespace resources
