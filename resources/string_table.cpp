#include "resources/string_table.h"

namespace resources {
namespace {

constexpr StringResource kStrings[] = {
    // Effect names, in effect order, and the random choice.
    {600, "スクロール"},
    {601, "ブロック"},
    {602, "フェイドイン"},
    {603, "モザイク"},
    {604, "市松"},
    {605, "十文字"},
    {606, "ストレート"},
    {607, "ウィンクワイプ"},
    {608, "ブラインド"},
    {609, "クロスフェイド"},
    {610, "階段"},
    {611, "パラレル"},
    {612, "ねじれ"},
    {613, "(おまかせモード)"},
    // Settings keys.
    {620, "組み合わせ"},
    {621, "総数"},
    {622, "切替色が黒"},
    {623, "待ち時間"},
    // Wait-time labels, in slider order.
    {624, "すぐ"},
    {625, "10秒"},
    {626, "15秒"},
    {627, "30秒"},
    {628, "1分"},
    {629, "2分"},
    {630, "3分"},
    {631, "4分"},
    {632, "5分"},
    {633, "エフェクト"},
    {634, "おまかせモード"},
    // File filters of the file dialogs and the sound keys.
    {677, "Fractal Files(*.FIF)|*.fif|Bitmap Files(*.BMP)|*.bmp|ALL Files(*.*)|*.*|"},
    {678, "サウンド"},
    {679, "サウンドファイル"},
    {680, "音量"},
    {681, "Sound Files(*.WAV)|*.wav|"},
    {682, "次"},
    // Password settings and messages, the settings file and the product name.
    {1000, "パスワード保護"},
    {1001, "mirtea.ini"},
    {1002, "MIRTEA Screen Saver"},
    {1003, "パスワード"},
    {1004,
     "新しいパスワードと再入力した新しいパスワードが一致していません。\n\n"
     "入力し直してください。"},
    {1005, "パスワード変更"},
    {1006, "古いパスワードが正しくありませんでした。.\n\n正しいパスワードを入力してください。"},
    {1007, "ミルテア"},
    {1008,
     "ヘルプを起動するのに必要なメモリが足りません。.\n\n"
     "いくつかのWindowsアプリケーションを終了して、やり直してください。"},
    {1009, "control.hlp"},
};

}  // namespace

std::span<const StringResource> StringTable() {
    return kStrings;
}

}  // namespace resources
