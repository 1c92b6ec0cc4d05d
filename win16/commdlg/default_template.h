#pragma once

// The layer's own file dialog, for a request without OFN_ENABLETEMPLATE.

#include "win16/kernel/types.h"

namespace win16::commdlg {

// The module the template is registered under (on first use) and its number.
HINSTANCE DefaultTemplateModule();
WORD DefaultTemplateId();

}  // namespace win16::commdlg
