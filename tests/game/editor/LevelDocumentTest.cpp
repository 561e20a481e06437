// A player's level as the editor keeps it: written in the campaign's own format and read back the
// same, every piece of the palette included; the undo history over more than a hundred edits; and
// the level rules telling each problem of the piece it is about.
#include "EditorFixture.h"

#include "game/editor/EditHistory.h"
#include "game/editor/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

using editor::EditorTest;
using editor::entry;
using nlohmann::json;

namespace {

/// A playable level: the room, the player with a sword, two enemies (one with an axe), a
/// spinning saw.
LevelDocument smallLevel(const std::vector<PaletteEntry>& palette) {
    // The order is fixed and the tests below count on it: 0 room, 1 player, 2 enemy, 3 heavy, 4
    // saw. Adding a piece anywhere but at the end shifts the indices they edit and expect.
    LevelDocument doc;
    // The returned reference lasts only until the next push_back, so the weapon is set in the same
    // statement.
    auto add = [&](const char* label, engine::Vec2 at) -> LevelPiece& {
        // The piece is made against the document as it stands, with the earlier pieces already in
        // it; the two enemies come out on the layers Enemy1 and Enemy2.
        doc.pieces.push_back(doc.makePiece(entry(palette, label), at));
        return doc.pieces.back();
    };
    add("ROOM", {0, 0});
    add("PLAYER", {-12, -3}).weapon = "weapons/sword";
    add("ENEMY", {6, -3});
    add("HEAVY", {13, -3}).weapon = "weapons/axe";
    add("SAW", {0, 6});
    return doc;
}

} // namespace

TEST_F(EditorTest, EveryPaletteEntryIsWrittenInTheCampaignFormatAndReadBackTheSame) {
    LevelDocument doc;
    doc.missions = {false, 30, 75};
    // Pieces stand 1.5 apart from x = -18 on, so no two share a position and a mix-up of two
    // pieces shows in the comparison.
    float x = -18;
    for (const PaletteEntry& e : palette) {
        LevelPiece p = doc.makePiece(e, {x, -3});
        x += 1.5f;
        // Fields away from their defaults, where the piece has them.
        p.rotation = 45;
        if (p.hasSize()) p.size = 1.5f;
        if (p.isFighter()) {
            p.health = 77;
            p.weapon = "weapons/dagger";
        }
        if (p.role == "saw" || p.role == "slidingSaw") p.speed = 7;
        if (p.role == "slidingSaw") p.travel = 9;
        if (p.role == "spawner") {
            // Overrides the 45 degrees given to each piece above: a spawner is compared unturned,
            // with a wave count of its own instead.
            p.rotation = 0;
            p.waveCount = 3;
        }
        doc.pieces.push_back(p);
    }
    const WrittenLevel written = writeLevel(doc);
    // Through text, as a saved file is read.
    const json again = json::parse(written.scene.dump());
    std::string error;
    const auto back = readLevel(again, palette, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->missions, doc.missions);
    // Fatal, because the loop below indexes both lists by the same i. It also relies on reading
    // keeps the pieces in the order they were written.
    ASSERT_EQ(back->pieces.size(), doc.pieces.size());
    for (size_t i = 0; i < doc.pieces.size(); ++i) {
        SCOPED_TRACE(doc.pieces[i].prefab);
        const LevelPiece &a = doc.pieces[i], &b = back->pieces[i];
        EXPECT_EQ(b.prefab, a.prefab);
        EXPECT_EQ(b.role, a.role);
        // Places may move by up to 0.01 on the way through the file; rotation, health, speed and
        // travel must come back exactly.
        EXPECT_NEAR(b.position.x, a.position.x, 0.01);
        EXPECT_NEAR(b.position.y, a.position.y, 0.01);
        EXPECT_EQ(b.rotation, a.rotation);
        EXPECT_FLOAT_EQ(b.size, a.size);
        EXPECT_EQ(b.health, a.health);
        EXPECT_EQ(b.weapon, a.weapon);
        EXPECT_NEAR(b.holdAt.x, a.holdAt.x, 0.01);
        EXPECT_EQ(b.holdRotation, a.holdRotation);
        EXPECT_EQ(b.speed, a.speed);
        EXPECT_EQ(b.travel, a.travel);
        EXPECT_EQ(b.layer, a.layer);
        EXPECT_EQ(b.waveCount, a.waveCount);
        EXPECT_EQ(b.waveTemplates, a.waveTemplates);
    }
}

