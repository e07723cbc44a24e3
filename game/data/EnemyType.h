// The kinds of enemy; the key of the enemy pools.
#pragma once

#include <cstdint>
#include <string_view>

namespace sf {

enum class EnemyType : int32_t {
    Basic = 0,
    Big = 1,
    Fast = 2,
    Boss = 3,
};

/// "Basic", "Big", "Fast", "Boss" (data files and the trace use these names).
constexpr std::string_view EnemyTypeName(EnemyType type) {
    switch (type) {
        case EnemyType::Basic: return "Basic";
        case EnemyType::Big: return "Big";
        case EnemyType::Fast: return "Fast";
        case EnemyType::Boss: return "Boss";
    }
    return "Unknown";
}

/// The kind of that name; false for an unknown name.
constexpr bool TryParseEnemyType(std::string_view name, EnemyType& out) {
    for (EnemyType type : {EnemyType::Basic, EnemyType::Big, EnemyType::Fast, EnemyType::Boss})
        if (EnemyTypeName(type) == name) {
            out = type;
            return true;
        }
    return false;
}

}  // namespace sf
