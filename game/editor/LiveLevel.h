#pragma once
// The editor's live arena: the pieces of the level being edited, built in the active scene from
// the level's own document (so they look exactly as they will in the fight), with the problem
// the level rules find on a piece written over it in words. The editor's scene stands still
// (time scale 0), so nothing moves or fights here.
#include "game/editor/LevelCheck.h"
#include "game/editor/LevelDocument.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
}

struct LiveLevelStyle {
    engine::Color problemColor{1, 0.3f, 0.23f, 1};
    engine::Color pathColor{1, 0.85f, 0.3f, 0.7f}; ///< a sliding saw's track
    float labelHeight = 0.8f;
};

struct WorldBox {
    engine::Vec2 min, max;
    bool contains(engine::Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    float area() const { return (max.x - min.x) * (max.y - min.y); }
    engine::Vec2 center() const { return (min + max) * 0.5f; }
};

class LiveLevel {
public:
    ~LiveLevel() { clear(); }
    /// Takes the old pieces out and builds `doc`'s in the active scene; returns the rules'
    /// problems, which are shown on their pieces.
    std::vector<PieceProblem> rebuild(const LevelDocument& doc, const LiveLevelStyle& style);
    /// Takes every live piece out.
    void clear();
    /// The piece under the world point `p` (the smallest that holds it), or -1.
    int pieceAt(engine::Vec2 p) const;
    /// Moves the piece's objects so that it stands at `at` (while it is dragged).
    void moveTo(int piece, engine::Vec2 at);
    /// Where the piece's drawing lies in the world.
    WorldBox bounds(int piece) const;
    size_t size() const { return m_pieces.size(); }
    /// Objects of the scene the live pieces take, their problem labels included.
    size_t objectCount() const;

private:
    struct Live {
        std::vector<engine::Ref<engine::GameObject>> objects;
        engine::Vec2 origin; ///< where the piece stands
        WorldBox box;
        engine::Vec2 moved;  ///< how far it was dragged since it was built
    };
    static WorldBox measure(const std::vector<engine::Ref<engine::GameObject>>& objects, engine::Vec2 origin);
    std::vector<Live> m_pieces;
};
