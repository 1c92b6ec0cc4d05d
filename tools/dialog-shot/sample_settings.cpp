#include "tools/dialog-shot/sample_settings.h"

#include <fstream>

#include "win16/kernel/cp932.h"

namespace {

constexpr char kSample[] =
    "[ミルテア]\r\n"
    "待ち時間=30秒\r\n"
    "切替色が黒=1\r\n"
    "総数=6\r\n"
    "組み合わせ1=/home/user/写真/朝の海.fif,スクロール\r\n"
    "組み合わせ2=/home/user/写真/山小屋.bmp,ブロック\r\n"
    "組み合わせ3=/home/user/写真/桜並木.fif,フェイドイン\r\n"
    "組み合わせ4=/home/user/写真/夜景.fif,ウィンクワイプ\r\n"
    "組み合わせ5=/home/user/写真/港/灯台.bmp,クロスフェイド\r\n"
    "組み合わせ6=/home/user/写真/雪景色.fif,ねじれ\r\n";

}  // namespace

bool WriteSampleSettings(const std::string& config_home) {
    std::string cp932;
    if (!win16::Utf8ToCp932(kSample, cp932))
        return false;
    std::ofstream file(config_home + "/mirtea/mirtea.ini", std::ios::binary | std::ios::trunc);
    file << cp932;
    return static_cast<bool>(file.flush());
}
