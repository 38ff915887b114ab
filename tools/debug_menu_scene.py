#!/usr/bin/env python3
# Writes assets/scenes/DebugMenu.json and assets/templates/DebugMenuButton.json from the level list,
# the skins and the eleven languages; run scripts/format-assets after it. Rerun it when levels or
# skins are added (the devtools test checks the menu has a button for each).
import json
import os
import sys
os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
# --out DIR writes the two files under DIR/scenes and DIR/templates instead (the CI check).
out = sys.argv[2] if len(sys.argv) > 2 and sys.argv[1] == "--out" else "assets"
for sub in ("scenes", "templates"):
    os.makedirs(os.path.join(out, sub), exist_ok=True)
levels = json.load(open('assets/records/levels.json'))['assets'][0]['fields']['levels']
levels = [l['template'] for l in levels]
skins = [a['name'] for a in json.load(open('assets/records/hand_skins.json'))['assets']]
langs = ["EN", "DE", "ES", "FR", "IT", "JA", "KO", "PT", "RU", "ZH", "ZT"]

def text(name, pos, s, size=0.55, color="#ffffff", order=4):
    return {"name": name, "transform": {"position": pos},
            "components": [{"type": "WorldText", "alignment": "Center", "color": color, "fontSize": size,
                            "sortingOrder": order, "text": s, "zTest": False}]}

def quad(w, h, c1, c2, order):
    return {"type": "Quad", "size": [w, h], "colorBottomLeft": c1, "colorBottomRight": c1, "colorTopLeft": c2,
            "colorTopRight": c2, "sortingOrder": order, "zTest": False}

def button(parent, name, pos, label, kind="SimpleButton", extra=None, size=(1.9, 0.9), selectable=True, ops=None, color=None):
    comp = {"type": kind, "selectable": selectable, "selectedState": {"object": "Menu/" + parent + "/" + name + "/Selected"}}
    if extra: comp.update(extra)
    if ops: comp["onMouseDown"] = ops
    w, h = size
    e = {"instance": "DebugMenuButton", "name": name, "transform": {"position": pos},
         "components": [{"type": "BoxCollider2D", "size": [w, h]}, comp],
         "override": {"Label": {"components": [{"type": "WorldText", "text": label}]}}}
    if (w, h) != (1.9, 0.9) or color:
        c = color or "#3a3f6b"
        e["components"].append({"type": "Quad", "size": [w, h], "colorBottomLeft": c, "colorBottomRight": c, "colorTopLeft": c, "colorTopRight": c})
        e["override"]["Selected"] = {"components": [{"type": "Quad", "size": [w, h]}]}
    return e

# The template's root and the menu's give their layer to everything below them.
template = {"template": "DebugMenuButton", "root": {"name": "DebugMenuButton", "treeLayer": "UI",
    "components": [quad(1.9, 0.9, "#3a3f6b", "#3a3f6b", 1)],
    "children": [{"name": "Selected", "active": False, "components": [quad(1.9, 0.9, "#ff9f1c", "#ffb54a", 2)]},
                 text("Label", [0, -0.15, 0], "", 0.5)]}}
json.dump(template, open(os.path.join(out, 'templates', 'DebugMenuButton.json'), 'w'), indent=2)

def row(names, y, width=26.0, step=2.3):
    n = len(names); step = min(step, width / n); x0 = -step * (n - 1) / 2
    return [[x0 + i * step, y, 0] for i in range(n)]

def menu(name, y, title, buttons, allowUnselect=True):
    path = "Menu/" + name
    return {"name": name, "transform": {"position": [0, y, 0]},
            "components": [{"type": "MultiButtonsMenu", "allowUnselect": allowUnselect,
                            "buttons": [{"object": path + "/" + b["name"]} for b in buttons]}],
            "children": [text("Title", [-13.2, -0.18, 0], title, 0.45, "#c8d0ff")] + buttons}

