#include "config/add_pictures.h"

// The file dialog with the program's template and hook is not there yet;
// until it is, adding appends nothing and the list stays as it was.
int AddPictures(HWND /*dialog*/, WorkingList& /*list*/) {
    return 0;
}
