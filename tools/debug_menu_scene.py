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

def button(parent, name, pos, label, kind="SimpleButton", extra=None, size=(1.9, 0.9), selectable=True, ops=None, color=None, font=None):
    comp = {"type": kind, "selectable": selectable, "selectedState": {"object": "Menu/" + parent + "/" + name + "/Selected"}}
    if extra: comp.update(extra)
    if ops: comp["onMouseDown"] = ops
    w, h = size
    e = {"instance": "DebugMenuButton", "name": name, "transform": {"position": pos},
         "components": [{"type": "BoxCollider2D", "size": [w, h]}, comp],
         "override": {"Label": {"components": [{"type": "WorldText", "text": label} | ({"fontSize": font} if font else {})]}}}
    if (w, h) != (1.9, 0.9) or color:
        c = color or "#3a3f6b"
        e["components"].append({"type": "Quad", "size": [w, h], "colorBottomLeft": c, "colorBottomRight": c, "colorTopLeft": c, "colorTopRight": c})
        e["override"]["Selected"] = {"components": [{"type": "Quad", "size": [w, h]}]}
    return e

# The template's root and the menu's give their layer to everything below them.
template = {"template": "DebugMenuButton", "root": {"name": "DebugMenuButton", "treeLayer": "UI",
    "components": [quad(1.9, 0.9, "#3a3f6b", "#3a3f6b", 1)],
    "children": [{"name": "Selected", "active": False, "components": [quad(1.9, 0.9, "#ff9f1c", "#ffb54a", 2)]},
                 text("Label", [0, 0, 0], "", 0.5)]}}
json.dump(template, open(os.path.join(out, 'templates', 'DebugMenuButton.json'), 'w'), indent=2)

def row(names, y, width=26.0, step=2.3):
    n = len(names); step = min(step, width / n); x0 = -step * (n - 1) / 2
    return [[x0 + i * step, y, 0] for i in range(n)]

def grid(n, cols, step, pitch=1.0):
    """Centred rows of `cols` cells, `pitch` apart downwards from y = 0."""
    out = []
    for i in range(n):
        r, c = divmod(i, cols); k = min(cols, n - r * cols)
        out.append([(c - (k - 1) / 2) * step, -pitch * r, 0])
    return out

def placed(e, pos):
    """A second position for screens taller than wide (a portrait phone sees about 13.5 units across)."""
    e.setdefault("components", []).append({"type": "PortraitPlacement", "position": pos})
    return e

# radio: a MultiButtonsMenu over the buttons; "empty": one with none (the back group); None: no menu.
def menu(name, y, title, buttons, portrait_y, radio=True):
    path = "Menu/" + name
    members = [{"object": path + "/" + b["name"]} for b in buttons] if radio is True else []
    comps = [{"type": "MultiButtonsMenu", "allowUnselect": True, "buttons": members}] if radio else []
    # Landscape: the title to the left of the row; portrait: above the rows.
    return placed({"name": name, "transform": {"position": [0, y, 0]}, "components": comps,
                   "children": [placed(text("Title", [-13.2, -0.18, 0], title, 0.45, "#c8d0ff"), [0, 0.72, 0])] + buttons},
                  [0, portrait_y, 0])

op = lambda o: [{"object": "Menu", "component": "DebugMenu", "op": o}]

def buttons(parent, items, landscape, portrait, **kw):
    return [placed(button(parent, n, l, label, **(kw | extra)), p)
            for (n, label, extra), l, p in zip(items, landscape, portrait)]

