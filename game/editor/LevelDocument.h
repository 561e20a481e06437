#pragma once
// A player's level as the editor holds it: the level's missions and a list of pieces, each a
// prefab reference with a few fields (where it stands, its rotation and size, a fighter's health
// and the weapon it holds, a saw's speed and path, a wave's templates). It is written as a scene
// document in the campaign's own format (content/README.md, "Campaign levels") and read back from
// one, so the game, the checks and the editor all read one format.
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

/// One entry of the editor's palette, from content (the LevelEditor's `palette`): what the piece
/// is, the prefab it places and the values a new one starts with.
struct PaletteEntry {
    std::string label;  ///< shown on the palette button ("ROOM", "SAW", ...)
    std::string prefab; ///< "arena/room"
    /// What the piece is to the level: "arena", "ledge", "spikes", "saw", "slidingSaw", "player",
    /// "enemy", "weapon" or "spawner".
    std::string role;
    int health = 0;             ///< fighters: the health a new one has
    float size = 1;             ///< ledges, spikes and saws: the scale a new one has
    float speed = 0;            ///< saws: degrees a second (spinning) or units a second (sliding)
    float travel = 0;           ///< sliding saws: the length of the path
    engine::Vec2 holdAt;        ///< fighters: where a held weapon lies, from the fighter's root
    float holdRotation = 0;     ///< fighters: how a held weapon lies (upright keeps it off the neighbours)
    std::vector<std::string> waveTemplates; ///< spawners: the fighters a wave brings in
    int waveCount = 0;          ///< spawners: how many

    void reflect(engine::Fields& f) {
        f("label", label);
        f("prefab", prefab);
        f("role", role);
        f("health", health);
        f("size", size);
        f("speed", speed);
        f("travel", travel);
        f("holdAt", holdAt);
        f("holdRotation", holdRotation);
        f("waveTemplates", waveTemplates);
        f("waveCount", waveCount);
    }
};

struct LevelPiece {
    std::string prefab;
    std::string role;
    engine::Vec2 position;
    float rotation = 0;
    float size = 1;
    int health = 0;
    std::string weapon;       ///< a fighter's held weapon prefab ("" for none)
    engine::Vec2 holdAt;      ///< where that weapon lies from the fighter's root
    float holdRotation = 0;   ///< and how it is turned
    float speed = 0;
    float travel = 0;
    std::string layer;        ///< an enemy's layer ("Enemy1" ...)
    std::vector<std::string> waveTemplates;
    int waveCount = 0;
    /// A wave's further spawn points, from its first (`position`).
    std::vector<engine::Vec2> morePoints;
    /// What a level file read in sets on the piece beyond the fields above (an enemy's speed and
    /// power, its attack range): written back as it was, so an edit keeps it.
    nlohmann::json extraSet = nlohmann::json::object();
    nlohmann::json components = nlohmann::json::object();

    bool isFighter() const { return role == "player" || role == "enemy"; }
    bool hasSize() const { return role == "ledge" || role == "spikes" || role == "saw" || role == "slidingSaw"; }
    bool operator==(const LevelPiece&) const = default;
};

struct LevelMissions {
    bool healthMission = true;  ///< the third mission: health left (true) or a time limit (false)
    float healthLeft = 30;      ///< per cent
    float seconds = 60;         ///< the time limit
    bool operator==(const LevelMissions&) const = default;
};

struct LevelDocument {
    std::string name;
    LevelMissions missions;
    std::vector<LevelPiece> pieces;

    /// A new piece from a palette entry at `at`, with an enemy layer of its own where one is free.
    LevelPiece makePiece(const PaletteEntry& entry, engine::Vec2 at) const;
    /// The first of Enemy1..Enemy6 no enemy of the level is on yet (Enemy1 when all are taken).
    std::string freeEnemyLayer() const;
};

/// Where each piece lands in the written document: the index of its root object there (the
/// one the rules report problems on), the held weapon's object and a spawner's point.
struct WrittenLevel {
    nlohmann::json scene;
    std::vector<int> objectOf;        ///< per piece, its root object
    std::vector<int> pieceOfObject;   ///< per root object, its piece (-1 for the rig's own)
};

/// The level as a campaign-format scene document ({"objects": [...]}).
WrittenLevel writeLevel(const LevelDocument& doc);

/// Reads a document written by writeLevel (or by hand in the same shape) back into pieces,
/// matching each prefab instance to a palette entry. Nothing when it cannot; `error` then says
/// where and what ("/objects/7/position: expected two finite numbers").
std::optional<LevelDocument> readLevel(const nlohmann::json& scene, const std::vector<PaletteEntry>& palette,
                                       std::string& error);
