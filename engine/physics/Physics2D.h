#pragma once
// Project-wide physics settings and queries: named layers (up to 32), which layers collide,
// pairs of colliders that ignore each other, tags, gravity and solver iterations.
//
// Settings come from content/physics.json (loadSettings); until one is loaded the defaults hold:
// layers "Default", "TransparentFX", "Ignore Raycast", -, "Water", "UI", every layer colliding with
// every other, gravity (0, -9.81), 8 velocity and 3 position iterations.
#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Collider2D;

class Physics2D {
public:
    static constexpr int kMaxLayers = 32;

    /// Layer number of a named layer, or -1 when no layer has that name.
    static int nameToLayer(const std::string& name);
    /// Name of layer 0..31 ("" for an unnamed or out-of-range layer).
    static std::string layerToName(int layer);

    /// Switches collisions between two layers off (ignore = true) or on. Takes effect from the next
    /// step: touching pairs end (exit events), newly allowed overlapping pairs start touching.
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool getIgnoreLayerCollision(int layerA, int layerB);
    /// Counted form of ignoreLayerCollision for things that switch a pair off while they last (a
    /// held weapon and its holder's layer). The first hold switches the pair off; the last
    /// release gives the pair back the setting it had before the first hold, so holders sharing
    /// a pair never switch it back on under one another. A release without a hold does nothing.
    /// Loading or resetting the settings forgets the holds.
    static void holdLayerIgnore(int layerA, int layerB);
    static void releaseLayerIgnore(int layerA, int layerB);
    /// Holds currently kept on the pair.
    static int layerIgnoreHolds(int layerA, int layerB);
    /// Bit i set = `layer` collides with layer i.
    static uint32_t getLayerCollisionMask(int layer);

    /// Makes two colliders ignore each other (or not), on top of the layer matrix. Not saved; a
    /// pair is forgotten when either collider is disabled, deactivated or destroyed.
    static void ignoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
    static bool getIgnoreCollision(const Collider2D& a, const Collider2D& b);

    /// Each part of the world gravity stays within ±kMaxGravity m/s²: far beyond it bodies leave
    /// any arena within a step and the solver's numbers overflow.
    static constexpr float kMaxGravity = 100.f;

    /// World gravity in units/s² (applies to every scene's world).
    static Vec2 gravity();
    /// A part beyond ±kMaxGravity is clamped, a non-finite gravity ignored, each with a log line.
    static void setGravity(Vec2 g);
    static int velocityIterations();
    static int positionIterations();

    /// The defined tags ("Untagged" and the built-in ones, plus those of the settings file).
    static const std::vector<std::string>& tags();
    static bool isTagDefined(const std::string& tag);

    /// Replaces the settings with those of a physics.json document. On a problem nothing changes,
    /// false is returned and `error` holds the JSON pointer and what is wrong with it.
    static bool loadSettings(const nlohmann::json& doc, std::string& error);
    /// Reads and applies a settings file; errors name the file as well.
    static bool loadSettingsFile(const std::string& path, std::string& error);
    /// Back to the built-in defaults (tests).
    static void resetSettings();
};

} // namespace engine