op = lambda o: [{"object": "Menu", "component": "DebugMenu", "op": o}]
# Rows of fifteen levels, the first on the menu's line and the rest below it.
per = 15
lv = []
for r0 in range(0, len(levels), per):
    chunk = levels[r0:r0 + per]
    for j, (t, p) in enumerate(zip(chunk, row(levels[:per], 0, 24, 1.6))):
        i = r0 + j
        lv.append(button("Levels", f"Level{i+1:02d}", [p[0], -1.05 * (r0 // per), 0], str(i+1), "LevelDebugButton",
                         {"level": {"template": t}}, (1.4, 0.85)))
level_rows = (len(levels) + per - 1) // per
sk = [button("Skins", s, [p[0], 0, 0], s.replace("skin_", "").upper(), "SkinsDebugButton", {"skin": s}, (1.9, 0.9))
      for s, p in zip(skins, row(skins, 0, 23.5, 2.5))]
lg = [button("Languages", "Lang" + c, [p[0], 0, 0], c, "SkinsDebugButton", {"valueString": c}) for c, p in zip(langs, row(langs, 0, 24))]
flags = [("Water", "water"), ("InstantKill", "instant kill"), ("DebugInfo", "overlay"), ("NoAds", "no ads")]
fl = [button("Flags", n, [p[0], 0, 0], l.upper(), size=(3.4, 0.9)) for (n, l), p in zip(flags, row(flags, 0, 17, 4.0))]
acts = [("Coins", "+500 COINS", "give500coins"), ("Reset", "RESET SAVE", "ResetSave"),
        ("LevelDown", "LEVEL -", "DecreaseLevelIndex"), ("LevelUp", "LEVEL +", "IncreaseLevelIndex")]
ac = [button("Actions", n, [p[0], 0, 0], l, selectable=False, ops=op(o), size=(3.4, 0.9), color="#2d6a4f") for (n, l, o), p in zip(acts, row(acts, 0, 17, 4.0))]
start = button("StartRow", "Start", [0, 0, 0], "START", selectable=False, ops=op("StartGame"), size=(6, 1.3), color="#e63946")
start["override"]["Label"] = {"transform": {"position": [0, -0.28, 0]}, "components": [{"type": "WorldText", "text": "START", "fontSize": 0.8}]}

menu_root = {"name": "Menu", "treeLayer": "UI", "transform": {"position": [0, 0, -10]},
    "components": [{"type": "DebugMenu",
        "levelsMenu": {"object": "Menu/Levels"}, "skinsMenu": {"object": "Menu/Skins"},
        "localeMenu": {"object": "Menu/Languages"}, "backMenu": {"object": "Menu/Actions"},
        "waterButton": {"object": "Menu/Flags/Water"}, "killInstantButton": {"object": "Menu/Flags/InstantKill"},
        "debugInfoButton": {"object": "Menu/Flags/DebugInfo"}, "noAdsButton": {"object": "Menu/Flags/NoAds"},
        "levelIndexText": {"object": "Menu/Header/LevelIndex"}, "levelGroupText": {"object": "Menu/Header/LevelGroup"},
        "RVFlowGroupText": {"object": "Menu/Header/RVFlow"}, "UICamera": {"object": "UICamera"}}],
    "children": [
        {"name": "Header", "transform": {"position": [0, 7.0, 0]},
         "children": [text("Title", [0, 0, 0], "DEBUG MENU", 0.9, "#ffffff"),
                      text("LevelLabel", [-9, -1.0, 0], "LEVEL INDEX", 0.45, "#c8d0ff"),
                      text("LevelIndex", [-6.6, -1.0, 0], "1", 0.6, "#ffd166"),
                      text("LevelGroup", [0, -1.0, 0], "", 0.45, "#c8d0ff"),
                      text("RVFlow", [8, -1.0, 0], "", 0.45, "#c8d0ff")]},
        menu("Levels", 4.6, "LEVEL", lv),
        menu("Skins", 4.6 - 1.05 * level_rows - 0.35, "SKIN", sk),
        menu("Languages", 4.6 - 1.05 * level_rows - 1.65, "LANG", lg),
        {"name": "Flags", "transform": {"position": [0, -0.9, 0]},
         "children": [text("Title", [-13.2, -0.18, 0], "FLAGS", 0.45, "#c8d0ff")] + fl},
        {"name": "Actions", "transform": {"position": [0, -2.5, 0]},
         "components": [{"type": "MultiButtonsMenu", "allowUnselect": True, "buttons": []}],
         "children": [text("Title", [-13.2, -0.18, 0], "SAVE", 0.45, "#c8d0ff")] + ac},
        {"name": "StartRow", "transform": {"position": [0, -5.8, 0]}, "children": [start]},
        {"name": "Build", "transform": {"position": [11, -7.3, 0]},
         "components": [{"type": "WorldText", "alignment": "Center", "color": "#8890c0", "fontSize": 0.35,
                         "sortingOrder": 4, "text": "", "zTest": False}, {"type": "BuildDate"}]}]}

scene = {"scene": "DebugMenu", "objects": [
    {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -20]},
     "components": [{"type": "Camera", "backgroundColor": "#1d1f3b", "clearFlags": "SolidColor", "cullingMask": 0,
                     "projection": "Orthographic", "orthographicSize": 8, "nearClip": 0.3, "farClip": 60}]},
    {"instance": "UICamera", "name": "UICamera"},
    {"instance": "GameManagerObject", "name": "GameManager",
     "components": [{"type": "GameManager", "TransitionOut": {"template": "Transition"}},
                    {"type": "LevelLoop", "LevelGroupA": "LevelGroupA"}]},
    {"instance": "SoundManager", "name": "SoundManager"},
    menu_root]}
json.dump(scene, open(os.path.join(out, 'scenes', 'DebugMenu.json'), 'w'), indent=2, ensure_ascii=False)