TEST_F(EditorTest, AWrittenLevelIsACampaignLevelTheGameBuildsAndTheRulesPass) {
    const LevelDocument doc = smallLevel(palette);
    const json scene = writeLevel(doc).scene;
    const json& objects = scene["objects"];
    // Fatal, so that the fixed indices below are not used on a list too short for them.
    ASSERT_GE(objects.size(), 6u);
    EXPECT_EQ(objects[0]["prefab"], "match/level_rig");
    // smallLevel leaves the missions at their defaults, and the default is the health mission.
    EXPECT_EQ(objects[0]["set"]["Missions:MissionManager.missC"], "HEALTH_LEFT");
    std::vector<std::string> layers;
    int heldWeapons = 0;
    for (const json& o : objects) {
        // rfind with position 0 is a prefix test: it matches only at the start of the string, so
        // both enemy kinds pass and the player does not.
        if (o.value("prefab", "").rfind("fighters/enemy", 0) == 0) {
            // Each enemy on a layer of its own, its parts set up for the same one, with the AI.
            EXPECT_EQ(o["layer"], o["set"]["SetupScript.fix_nameOfLayer"]);
            EXPECT_TRUE(o["components"].contains("EnemyMovement"));
            layers.push_back(o["layer"]);
        }
        // Adds 1 for an object with a weapon prefab whose name also contains " Weapon", the mark
        // of a held one. The player's sword and the heavy's axe make 2.
        heldWeapons += o.value("prefab", "").rfind("weapons/", 0) == 0 && o.value("name", "").find(" Weapon") != std::string::npos;
    }
    // Also fixes the order: the enemy comes before the heavy, as in the document.
    EXPECT_EQ(layers, (std::vector<std::string>{"Enemy1", "Enemy2"}));
    EXPECT_EQ(heldWeapons, 2);
    const std::vector<PieceProblem> problems = checkLevelDocument(doc);
    // Each problem is listed as its own failure, so a broken rule names its piece and reason
    // rather than only a wrong count.
    for (const PieceProblem& p : problems)
        ADD_FAILURE() << "piece " << p.piece << ": " << p.what;
}

