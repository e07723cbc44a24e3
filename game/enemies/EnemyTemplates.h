// Object templates of the four enemy kinds. Each has its own silhouette: Basic a round-headed
// walker, Big a broad brute with fists, Fast a slim runner leaning forward on long legs, Boss
// a horned giant with a crown. The kind's data gives the size and the body colour.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "game/data/EnemyType.h"

namespace sf {

class EnemyTemplates {
public:
    EnemyTemplates() = delete;

    static constexpr Color kHitColor = Color(1.0f, 0.95f, 0.85f);  ///< emission of the hit flash
    static constexpr float kHitDuration = 0.08f;                   ///< seconds of each half of the flash

    /// `size` scales the whole body (1 = a basic enemy); `attackPeriod` paces the attack lunge.
    static Template Make(EnemyType type, float size, Color color, float attackPeriod = 1);
    /// Height of the top of the body at size 1, for the bar.
    static float BodyHeight(EnemyType type);
};

}  // namespace sf
