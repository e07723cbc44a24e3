// The data asset of the bullets in flight: one object template per kind.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "game/data/BulletType.h"

namespace sf {

/// One entry of the list: a bullet object template and the kind its Bullet carries.
struct BulletTemplate {
    sf::BulletType Type = sf::BulletType::PlayerBullet;  ///< the Type the template's Bullet is built with
    Template Object;
};

struct BulletsList {
    std::string id;                       ///< the asset's id in the content files
    std::vector<BulletTemplate> Bullets;  ///< one template per kind; a kind listed twice keeps its first template

    /// Kind -> template, built on the first read and kept: a later change of Bullets is not seen.
    const std::unordered_map<BulletType, BulletTemplate>& BulletsMap() const {
        if (!_bulletsMap.empty()) return _bulletsMap;
        for (const BulletTemplate& entry : Bullets) _bulletsMap.try_emplace(entry.Type, entry);
        return _bulletsMap;
    }

private:
    mutable std::unordered_map<BulletType, BulletTemplate> _bulletsMap;
};

}  // namespace sf
