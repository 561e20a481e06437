#pragma once
// The autoplay bot's errand for a weapon: while the bot's fighter holds none, it picks one of the
// free weapons within reach (at random, so that different seeds try different weapons) and
// steers its nearest hand onto it. Not a component: the bot owns one and asks it every frame.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <random>
#include <vector>

namespace engine {
class GameObject;
}
class PickUpWeapon;

class BotWeaponSeek {
public:
    /// How far from the fighter a weapon may lie to be taken on the way (world units): a run
    /// across the arena to a weapon on the floor costs more fights than the weapon wins.
    float reach = 6.f;
    /// Real seconds before an errand that got nowhere is given up for another weapon.
    float giveUpSeconds = 8.f;

    /// True while the fighter has no weapon and is going for one; then `from` is its hand
    /// nearest to the weapon and `to` the weapon's position.
    bool steer(engine::GameObject& fighter, engine::Vec2& from, engine::Vec2& to);

    /// Steering (each axis in -1..1) that brings `hand` onto `weapon`: full speed from afar,
    /// slowing down over the last units so the hand does not knock the weapon away.
    static engine::Vec2 approach(engine::Vec2 hand, engine::Vec2 weapon);
    /// Distance below which the approach slows down.
    static constexpr float kSlowDown = 2.5f;

private:
    engine::Ref<engine::GameObject> m_goal;
    double m_since = 0;
    // The bot's own dice, seeded from the match's seed: a player's hands draw nothing from the
    // game's generator, so a match plays the same whether the bot or a replay of it steers.
    std::mt19937_64 m_pick;
    bool m_pickSeeded = false;
    // Kept from frame to frame so the errand asks the heap for nothing once they have grown.
    std::vector<PickUpWeapon*> m_hands;
    std::vector<engine::GameObject*> m_near;
};
