#include "engine/effect_step_table.h"

#include "engine/effect_steps.h"

const std::array<EffectStepFunction, EffectCount> EffectSteps = {
    ScrollStep,     // スクロール
    BlockStep,      // ブロック
    FadeInStep,     // フェイドイン
    MosaicStep,     // モザイク
    CheckerStep,    // 市松
    CrossStep,      // 十文字
    StraightStep,   // ストレート
    WinkWipeStep,   // ウィンクワイプ
    BlindStep,      // ブラインド
    CrossFadeStep,  // クロスフェイド
    StairsStep,     // 階段
    ParallelStep,   // パラレル
    TwistStep,      // ねじれ
};
