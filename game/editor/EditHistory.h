#pragma once
// The editor's undo and redo: every edit of a level is a command that knows its inverse (a piece
// added, removed or changed from one state to another, the missions changed). Undo applies the
// inverse of the latest edit, redo the edit again; a new edit drops what was undone. The oldest
// edits fall off past `limit`.
#include "game/editor/LevelDocument.h"

#include <deque>
#include <vector>

struct LevelEdit {
    enum class Kind { Add, Remove, Change, Missions };
    Kind kind = Kind::Change;
    int index = 0;            ///< the piece (Add: where it goes in)
    LevelPiece before, after; ///< Remove: `before` is the piece; Add: `after`
    LevelMissions missionsBefore, missionsAfter;

    static LevelEdit add(int index, LevelPiece p);
    static LevelEdit remove(int index, LevelPiece p);
    static LevelEdit change(int index, LevelPiece before, LevelPiece after);
    static LevelEdit missions(LevelMissions before, LevelMissions after);
    /// The edit that takes this one back.
    LevelEdit inverse() const;
    /// Makes the edit on `doc`. False (and `doc` unchanged) when it does not fit the document.
    bool applyTo(LevelDocument& doc) const;
};

class EditHistory {
public:
    EditHistory() = default;
    explicit EditHistory(size_t limit) : m_limit(limit) {}
    /// Makes `edit` on `doc` and remembers it. False when it did not apply.
    bool perform(LevelDocument& doc, const LevelEdit& edit);
    bool undo(LevelDocument& doc);
    bool redo(LevelDocument& doc);
    bool canUndo() const { return !m_done.empty(); }
    bool canRedo() const { return !m_undone.empty(); }
    size_t undoDepth() const { return m_done.size(); }
    void clear() {
        m_done.clear();
        m_undone.clear();
    }

private:
    size_t m_limit = 200;
    std::deque<LevelEdit> m_done;
    std::vector<LevelEdit> m_undone;
};
