// The editor's undo and redo (EditHistory.h).
#include "game/editor/EditHistory.h"

// Edits a level's pieces and missions through small value commands. A LevelEdit carries the states
// its kind needs, so inverse() is built from the edit alone and applyTo() needs only the document.
// EditHistory moves edits between two stacks, m_done and m_undone, and does so only after the
// document has taken the change, so a refused edit leaves both stacks as they were.
LevelEdit LevelEdit::add(int index, LevelPiece p) {
    LevelEdit e;
    e.kind = Kind::Add;
    e.index = index;
    e.after = std::move(p);
    return e;
}

LevelEdit LevelEdit::remove(int index, LevelPiece p) {
    LevelEdit e;
    e.kind = Kind::Remove;
    e.index = index;
    e.before = std::move(p);
    return e;
}

LevelEdit LevelEdit::change(int index, LevelPiece before, LevelPiece after) {
    LevelEdit e;
    e.kind = Kind::Change;
    e.index = index;
    e.before = std::move(before);
    e.after = std::move(after);
    return e;
}

LevelEdit LevelEdit::missions(LevelMissions before, LevelMissions after) {
    LevelEdit e;
    e.kind = Kind::Missions;
    e.missionsBefore = before;
    e.missionsAfter = after;
    return e;
}

LevelEdit LevelEdit::inverse() const {
    switch (kind) {
    case Kind::Add: return remove(index, after);
    case Kind::Remove: return add(index, before);
    case Kind::Change: return change(index, after, before);
    case Kind::Missions: return missions(missionsAfter, missionsBefore);
    }
    return *this;
}

bool LevelEdit::applyTo(LevelDocument& doc) const {
    const int n = static_cast<int>(doc.pieces.size());
    switch (kind) {
    case Kind::Add:
        // Index n is allowed here and appends; Remove and Change need an existing piece, so they
        // stop at n - 1.
        if (index < 0 || index > n) return false;
        doc.pieces.insert(doc.pieces.begin() + index, after);
        return true;
    case Kind::Remove:
        if (index < 0 || index >= n) return false;
        doc.pieces.erase(doc.pieces.begin() + index);
        return true;
    case Kind::Change:
        if (index < 0 || index >= n) return false;
        doc.pieces[static_cast<size_t>(index)] = after;
        return true;
    case Kind::Missions: doc.missions = missionsAfter; return true;
    }
    return false;
}

bool EditHistory::perform(LevelDocument& doc, const LevelEdit& edit) {
    if (!edit.applyTo(doc)) return false;
    m_done.push_back(edit);
    if (m_done.size() > m_limit) m_done.pop_front();
    m_undone.clear();
    return true;
}

bool EditHistory::undo(LevelDocument& doc) {
    // Edits are taken back strictly latest first, because an edit's index is only right for the
    // document as that edit left it.
    if (m_done.empty() || !m_done.back().inverse().applyTo(doc)) return false;
    m_undone.push_back(m_done.back());
    m_done.pop_back();
    return true;
}

bool EditHistory::redo(LevelDocument& doc) {
    if (m_undone.empty() || !m_undone.back().applyTo(doc)) return false;
    // No limit check is needed: perform() empties m_undone, so done and undone edits together
    // never outnumber m_limit.
    m_done.push_back(m_undone.back());
    m_undone.pop_back();
    return true;
}
