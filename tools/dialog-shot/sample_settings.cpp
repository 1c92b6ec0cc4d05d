/*
 * Fills a scratch home with empty sample files, then writes the settings file in CP932. The
 * directory config_home/mirtea must already exist, as only the home's folders are made here.
 */
#include "tools/dialog-shot/sample_settings.h"

#include <filesystem>
#include <fstream>

#include "win16/kernel/cp932.h"

namespace {

constexpr char kSample[] =
    "[ミルテア]\r\n"
    "待ち時間=30秒\r\n"
    "切替色が黒=1\r\n"
    "サウンド=1\r\n"
    "音量=3\r\n"
    "総数=6\r\n"
    "組み合わせ1=/home/user/写真/朝の海.fif,スクロール\r\n"
    "組み合わせ2=/home/user/写真/山小屋.bmp,ブロック\r\n"
    "組み合わせ3=/home/user/写真/桜並木.fif,フェイドイン\r\n"
    "組み合わせ4=/home/user/写真/夜景.fif,ウィンクワイプ\r\n"
    "組み合わせ5=/home/user/写真/港/灯台.bmp,クロスフェイド\r\n"
    "組み合わせ6=/home/user/写真/雪景色.fif,ねじれ\r\n";

// The file dialogs list names only, so empty files serve.
constexpr const char* kSampleFiles[] = {
    "朝の海.fif",        "桜並木.fif",          "夜景.fif",           "雪景色.fif",
    "写真/山小屋.bmp",   "写真/灯台.jpg",       "写真/港/波止場.png", "音楽/波の音.wav",
    "音楽/小鳥の声.wav", "音楽/オルゴール.wav",
};

// Errors in making a folder are not looked at directly: the file inside it then cannot be opened,
// and that gives false.
bool MakeSampleFiles(const std::filesystem::path& home) {
    std::error_code error;
    for (const char* name : kSampleFiles) {
        const std::filesystem::path path = home / name;
        std::filesystem::create_directories(path.parent_path(), error);
        if (!std::ofstream(path, std::ios::binary))
            return false;
    }
    return true;
}

}  // namespace

bool WriteSampleSettings(const std::string& config_home, const std::string& home) {
    if (!MakeSampleFiles(home))
        return false;
    std::string cp932;
    // The sound line is added last because its path depends on home; it names one of kSampleFiles,
    // so the file exists.
    if (!win16::Utf8ToCp932(
            std::string(kSample) + "サウンドファイル=" + home + "/音楽/波の音.wav\r\n", cp932))
        return false;
    std::ofstream file(config_home + "/mirtea/mirtea.ini", std::ios::binary | std::ios::trunc);
    file << cp932;
    // Flushing first lets a failed write show in the result.
    return static_cast<bool>(file.flush());
}
