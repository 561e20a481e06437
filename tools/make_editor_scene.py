#!/usr/bin/env python3
"""Writes content/scenes/LevelEditor.json, the level editor's scene, from the tables below.

The campaign's difficulty table comes from the balance report in docs/ (the bot's win rate and
mean match time per level); run this again after regenerating it.

The scene is a camera over the arena, the LevelEditor on its own object, and a canvas: the tool
bar along the top, the palette of pieces down the left, the settings panel of the selected piece
on the right and a status line at the bottom. The palette lists every piece the campaign's levels
use; each entry says what a new piece of it starts with. Run it again after changing a table.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "content", "scenes", "LevelEditor.json")
# The bot's figures per campaign level, for the difficulty estimate's "about as hard as ...".
BALANCE = os.path.join(HERE, "..", "docs", "balance.json")

# Where a fighter's held weapon lies, from the fighter's root: at its right hand, upright, so a
# long one does not reach the hand of a fighter beside it first.
HOLD = [1.4, -1.7]
HOLD_TURN = 90

PALETTE = [
    {"label": "ROOM", "prefab": "arena/room", "role": "arena"},
    {"label": "LOW ROOM", "prefab": "arena/low_room", "role": "arena"},
    {"label": "PIT ROOM", "prefab": "arena/pit_room", "role": "arena"},
    {"label": "DIP ROOM", "prefab": "arena/dip_room", "role": "arena"},
    {"label": "LEDGE", "prefab": "arena/ledge", "role": "ledge"},
    {"label": "SPIKES", "prefab": "hazards/spikes", "role": "spikes"},
    {"label": "SAW", "prefab": "hazards/saw_blade", "role": "saw", "speed": -320},
    {"label": "SLIDING SAW", "prefab": "hazards/saw_sliding", "role": "slidingSaw", "speed": 3.5, "travel": 12},
    {"label": "PLAYER", "prefab": "fighters/player", "role": "player", "health": 60, "holdAt": HOLD, "holdRotation": HOLD_TURN},
    {"label": "ENEMY", "prefab": "fighters/enemy_basic", "role": "enemy", "health": 20, "holdAt": HOLD, "holdRotation": HOLD_TURN},
    {"label": "HEAVY", "prefab": "fighters/enemy_heavy", "role": "enemy", "health": 26, "holdAt": HOLD, "holdRotation": HOLD_TURN},
    {"label": "BOSS", "prefab": "fighters/enemy_boss", "role": "enemy", "health": 45, "holdAt": HOLD, "holdRotation": HOLD_TURN},
] + [
    {"label": w.upper().replace("_", " "), "prefab": "weapons/" + w, "role": "weapon"}
    for w in ["sword", "axe", "baton", "dagger", "gloves", "nunchaku", "stick", "pistol", "burst_gun"]
] + [
    {"label": "WAVE", "prefab": "fighters/wave_basic", "role": "spawner",
     "waveTemplates": ["fighters/wave_basic", "fighters/wave_heavy"], "waveCount": 2},
]

# What the settings panel's buttons change a value by.
STEPS = {"rotate": 15, "size": 0.25, "health": 5, "speed": 0.5, "spin": 40, "path": 2, "mission": 5}

WEAPONS = [""] + ["weapons/" + w for w in ["sword", "axe", "baton", "dagger", "gloves", "nunchaku", "stick",
                                            "pistol", "burst_gun"]]

EDITOR = "@/Editor"
ROW_TOP, ROW_STEP = -70, 68
FONT = 34


def rect(amin, amax, pivot, pos, size):
    return {"anchorMin": amin, "anchorMax": amax, "pivot": pivot, "anchoredPosition": pos, "sizeDelta": size}


def text(name, words, r, size=FONT, align="middleCenter", color="#ffffff"):
    return {"name": name, "components": {"RectTransform": r, "Text": {
        "text": words, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}}}


def label(words, size=FONT):
    return text("Label", words, rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]), size)


def button(name, words, r, call, arg=None, color="#3d7be8", size=FONT, extra=None):
    ev = {"target": EDITOR, "call": "LevelEditor." + call}
    if arg is not None:
        ev["arg"] = arg
    comps = {"RectTransform": r, "Image": {"color": color, "shape": "roundedBox", "cornerRadius": 12},
             "Button": {"onClick": [ev]}}
    if extra:
        comps.update(extra)
    return {"name": name, "components": comps, "children": [label(words, size)]}


def toolbar():
    items = [("BtnBack", "BACK", "back", None, "#7f8c8d"), ("BtnUndo", "UNDO", "undo", None, "#3d7be8"),
             ("BtnRedo", "REDO", "redo", None, "#3d7be8"), ("BtnSnap", "SNAP ON", "toggleSnap", None, "#16a085"),
             ("BtnMission", "HEALTH 30%", "toggleMission", None, "#8e44ad"),
             ("BtnMissionDown", "-", "missionBy", -STEPS["mission"], "#8e44ad"),
             ("BtnMissionUp", "+", "missionBy", STEPS["mission"], "#8e44ad"),
             ("BtnTest", "TEST", "test", None, "#27ae60"), ("BtnEstimate", "ESTIMATE", "estimate", None, "#d35400"),
             ("BtnSave", "SAVE", "save", None, "#c0392b")]
    widths = {"BtnMission": 250, "BtnMissionDown": 70, "BtnMissionUp": 70, "BtnEstimate": 200, "BtnSnap": 190}
    kids, x = [], 20
    for name, words, call, arg, color in items:
        w = widths.get(name, 150)
        kids.append(button(name, words, rect([0, 1], [0, 1], [0, 1], [x, -12], [w, 76]), call, arg, color, 30))
        x += w + 14
    return {"name": "Toolbar", "components": {
        "RectTransform": rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 100]),
        "Image": {"color": "#1b2430dd", "shape": "box"}}, "children": kids}


def palette():
    kids = []
    cols, w, h, gap = 3, 118, 66, 10
    for i, e in enumerate(PALETTE):
        r, c = divmod(i, cols)
        kids.append({"name": "Slot%d" % i, "components": {
            "RectTransform": rect([0, 1], [0, 1], [0, 1], [12 + c * (w + gap), -12 - r * (h + gap)], [w, h]),
            "Image": {"color": "#34495e", "shape": "roundedBox", "cornerRadius": 10},
            # A tap (or Enter on the framed slot) places one in the middle of the view; a drag
            # places it where it is let go.
            "Button": {"onClick": [{"target": EDITOR, "call": "LevelEditor.placeAtViewCentre", "arg": i}]},
            "PaletteSlot": {"index": i, "editor": EDITOR}},
            "children": [label(e["label"], 24)]})
    rows = (len(PALETTE) + cols - 1) // cols
    return {"name": "Palette", "components": {
        "RectTransform": rect([0, 1], [0, 1], [0, 1], [0, -104], [12 + cols * (w + gap) + 2, 24 + rows * (h + gap)]),
        "Image": {"color": "#1b2430cc", "shape": "box"}}, "children": kids}


def settings_row(name, caption, y, call, step):
    return {"name": name, "components": {"RectTransform": rect([0, 1], [1, 1], [0.5, 1], [0, y], [0, 64])},
            "children": [
                text("Caption", caption, rect([0, 0], [0, 1], [0, 0.5], [14, 0], [140, 0]), 24, "middleLeft"),
                button("BtnDown", "-", rect([0, 0.5], [0, 0.5], [0, 0.5], [150, 0], [64, 56]), call, -step),
                text("Value", "", rect([0, 0.5], [0, 0.5], [0, 0.5], [218, 0], [150, 56]), 28),
                button("BtnUp", "+", rect([0, 0.5], [0, 0.5], [0, 0.5], [372, 0], [64, 56]), call, step)]}


def settings():
    rows = [("RowRotate", "ROTATE", "rotateBy", STEPS["rotate"]), ("RowSize", "SIZE", "sizeBy", STEPS["size"]),
            ("RowHealth", "HEALTH", "healthBy", STEPS["health"]), ("RowWeapon", "WEAPON", "weaponBy", 1),
            ("RowSpeed", "SPEED", "speedBy", STEPS["speed"]), ("RowSpin", "SPIN", "speedBy", STEPS["spin"]),
            ("RowPath", "PATH", "travelBy", STEPS["path"]), ("RowCount", "COUNT", "waveBy", 1)]
    kids = [text("Title", "", rect([0, 1], [1, 1], [0.5, 1], [0, -8], [-20, 56]), 36)]
    # The editor stacks the rows a piece has from ROW_TOP down; this is where they stand at first.
    y = ROW_TOP
    for name, caption, call, step in rows:
        kids.append(settings_row(name, caption, y, call, step))
        y -= ROW_STEP
    kids.append(button("BtnDelete", "DELETE", rect([0.5, 1], [0.5, 1], [0.5, 1], [0, y - 8], [260, 64]),
                       "deleteSelected", None, "#c0392b"))
    kids.append(text("Problems", "", rect([0, 0], [1, 0], [0.5, 0], [0, 14], [-28, 170]), 24, "upperLeft", "#ff6b5b"))
    return {"name": "Settings", "active": False, "components": {
        # Short enough to end above the status line on a phone's wide screen as well.
        "RectTransform": rect([1, 1], [1, 1], [1, 1], [-8, -108], [452, 780]),
        "Image": {"color": "#1b2430e6", "shape": "roundedBox", "cornerRadius": 14}}, "children": kids}


def status():
    return {"name": "Status", "components": {
        "RectTransform": rect([0, 0], [1, 0], [0.5, 0], [0, 0], [0, 64]),
        "Image": {"color": "#1b2430cc", "shape": "box", "raycastTarget": False}},
        "children": [text("Text", "", rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-40, 0]), 28, "middleLeft")]}


def campaign_difficulty():
    with open(BALANCE) as f:
        report = json.load(f)
    return [{"level": l["scene"], "winRate": round(l["winRate"], 1), "meanSeconds": round(l["meanSeconds"], 1)}
            for l in report["levels"]]


def main():
    editor = {
        "palette": PALETTE, "weapons": WEAPONS,
        "camera": "@/Main Camera",
        "settingsPanel": "@/Canvas/Settings", "txtTitle": "@/Canvas/Settings/Title",
        "txtProblems": "@/Canvas/Settings/Problems", "txtStatus": "@/Canvas/Status/Text",
        "txtSnap": "@/Canvas/Toolbar/BtnSnap/Label", "txtMission": "@/Canvas/Toolbar/BtnMission/Label",
        "rowRotate": "@/Canvas/Settings/RowRotate", "rowSize": "@/Canvas/Settings/RowSize",
        "rowHealth": "@/Canvas/Settings/RowHealth", "rowWeapon": "@/Canvas/Settings/RowWeapon",
        "rowSpeed": "@/Canvas/Settings/RowSpeed", "rowSpin": "@/Canvas/Settings/RowSpin",
        "rowPath": "@/Canvas/Settings/RowPath", "rowCount": "@/Canvas/Settings/RowCount",
        "btnDelete": "@/Canvas/Settings/BtnDelete", "rowTop": ROW_TOP, "rowStep": ROW_STEP,
        "gridStep": 1.0, "snapStep": 0.5, "gridHalfSize": [30, 20],
        "zoomMin": 5, "zoomMax": 40, "wheelZoom": 1.15,
        "problemColor": "#ff4d3a", "pathColor": "#ffd84db3", "selectColor": "#ffd44766", "gridColor": "#00000022", "axisColor": "#00000044",
        # Over the arena's backdrop (-60 and up), under its walls and fighters.
        "gridOrder": -40, "selectionOrder": -30,
        "estimateSeeds": 20, "campaignDifficulty": campaign_difficulty(),
    }
    scene = {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, -1, -10],
         "components": {"Camera": {"orthographicSize": 17, "backgroundColor": "#2c3e50ff"}}},
        {"name": "Editor", "components": {"LevelEditor": editor}},
        {"name": "Canvas", "components": {"RectTransform": {}, "Canvas": {
            "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}},
         "children": [toolbar(), palette(), settings(), status()]},
    ]}
    with open(OUT, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