# Landscape: rows of fifteen levels, the first on the menu's line; portrait: rows of eight.
per = 15
level_rows = (len(levels) + per - 1) // per
lv_land = [[row(levels[:per], 0, 24, 1.6)[i % per][0], -1.05 * (i // per), 0] for i in range(len(levels))]
lv = buttons("Levels", [(f"Level{i+1:02d}", str(i+1), {"kind": "LevelDebugButton", "extra": {"level": {"template": t}}, "size": (1.4, 0.85)})
                        for i, t in enumerate(levels)], lv_land, grid(len(levels), 8, 1.6))
# Skin names are the longest labels of a narrow button ("DEFAULT"): a size smaller.
sk = buttons("Skins", [(s, s.replace("skin_", "").upper(), {"kind": "SkinsDebugButton", "extra": {"skin": s}, "font": 0.42}) for s in skins],
             row(skins, 0, 23.5, 2.5), grid(len(skins), 6, 2.2))
lg = buttons("Languages", [("Lang" + c, c, {"kind": "SkinsDebugButton", "extra": {"valueString": c}}) for c in langs],
             row(langs, 0, 24), grid(len(langs), 6, 2.2))
flags = [("Water", "WATER", {}), ("InstantKill", "INSTANT KILL", {}), ("DebugInfo", "OVERLAY", {}), ("NoAds", "NO ADS", {})]
fl = buttons("Flags", flags, row(flags, 0, 17, 4.0), grid(4, 2, 4.0), size=(3.4, 0.9))
acts = [("Coins", "+500 COINS", {"ops": op("give500coins")}), ("Reset", "RESET SAVE", {"ops": op("ResetSave")}),
        ("LevelDown", "LEVEL -", {"ops": op("DecreaseLevelIndex")}), ("LevelUp", "LEVEL +", {"ops": op("IncreaseLevelIndex")})]
ac = buttons("Actions", acts, row(acts, 0, 17, 4.0), grid(4, 2, 4.0), selectable=False, size=(3.4, 0.9), color="#2d6a4f")
start = button("StartRow", "Start", [0, 0, 0], "START", selectable=False, ops=op("StartGame"), size=(6, 1.3), color="#e63946")
start["override"]["Label"] = {"components": [{"type": "WorldText", "text": "START", "fontSize": 0.8}]}

# Portrait stacks the groups from the header (y = 9.85) down to the build date (y = -9.5):
# about 20 units with the text, inside the 23.6 a 3:4 tablet sees, and 13 across, inside the 14
# of a 9:21 phone. A group's title sits 0.72 above its first row, rows 1.0 apart.
header_y = 9.85
levels_y = header_y - 3.2
def below(y, rows): return y - (rows - 1) - 0.95 - 0.72
skins_y = below(levels_y, (len(levels) + 7) // 8)
langs_y = below(skins_y, 2)
flags_y = below(langs_y, 2)
actions_y = below(flags_y, 2)
menu_root = {"name": "Menu", "treeLayer": "UI", "transform": {"position": [0, 0, -10]},
    "components": [{"type": "DebugMenu",
        "levelsMenu": {"object": "Menu/Levels"}, "skinsMenu": {"object": "Menu/Skins"},
        "localeMenu": {"object": "Menu/Languages"}, "backMenu": {"object": "Menu/Actions"},
        "waterButton": {"object": "Menu/Flags/Water"}, "killInstantButton": {"object": "Menu/Flags/InstantKill"},
        "debugInfoButton": {"object": "Menu/Flags/DebugInfo"}, "noAdsButton": {"object": "Menu/Flags/NoAds"},
        "levelIndexText": {"object": "Menu/Header/LevelIndex"}, "levelGroupText": {"object": "Menu/Header/LevelGroup"},
        "RVFlowGroupText": {"object": "Menu/Header/RVFlow"}, "coinsText": {"object": "Menu/Header/CoinCount"},
        "UICamera": {"object": "UICamera"}}],
    "children": [
        placed({"name": "Header", "transform": {"position": [0, 7.0, 0]},
         "children": [text("Title", [0, 0, 0], "DEBUG MENU", 0.9, "#ffffff"),
                      placed(text("LevelLabel", [-11, -1.0, 0], "LEVEL INDEX", 0.45, "#c8d0ff"), [-4.6, -1.0, 0]),
                      placed(text("LevelIndex", [-8.6, -1.0, 0], "1", 0.6, "#ffd166"), [-2.2, -1.0, 0]),
                      placed(text("CoinCount", [-4.2, -1.0, 0], "", 0.45, "#ffd166"), [3.4, -1.0, 0]),
                      placed(text("LevelGroup", [2, -1.0, 0], "", 0.45, "#c8d0ff"), [-3.4, -1.75, 0]),
                      placed(text("RVFlow", [8, -1.0, 0], "", 0.45, "#c8d0ff"), [3.4, -1.75, 0])]}, [0, header_y, 0]),
        menu("Levels", 4.6, "LEVEL", lv, levels_y),
        menu("Skins", 4.6 - 1.05 * level_rows - 0.35, "SKIN", sk, skins_y),
        menu("Languages", 4.6 - 1.05 * level_rows - 1.65, "LANG", lg, langs_y),
        menu("Flags", -0.9, "FLAGS", fl, flags_y, radio=None),
        menu("Actions", -2.5, "SAVE", ac, actions_y, radio="empty"),
        placed({"name": "StartRow", "transform": {"position": [0, -5.8, 0]}, "children": [start]}, [0, actions_y - 2.3, 0]),
        placed({"name": "Build", "transform": {"position": [11, -7.3, 0]},
         "components": [{"type": "WorldText", "alignment": "Center", "color": "#8890c0", "fontSize": 0.35,
                         "sortingOrder": 4, "text": "", "zTest": False}, {"type": "BuildDate"}]}, [0, actions_y - 3.5, 0])]}

scene = {"scene": "DebugMenu", "objects": [
    {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -20]},
     "components": [{"type": "Camera", "backgroundColor": "#1d1f3b", "clearFlags": "SolidColor", "cullingMask": 0,
                     "projection": "Orthographic", "orthographicSize": 8, "nearClip": 0.3, "farClip": 60}]},
    {"instance": "UICamera", "name": "UICamera"},
    {"instance": "GameManagerObject", "name": "GameManager",
     "components": [{"type": "GameManager", "TransitionOut": {"template": "Transition"}},
                    {"type": "LevelLoop", "LevelGroupA": "LevelGroupA"}]},
    {"instance": "SoundManager", "name": "SoundManager"},
    # The buttons ask whether a press is over screen-space UI; here there is none, but they ask.
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    menu_root]}
json.dump(scene, open(os.path.join(out, 'scenes', 'DebugMenu.json'), 'w'), indent=2, ensure_ascii=False)
