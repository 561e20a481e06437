/*
 * Declares types whose reflect functions bind text keys to members, so that content loading can be
 * tested against plain values, references, assets, events, nested structs and lists. EveryKind
 * holds the data, and TestTarget records calls made to its handlers.
 */
#pragma once
// Components used by the content tests: one with a field of every kind, and a small target
// with handlers for event bindings.
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>
#include <vector>

namespace assettest {

// The names and numbers in enumInfo in the .cpp must follow this order: Calm is 0 and Angry is 1.
enum class Mood { Calm, Angry };

// A plain struct and not a component; its own reflect lets it be nested, once in home and
// repeatedly in route.
struct Waypoint {
    std::string label;
    engine::Ref<engine::Transform> point;
    float wait = 0;
    void reflect(engine::Fields& f) {
        f("label", label);
        f("point", point);
        f("wait", wait);
    }
};

class TestTarget final : public engine::Component {
    ENGINE_COMPONENT(TestTarget)
public:
    int hits = 0;
    int taken = 0;
    std::string said;
    void hit() { ++hits; }
    // Adds up instead of overwriting, so take(2) followed by take(3) leaves 5 and a lost or
    // repeated call shows.
    void take(int n) { taken += n; }
    void say(std::string s) { said = std::move(s); }
    // Only hits is bound as a field; taken and said change through the handlers.
    void reflect(engine::Fields& f) override {
        f("hits", hits);
        f.handler("hit", &TestTarget::hit);
        f.handler("take", &TestTarget::take);
        f.handler("say", &TestTarget::say);
    }
};

class EveryKind final : public engine::Component {
    ENGINE_COMPONENT(EveryKind)
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    engine::Vec2 offset;
    engine::Vec3 point;
    engine::Color tint;
    engine::Color32 tint32;
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    engine::Ref<engine::GameObject> head;
    engine::Ref<engine::Transform> hand;
    engine::Ref<TestTarget> target;
    std::vector<engine::Ref<engine::GameObject>> parts;
    engine::AudioClipPtr clip;
    engine::Prefab spawn;
    engine::Event onHit;
    Waypoint home;
    std::vector<Waypoint> route;

    void reflect(engine::Fields& f) override {
        f("flag", flag);
        f("count", count);
        f("speed", speed);
        f("label", label);
        f("offset", offset);
        f("point", point);
        f("tint", tint);
        f("tint32", tint32);
        f("mood", mood);
        f("numbers", numbers);
        f("head", head);
        f("hand", hand);
        f("target", target);
        f("parts", parts);
        f("clip", clip);
        f("spawn", spawn);
        f("onHit", onHit);
        f("home", home);
        f("route", route);
    }
};

/// The fixture content folders.
std::string fixtureDir(const char* name);

} // namespace assettest

// Tells files that include this header that the specialization is defined elsewhere.
template <> const engine::EnumInfo& engine::enumInfo<assettest::Mood>();
