#pragma once

// Numbers of the program's dialogs and of their controls, shared by the
// templates (resources/dialog_templates.cpp) and the dialog procedures.

namespace resources {

inline constexpr unsigned IDD_PICTURE_LIST = 150;
inline constexpr unsigned IDD_CONFIGURE = 2003;
inline constexpr unsigned IDD_CHANGE_PASSWORD = 2000;
inline constexpr unsigned IDD_PASSWORD_PROMPT = 2001;
inline constexpr unsigned IDD_WRONG_PASSWORD = 2002;

// Controls. 1 and 2 are OK and ｷｬﾝｾﾙ in every dialog.
inline constexpr int IDC_OK = 1;
inline constexpr int IDC_CANCEL = 2;
inline constexpr int IDC_NONE = -1;  // a label or frame no code addresses
inline constexpr int IDC_HELP_BUTTON = 119;

// The configuration dialog.
inline constexpr int IDC_WAIT_LABEL = 100;
inline constexpr int IDC_WAIT_SLIDER = 101;
inline constexpr int IDC_WHITE = 104;
inline constexpr int IDC_BLACK = 105;
inline constexpr int IDC_PICTURES = 106;
inline constexpr int IDC_PASSWORD_ON = 107;
inline constexpr int IDC_PASSWORD_SET = 108;
inline constexpr int IDC_SOUND_ON = 111;
inline constexpr int IDC_SOUND_SET = 112;
inline constexpr int IDC_TITLE_PICTURE = 113;

// The picture list dialog.
inline constexpr int IDC_EFFECT = 103;
inline constexpr int IDC_SELECT_ALL = 132;
inline constexpr int IDC_ROWS = 151;
inline constexpr int IDC_ADD = 152;
inline constexpr int IDC_DELETE = 153;
inline constexpr int IDC_RANDOM = 154;

// The file dialogs (add pictures, sound) and the working notice. 1038 to 1152
// are the common dialog's own controls, with the numbers it requires.
inline constexpr unsigned IDD_ADD_PICTURES = 130;
inline constexpr unsigned IDD_SOUND = 160;
inline constexpr unsigned IDD_WORKING = 170;
inline constexpr int IDC_FILE_HELP = 1038;
inline constexpr int IDC_READ_ONLY = 1040;
inline constexpr int IDC_DIRECTORY_TEXT = 1088;
inline constexpr int IDC_FILE_TYPES_LABEL = 1089;
inline constexpr int IDC_FILES_LABEL = 1090;
inline constexpr int IDC_DRIVES_LABEL = 1091;
inline constexpr int IDC_FILES = 1120;
inline constexpr int IDC_DIRECTORIES = 1121;
inline constexpr int IDC_FILE_TYPES = 1136;
inline constexpr int IDC_DRIVES = 1137;
inline constexpr int IDC_FILE_NAME = 1152;
inline constexpr int IDC_VOLUME_SLIDER = 161;
inline constexpr int IDC_VOLUME_LABEL = 162;
inline constexpr int IDC_PREVIEW = 163;

// The change-password dialog.
inline constexpr int IDC_OLD_LABEL = 100;
inline constexpr int IDC_NEW_LABEL = 101;
inline constexpr int IDC_RETYPE_LABEL = 102;
inline constexpr int IDC_OLD_PASSWORD = 104;
inline constexpr int IDC_NEW_PASSWORD = 105;
inline constexpr int IDC_RETYPE_PASSWORD = 106;
inline constexpr int IDC_PASSWORD_HELP = 109;

// The password prompt and the wrong-password notice.
inline constexpr int IDC_PROMPT_PASSWORD = 107;
inline constexpr int IDC_PASSWORD_ICON = 108;

// Classes the program registers for its templates.
inline constexpr const char* kSliderClass = "QVSLIDER";
inline constexpr const char* kTitlePictureClass = "BmFrame";

}  // namespace resources
