#!/usr/bin/env python3
"""Writes the campaign's level scenes, content/scenes/<mode>_<level>.json, from the tables below.

Each level is a short scene document: the shared match rig (camera, HUD, panels, fade, roster,
bullet pool, effects, sound), an arena piece with its hazards and weapons, the player, the
enemies and the level's third mission. The difficulty of a mode rises with the level: more and
tougher enemies, a weaker player, more dangerous arenas. Run it again after changing a table;
a level written by hand is just as welcome (content/README.md says how).
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "scenes")
ENEMY_LAYERS = ["Enemy1", "Enemy2", "Enemy3", "Enemy4", "Enemy5", "Enemy6"]

RIG = [
    {"prefab": "match/level_rig"},
    {"name": "EnemiesManager", "components": {"EnemiesManager": {}}},
    {"prefab": "weapons/bullet_pool", "name": "BulletPool"},
    {"prefab": "match/hit_effects"},
    {"prefab": "audio/sound_manager"},
    {"prefab": "audio/fight_music"},
]

# Where fighters stand in each arena piece: the player first, then up to six enemies, all below the
# gravity line y = 0 (a fighter placed above it falls to the ceiling and fights from there, where
# it mostly throws itself on the spikes).
SPOTS = {
    "arena/room": [(-12, -3), (6, -3), (13, -3), (2, -3), (17, -3), (9, -3), (-4, -3)],
    "arena/low_room": [(-12, -3), (6, -3), (13, -3), (2, -3), (17, -3), (9, -3), (-4, -3)],
    "arena/pit_room": [(-14, 0), (10, 0), (16, 0), (6, 0), (19, 0), (13, 0), (-18, 0)],
}
# The same room with a bare dip for a pit: the enemies run straight at the player, and over a pit
# of spikes they threw themselves in while a player who did nothing looked on.
SPOTS["arena/dip_room"] = SPOTS["arena/pit_room"]
# Where weapons lie: a few steps behind the player (not where a fighter that lands at its start
# picks it up without a touch of the stick, nor where the enemies meet it first) and in front of
# the first enemies.
WEAPON_SPOTS = [(-9, -11.5), (8, -11.5), (15, -11.5), (3, -11.5)]
PIT_WEAPON_SPOTS = [(-11, -8.5), (11, -8.5), (17, -8.5), (7, -8.5)]


def lerp(a, b, t):
    return a + (b - a) * t


def enemy(kind, spot, i, health, speed, power, ratio):
    layer = ENEMY_LAYERS[i]
    return {
        "prefab": "fighters/" + kind,
        "name": "Enemy" if i == 0 else "Enemy (%d)" % i,
        "position": list(spot),
        "layer": layer,
        "set": {
            "SetupScript.fix_nameOfLayer": layer,
            "HealthScript.health": int(round(health)),
            "MovementScript.moveSpeed": round(speed, 2),
            "MovementScript.power": int(round(power)),
            "SetupScript.ratioAttack": int(round(ratio)),
        },
        "components": {"EnemyMovement": {"movement": "@", "rangeAttack": 6.5 + 0.5 * (i % 2)}},
    }


def level(arena, *, enemies, player_health, mission, ledges=(), hazards=(), weapons=(), wave=None):
    objs = [dict(o) for o in RIG]
    if wave:
        objs[1] = {"name": "EnemiesManager", "components": {"EnemiesManager": {"SpawnSmooth": True}}}
    objs.append({"prefab": arena})
    objs += [{"prefab": "arena/ledge", "position": [x, y]} for (x, y) in ledges]
    objs += list(hazards)
    spots = PIT_WEAPON_SPOTS if arena in ("arena/pit_room", "arena/dip_room") else WEAPON_SPOTS
    objs += [{"prefab": "weapons/" + w, "position": list(spots[i % len(spots)])} for i, w in enumerate(weapons)]
    where = SPOTS[arena]
    objs.append({"prefab": "fighters/player", "name": "Player", "position": list(where[0]),
                 "set": {"HealthScript.health": int(round(player_health))},
                 "components": {"PlayerMovement": {"movement": "@"}}})
    for i, e in enumerate(enemies):
        objs.append(enemy(e[0], where[i + 1], i, *e[1:]))
    kind, value = mission
    third = {"missC": "HEALTH_LEFT", "rate_health_left": value} if kind == "health" else \
            {"missC": "COMPLETE_IN", "completeInSeconds": value}
    objs[0] = {"prefab": "match/level_rig", "set": {"Missions:MissionManager." + k: v for k, v in third.items()}}
    if wave:
        objs.append(wave)
    return {"objects": objs}


def spikes_left():
    return {"prefab": "hazards/spikes", "name": "Spikes", "position": [-21.4, 0]}


def spikes_right():
    return {"prefab": "hazards/spikes", "name": "Spikes (1)", "position": [21.4, 0], "rotation": 180}


def saw(x, y):
    return {"prefab": "hazards/saw_blade", "name": "SawBlade", "position": [x, y]}


def sliding_saw(x, y, travel=12):
    return {"prefab": "hazards/saw_sliding", "name": "SlidingSaw", "position": [x, y],
            "set": {"HazardPatrol.travel": [travel, 0]}}


def roster(t, count, heavy_from=0.45, boss=False):
    """Enemy list for difficulty t in [0, 1]."""
    out = []
    for i in range(count):
        heavy = t >= heavy_from and i % 2 == 1
        kind = "enemy_heavy" if heavy else "enemy_basic"
        health = (22 if heavy else 16) + 8 * t
        out.append((kind, health, lerp(4.0, 5.2, t), lerp(240, 340, t) * (1.1 if heavy else 1), lerp(50, 80, t)))
    if boss:
        out.insert(0, ("enemy_boss", 36 + 20 * t, lerp(4.0, 5.0, t), lerp(480, 600, t), lerp(80, 95, t)))
    return out


def time_limit(enemies):
    return 30 + 14 * enemies


def classic(n, t):
    count = 1 + int(t * 2.6 + 0.2)
    arena = ["arena/room", "arena/room", "arena/low_room"][n % 3]
    ledges = [(-12, -2), (12, -2)] if n % 3 == 1 and n > 1 else ()  # the first level: a bare room
    hz = [spikes_left()] if n >= 6 else []
    mission = ("health", int(lerp(20, 45, t))) if n % 2 else ("time", time_limit(count))
    # Weapons from the third level on, one more every few levels: the first two teach the bare fists.
    melee = ["stick", "baton", "sword", "dagger", "nunchaku", "axe", "gloves"]
    weapons = [melee[(n + k) % len(melee)] for k in range(0 if n < 3 else 1 + (n >= 8) + (n >= 12))]
    return level(arena, enemies=roster(t, count), player_health=lerp(70, 55, t), mission=mission, ledges=ledges,
                 hazards=hz, weapons=weapons)


def brawl(n, t):
    # Two weak enemies on the first level: a single one over the pit went down within seconds or,
    # a little tougher, lay in a heap with the player that neither got up from.
    count = 1 + int(t * 2.6 + 0.2) if n > 1 else 2
    melee = ["stick", "sword", "dagger", "baton", "nunchaku", "axe", "gloves"]
    arena = ["arena/room", "arena/dip_room", "arena/room"][n % 3]
    own = melee[(n - 1) % len(melee)]
    theirs = [melee[(n + k) % len(melee)] for k in range(min(count, 1 + int(t * 3)))]
    ledges = [(-10, 1), (10, 1)] if n % 2 == 0 and arena == "arena/room" else ()
    mission = ("time", time_limit(count)) if n % 2 else ("health", int(lerp(20, 45, t)))
    return level(arena, enemies=roster(t, count), player_health=lerp(70, 55, t), mission=mission, ledges=ledges,
                 weapons=[own] + theirs)


def hazard(n, t):
    count = 1 + int(t * 2.2 + 0.2)
    # The first pit rooms are bare dips: enemies that run at the player over a pit of spikes
    # throw themselves in, and a player who does nothing wins. From the ninth level on the pit has
    # its spikes, one hazard among several.
    arena = ["arena/room", "arena/pit_room" if n >= 9 else "arena/dip_room", "arena/low_room", "arena/room"][n % 4]
    hz = [spikes_left()]
    if n % 2 == 0:
        hz.append(saw(17, -1 if arena == "arena/low_room" else 2))
    if n >= 5:
        hz.append(sliding_saw(-6, 4 if arena != "arena/low_room" else -1, 12))
    if n >= 10:
        hz.append(spikes_right())
    guns = ["pistol"] + (["burst_gun"] if n >= 4 else []) + (["sword"] if n >= 6 else []) + \
        (["pistol"] if n >= 9 else [])
    mission = ("health", int(lerp(20, 40, t))) if n % 2 else ("time", time_limit(count) + 10)
    return level(arena, enemies=roster(t, count), player_health=lerp(75, 60, t), mission=mission, hazards=hz,
                 weapons=guns)


def boss(n, t):
    arena = ["arena/room", "arena/dip_room", "arena/room"][n % 3]
    if n % 3 == 0:
        # a wave level: placed enemies, then a pool that comes in one by one (five at most in
        # all, so that a match stays within a few minutes)
        count = 1 + int(t * 1.5)
        pool = 1 + int(t * 2.5)
        wave = {"name": "Waves", "components": {"VikingSpawnEnemy": {
            "enemies": ["fighters/wave_basic", "fighters/wave_heavy"], "maxEnemy": pool,
            "posSpawn": ["@/SpawnLeft", "@/SpawnRight"]}}}
        weapon = ["sword", "dagger", "nunchaku", "axe", "pistol"][(n // 3 - 1) % 5]
        extra = ["baton"] if n >= 9 else []
        doc = level(arena, enemies=roster(t, count), player_health=lerp(75, 60, t),
                    mission=("time", time_limit(count + pool)), weapons=[weapon] + extra, wave=wave)
        # Below the arena's gravity line (y = 0): a fighter brought in above it falls to the ceiling.
        doc["objects"] += [{"name": "SpawnLeft", "position": [-17, -2]}, {"name": "SpawnRight", "position": [17, -2]}]
        return doc
    minions = int(t * 2.5)
    weapons = (["axe"] if n % 2 else ["burst_gun"]) + (["nunchaku"] if n >= 8 else [])
    return level(arena, enemies=roster(t, minions, boss=True)[:5], player_health=lerp(80, 65, t),
                 mission=("health", int(lerp(15, 35, t))), weapons=weapons,
                 hazards=[spikes_left()] if n >= 7 else [])


MODES = [("Classic", classic), ("Brawl", brawl), ("Hazard", hazard), ("Boss", boss)]
LEVELS = 15

# Every fighter's health (and so every time mission) is scaled by this: with the health the
# tables give, a fight is over in a few seconds of game time.
HEALTH_SCALE = 2.0
# Factors per level on the player's health and on the enemies' health, written by
# tools/tune_campaign.py from autoplay matches so that the bot's win rate falls smoothly through
# each mode and a fight lasts a while; and the third missions' limits ("time": seconds, "health":
# per cent left), set from a balance report's winning matches so that they can be met.
# A time mission must be within reach of a round: the match rig ends a round at 120 s of fight
# clock, so a limit at or past it would be met by every win.
TIME_MISSION_MAX = 110
TUNING_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "campaign_tuning.json")


def tuning():
    try:
        with open(TUNING_FILE) as f:
            return json.load(f)
    except FileNotFoundError:
        return {}


def tune(doc, mode, n, table):
    """Applies HEALTH_SCALE and the level's factors to a level document."""
    factors = table.get(mode, {})
    player = factors.get("player", [1] * LEVELS)[n - 1]
    enemy = factors.get("enemy", [1] * LEVELS)[n - 1]
    kind = factors.get("kind", [""] * LEVELS)[n - 1]
    for obj in doc["objects"]:
        rig = obj.get("set", {})
        if kind == "time" and rig.get("Missions:MissionManager.missC") == "HEALTH_LEFT":
            # A level whose health mission a careless win can meet anyway keeps a time one instead.
            obj["set"] = {"Missions:MissionManager.missC": "COMPLETE_IN",
                          "Missions:MissionManager.completeInSeconds": TIME_MISSION_MAX}
        health = obj.get("set", {}).get("HealthScript.health")
        if health is not None:
            factor = HEALTH_SCALE * (player if obj.get("name") == "Player" else enemy)
            obj["set"]["HealthScript.health"] = max(1, int(round(health * factor)))
        seconds = obj.get("set", {}).get("Missions:MissionManager.completeInSeconds")
        if seconds is not None:
            # The bot's own winning times, once tools/tune_campaign.py has measured them.
            measured = factors.get("time", [0] * LEVELS)[n - 1]
            obj["set"]["Missions:MissionManager.completeInSeconds"] = \
                min(TIME_MISSION_MAX, measured or int(round(seconds * HEALTH_SCALE * enemy)))
        rate = obj.get("set", {}).get("Missions:MissionManager.rate_health_left")
        if rate is not None:
            obj["set"]["Missions:MissionManager.rate_health_left"] = factors.get("health", [0] * LEVELS)[n - 1] or rate
    return doc


def main():
    table = tuning()
    for key, make in MODES:
        for n in range(1, LEVELS + 1):
            t = (n - 1) / (LEVELS - 1)
            with open(os.path.join(ROOT, "%s_%d.json" % (key, n)), "w") as f:
                json.dump(tune(make(n, t), key, n, table), f, indent=1)
                f.write("\n")
    print("wrote %d levels" % (len(MODES) * LEVELS))


if __name__ == "__main__":
    main()