TEST_F(EditorTest, EachRuleProblemIsToldOfThePieceItIsAbout) {
    struct Case {
        const char* name;
        std::function<void(LevelDocument&)> edit;
        // Counted in the document after the edit has run, not before.
        int piece;           ///< -1: the level as a whole
        const char* words;
    };
    // The indices are those of smallLevel. Of two enemies sharing a layer the later one, 3, is
    // blamed. Removing the enemies takes out 2 and 3, since the end of the erased range, 4, is not
    // part of it. The loose sword is appended to five pieces and so becomes piece 5.
    const std::vector<Case> cases = {
        {"an enemy beyond the right wall", [](LevelDocument& d) { d.pieces[2].position = {40, -3}; }, 2,
         "is outside the arena"},
        {"the player inside the floor", [](LevelDocument& d) { d.pieces[1].position = {-12, -13.5f}; }, 1,
         "is inside the arena piece"},
        {"two enemies on one layer", [](LevelDocument& d) { d.pieces[3].layer = d.pieces[2].layer; }, 3,
         "shares layer 'Enemy1'"},
        {"no player", [](LevelDocument& d) { d.pieces.erase(d.pieces.begin() + 1); }, -1, "has no player"},
        {"no enemies", [](LevelDocument& d) { d.pieces.erase(d.pieces.begin() + 2, d.pieces.begin() + 4); }, -1,
         "has no enemies"},
        {"a health mission past 95 per cent", [](LevelDocument& d) { d.missions.healthLeft = 99; }, -1,
         "per cent left (expected 1 to 95)"},
        {"a time mission under 10 seconds",
         [](LevelDocument& d) {
             // The health mission has to be off for the seconds to be judged; 5 is then under the
             // smallest allowed value of 10.
             d.missions.healthMission = false;
             d.missions.seconds = 5;
         },
         -1, "seconds (expected 10 to 600)"},
        {"a weapon lying in the wall",
         [](LevelDocument& d) { d.pieces.push_back(d.makePiece(PaletteEntry{"SWORD", "weapons/sword", "weapon"}, {-22, -5})); },
         5, "weapon 'sword' at (-22.0, -5.0) is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that one case's damage does not reach the next.
        LevelDocument doc = smallLevel(palette);
        c.edit(doc);
        const std::vector<PieceProblem> problems = checkLevelDocument(doc);
        // One edit may break several rules, so the problem is looked up by its words, and only
        // then is its piece compared.
        const auto it = std::find_if(problems.begin(), problems.end(), [&](const PieceProblem& p) {
            return p.what.find(c.words) != std::string::npos;
        });
        // Fatal, because the next line reads through the iterator, which must not be the end.
        ASSERT_NE(it, problems.end()) << "no problem saying \"" << c.words << "\"";
        EXPECT_EQ(it->piece, c.piece) << it->what;
    }
}

TEST_F(EditorTest, ReadingRefusesABrokenDocumentAndSaysWhereAndWhat) {
    const json good = writeLevel(smallLevel(palette)).scene;
    struct Case {
        const char* name;
        std::function<void(json&)> edit;
        // The place in the document as a slash-separated path, then the complaint; it is matched
        // as a part of the whole message.
        const char* error;
    };
    // Most cases damage objects[7], so changing smallLevel's pieces or the order they are written
    // in can change what is being broken. A position of 1e9 is a finite number and still gets the
    // "finite numbers" message: the reader limits the size as well.
    const std::vector<Case> cases = {
        {"not a level", [](json& d) { d = json::array(); }, "/: expected a level document"},
        {"an object that is a number", [](json& d) { d["objects"][7] = 3; }, "/objects/7: expected an object"},
        {"a position far beyond any arena", [](json& d) { d["objects"][7]["position"] = {1e9, 0}; },
         "/objects/7/position: expected two finite numbers"},
        {"a position of one number", [](json& d) { d["objects"][7]["position"] = {2}; },
         "/objects/7/position: expected two finite numbers"},
        {"a prefab the palette lacks", [](json& d) { d["objects"][7]["prefab"] = "fighters/pooled_basic"; },
         "/objects/7/prefab: 'fighters/pooled_basic' is not a piece the editor places"},
        {"a health that is text", [](json& d) { d["objects"][7]["set"]["HealthScript.health"] = "lots"; },
         "/objects/7/set: expected finite numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so exactly one thing is wrong with the document read.
        json doc = good;
        c.edit(doc);
        std::string error;
        EXPECT_FALSE(readLevel(doc, palette, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(EditHistory, UndoesAndRedoesMoreThanAHundredEditsInOrder) {
    LevelDocument doc;
    EditHistory history;
    // states[k] is the document after k edits, and states[0] the empty one. Undoing edit i must
    // therefore give states[i], and the i-th redo, counted from 1, states[i] again.
    std::vector<LevelDocument> states{doc};
    // 150 edits of every kind: adds, changes, removes, the missions.
    for (int i = 0; i < 150; ++i) {
        LevelEdit e;
        const int n = static_cast<int>(doc.pieces.size());
        // The remainder of i by 5 picks the kind: 0 and 2 add, 1 changes, 3 removes, 4 edits the
        // missions. Each round of five adds two pieces and removes one, so 150 edits end with 30
        // pieces. The n > 0 test keeps i % n from dividing by zero.
        if (i % 5 == 3 && n > 0) {
            // The edit takes the piece along with its index, since undo needs the whole piece to
            // put it back.
            e = LevelEdit::remove(i % n, doc.pieces[static_cast<size_t>(i % n)]);
        } else if (i % 5 == 1 && n > 0) {
            LevelPiece after = doc.pieces[static_cast<size_t>(i % n)];
            after.position.x += 1;
            // Holds both the old and the new piece, so that it can be applied in either direction.
            e = LevelEdit::change(i % n, doc.pieces[static_cast<size_t>(i % n)], after);
        } else if (i % 5 == 4) {
            LevelMissions m = doc.missions;
            m.healthLeft += 1;
            e = LevelEdit::missions(doc.missions, m);
        } else {
            LevelPiece p;
            p.prefab = "weapons/sword";
            p.position = {static_cast<float>(i), 0};
            // Inserts in the middle, not at the end, so undo and redo have to shift the later
            // pieces back to their exact places. With 3 pieces the new one goes to index 1.
            e = LevelEdit::add(n / 2, p);
        }
        ASSERT_TRUE(history.perform(doc, e)) << i;
        states.push_back(doc);
    }
    for (int i = 149; i >= 0; --i) {
        ASSERT_TRUE(history.undo(doc)) << i;
        ASSERT_TRUE(doc.pieces == states[static_cast<size_t>(i)].pieces && doc.missions == states[static_cast<size_t>(i)].missions)
            << "after undoing edit " << i;
    }
    // Nothing may be left after 150 undos, which also shows that the default limit holds at least
    // 150 edits.
    EXPECT_FALSE(history.undo(doc));
    for (int i = 1; i <= 150; ++i) {
        ASSERT_TRUE(history.redo(doc)) << i;
        ASSERT_TRUE(doc.pieces == states[static_cast<size_t>(i)].pieces) << "after redoing edit " << i;
    }
    EXPECT_FALSE(history.redo(doc));
    // A new edit after an undo drops what was undone.
    ASSERT_TRUE(history.undo(doc));
    LevelPiece p;
    p.prefab = "weapons/axe";
    ASSERT_TRUE(history.perform(doc, LevelEdit::add(0, p)));
    EXPECT_FALSE(history.canRedo());
}

TEST(EditHistory, KeepsTheNewestEditsPastItsLimit) {
    LevelDocument doc;
    EditHistory history(100);
    for (int i = 0; i < 130; ++i) {
        LevelPiece p;
        p.position = {static_cast<float>(i), 0};
        // The document holds i pieces at this point, so index i appends, and each piece's x tells
        // which edit added it.
        ASSERT_TRUE(history.perform(doc, LevelEdit::add(i, p)));
    }
    int undone = 0;
    // Undo answers false once the history is empty, which ends the loop; the count is then the
    // number of edits that were kept.
    while (history.undo(doc))
        ++undone;
    EXPECT_EQ(undone, 100);
    // The 30 oldest stay: their edits fell off the history.
    ASSERT_EQ(doc.pieces.size(), 30u);
    // Undo took back the edits 129 down to 30, so the pieces 0 to 29 remain and the last stands at
    // x = 29.
    EXPECT_EQ(doc.pieces.back().position.x, 29);
}

namespace {

/// A level's objects as the game reads them, apart from their names: what each is (its prefab, or
/// "wave" with its templates, count and spawn points' places), where, how turned and scaled, its
/// layer and everything its `set` and `components` say.
std::vector<json> meaning(const json& scene) {
    // Collected in a pass of its own, because a wave may come before its spawn points in the file.
    // An object counts as a place when it has a position but no prefab.
    std::map<std::string, json> places;
    for (const json& o : scene["objects"])
        if (!o.contains("prefab") && o.contains("position")) places[o.value("name", "")] = o["position"];
    std::vector<json> out;
    for (const json& o : scene["objects"]) {
        json m;
        if (o.contains("prefab")) {
            m["prefab"] = o["prefab"];
        } else if (o.contains("components") && o["components"].contains("VikingSpawnEnemy")) {
            const json& w = o["components"]["VikingSpawnEnemy"];
            m["wave"] = {w["enemies"], w["maxEnemy"]};
            // The reference has two characters in front of the object's name, which substr(2) cuts
            // off before the lookup. A name not found gives a null point, so a lost spawn point
            // shows up as a difference in the comparison. The points are compared by place, which
            // lets the writer name them differently.
            for (const json& ref : w["posSpawn"])
                m["points"].push_back(places[ref.get<std::string>().substr(2)]);
            out.push_back(m);
            continue;
        } else {
            continue; // the roster and spawn points (with their wave)
        }
        // Absent keys are filled with what they mean, so a level that leaves out the scale equals
        // one that writes it as 1, 1.
        m["position"] = o.value("position", json::array({0, 0}));
        m["rotation"] = o.value("rotation", json(0));
        m["scale"] = o.value("scale", json::array({1, 1}));
        m["layer"] = o.value("layer", json(""));
        m["set"] = o.value("set", json::object());
        m["components"] = o.value("components", json::object());
        out.push_back(m);
    }
    return out;
}

/// True when `written` says everything `original` does (it may also spell out a default).
bool saysAll(const json& original, const json& written) {
    // Works in one direction only: keys that only `written` has are accepted, keys it lacks are
    // not. An original {"a": 1} is satisfied by {"a": 1, "b": 0}, but not the other way round.
    if (original.is_object()) {
        if (!written.is_object()) return false;
        for (auto it = original.begin(); it != original.end(); ++it)
            if (!written.contains(it.key()) || !saysAll(it.value(), written[it.key()])) return false;
        return true;
    }
    // A value that went through a float comes back slightly off: 0.1 becomes about 0.1000000015, a
    // difference of 1.5e-9 and well within the limit.
    if (original.is_number() && written.is_number())
        return std::fabs(original.get<double>() - written.get<double>()) < 1e-6;
    // Lists must match in length and order; an extra element is not taken for a spelled-out
    // default.
    if (original.is_array() && written.is_array()) {
        if (original.size() != written.size()) return false;
        for (size_t i = 0; i < original.size(); ++i)
            if (!saysAll(original[i], written[i])) return false;
        return true;
    }
    // Left for text, booleans, null and pairs of different types, which are unequal.
    return original == written;
}

} // namespace

TEST_F(EditorTest, EveryCampaignLevelOpensInTheEditorAndIsWrittenBackSayingAllItSaid) {
    int levels = 0;
    for (const auto& file : std::filesystem::directory_iterator(engine::contentDir() / "scenes")) {
        const std::string name = file.path().stem().string();
        if (name.find('_') == std::string::npos || name == "build") continue;
        // Hides the fixture's input member of the same name inside this loop.
        std::ifstream in(file.path());
        const json original = json::parse(in);
        // Keeps only scenes that begin with the level rig; other scenes with an underscore in
        // their name are passed over and not counted.
        if (!original["objects"][0].contains("prefab") || original["objects"][0]["prefab"] != "match/level_rig") continue;
        SCOPED_TRACE(name);
        ++levels;
        std::string error;
        const auto doc = readLevel(original, palette, error);
        ASSERT_TRUE(doc) << error;
        const json written = writeLevel(*doc).scene;
        // Compares the rig whole, its name included, which meaning() leaves out.
        EXPECT_TRUE(saysAll(original["objects"][0], written["objects"][0])) << written["objects"][0].dump();
        // The roster has no prefab, so meaning() skips it and its flag has to be compared here. A
        // missing flag counts as false on both sides.
        EXPECT_EQ(original["objects"][1]["components"]["EnemiesManager"].value("SpawnSmooth", false),
                  written["objects"][1]["components"]["EnemiesManager"].value("SpawnSmooth", false));
        const std::vector<json> was = meaning(original), is = meaning(written);
        // Fatal, because the loop below indexes both lists by the same i.
        ASSERT_EQ(was.size(), is.size()) << written.dump();
        for (size_t i = 0; i < was.size(); ++i)
            EXPECT_TRUE(saysAll(was[i], is[i])) << "object " << i << " was " << was[i].dump() << "\nis " << is[i].dump();
        // And the editor finds it as playable as the check does.
        for (const PieceProblem& p : checkLevelDocument(*doc))
            ADD_FAILURE() << "piece " << p.piece << ": " << p.what;
    }
    // Without this count the test would pass even if the filters above skipped each file. It has
    // to be changed when a campaign level is added or removed.
    EXPECT_EQ(levels, 60);
}
