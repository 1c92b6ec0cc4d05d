// mciGetErrorString: the texts a user may be shown, in Japanese. Held here
// in UTF-8 and handed out in code page 932, as every text above the layer.

#include <string>

#include "win16/kernel/cp932.h"
#include "win16/kernel/text.h"
#include "win16/mmsystem/mmsystem.h"

namespace {

// Pairs an error code with its message. The pointer refers to a string literal, so it stays valid
// for the whole run and is never freed.
struct ErrorText {
    MCIERROR error;
    const char* text;
};

// Searched from the top until a code matches, so the order is free but a second entry for the same
// code would never be reached. A message must consist of characters code page 932 can hold, or its
// lookup fails.
constexpr ErrorText kTexts[] = {
    {MCIERR_INVALID_DEVICE_ID, "デバイス ID が正しくありません。"},
    {MCIERR_UNRECOGNIZED_KEYWORD, "コマンドに認識できないキーワードがあります。"},
    {MCIERR_UNRECOGNIZED_COMMAND, "認識できないコマンドです。"},
    {MCIERR_HARDWARE, "出力デバイスに問題があります。"},
    {MCIERR_INVALID_DEVICE_NAME, "指定したデバイスは開かれていないか、認識できません。"},
    {MCIERR_OUT_OF_MEMORY, "この操作に必要なメモリが足りません。"},
    {MCIERR_DEVICE_OPEN, "このデバイスはすでに開かれています。"},
    {MCIERR_CANNOT_LOAD_DRIVER, "デバイスのドライバを読み込めません。"},
    {MCIERR_MISSING_COMMAND_STRING, "コマンドがありません。"},
    {MCIERR_PARAM_OVERFLOW, "結果の文字列がバッファに入りきりません。"},
    {MCIERR_MISSING_STRING_ARGUMENT, "コマンドに必要な文字列がありません。"},
    {MCIERR_BAD_INTEGER, "コマンドの数値が正しくありません。"},
    {MCIERR_MISSING_PARAMETER, "コマンドに必要なパラメータがありません。"},
    {MCIERR_UNSUPPORTED_FUNCTION, "このデバイスはその操作をサポートしていません。"},
    {MCIERR_FILE_NOT_FOUND, "指定したファイルが見つかりません。"},
    {MCIERR_CANNOT_USE_ALL, "このコマンドにはデバイス名 all を使えません。"},
    {MCIERR_EXTENSION_NOT_FOUND, "ファイルの拡張子からデバイスの種類を決められません。"},
    {MCIERR_OUTOFRANGE, "指定した値が範囲外です。"},
    {MCIERR_FLAGS_NOT_COMPATIBLE, "指定したパラメータは一緒に使えません。"},
    {MCIERR_DUPLICATE_ALIAS, "その別名はすでに使われています。"},
    {MCIERR_MISSING_DEVICE_NAME, "デバイス名がありません。"},
    {MCIERR_BAD_TIME_FORMAT, "時間の形式が正しくありません。"},
    {MCIERR_NO_CLOSING_QUOTE, "閉じる引用符がありません。"},
    {MCIERR_DUPLICATE_FLAGS, "同じパラメータが二度指定されています。"},
    {MCIERR_INVALID_FILE, "このファイルはこのデバイスで再生できません。"},
    {MCIERR_FILENAME_REQUIRED, "ファイル名が必要です。"},
    {MCIERR_EXTRA_CHARACTERS, "引用符で囲んだ文字列のあとに余分な文字があります。"},
    {MCIERR_WAVE_OUTPUTSINUSE, "使えるサウンド出力デバイスがありません。"},
    {MCIERR_WAVE_OUTPUTSUNSUITABLE,
     "このファイルの形式を再生できるサウンド出力デバイスがありません。"},
    {MCIERR_FILE_READ, "ファイルを読み込めません。"},
};

}  // namespace

BOOL mciGetErrorString(MCIERROR error, LPSTR buffer, UINT length) {
    if (buffer == nullptr || length == 0)
        return FALSE;
    // Set before the search, so an unknown code or a failed conversion leaves an empty string
    // beside the FALSE.
    buffer[0] = '\0';
    for (const ErrorText& entry : kTexts) {
        if (entry.error != error)
            continue;
        std::string text;
        if (!win16::Utf8ToCp932(entry.text, text))
            return FALSE;
        // Here length counts the NUL. With length 8, seven bytes are left for text, so a message
        // of double-byte characters keeps three of them, six bytes. A shortened message still
        // returns TRUE.
        win16::CopyFitted({buffer, length}, text);
        return TRUE;
    }
    return FALSE;
}
