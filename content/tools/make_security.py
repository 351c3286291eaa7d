#!/usr/bin/env python3
"""Generates scenes/security.json: the security checkpoint at the gate with its
guards (one look per security level) and alarm lights, the raid's spawn point
and the bandits' checkpoints, the police car and the responding policemen's
start point, the security upgrade zone, the security HUD (bar, police button,
jailbreak overlay) and the two security systems. Include after tutorial.json.

    python3 content/tools/make_security.py [--check]
"""
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the content folder

import scenegen
from looks import image, look, rect, screen_canvas

GATE = (-5.0, -30.25)  # the gap in the south wall, x -8..-2
GUARDS = [(-7.1, -29.0), (-2.9, -29.0)]
CHECKPOINTS = [(-6.2, -31.9), (-5.0, -32.6), (-3.8, -31.9)]
RAID_SPAWN = (6.0, -41.0)
POLICE_CAR = (0.5, -38.8)
POLICE_START = (0.6, -36.6)

# The guards' looks by security level: uniform, legs, cap, height, and what
# they wear over it. Each level is visibly stronger than the one before.
LEVELS = [
    ([0.55, 0.7, 0.85, 1], [0.3, 0.33, 0.4, 1], [0, 0, 0, 0], 1.7, []),
    ([0.2, 0.3, 0.6, 1], [0.12, 0.14, 0.28, 1], [0.12, 0.16, 0.38, 1], 1.75, []),
    ([0.2, 0.3, 0.6, 1], [0.12, 0.14, 0.28, 1], [0.12, 0.16, 0.38, 1], 1.8, ["vest"]),
    ([0.14, 0.16, 0.22, 1], [0.1, 0.1, 0.12, 1], [0, 0, 0, 0], 1.85, ["vest", "helmet"]),
    ([0.1, 0.1, 0.12, 1], [0.08, 0.08, 0.1, 1], [0, 0, 0, 0], 1.9, ["vest", "helmet", "shield"]),
    ([0.08, 0.08, 0.1, 1], [0.06, 0.06, 0.08, 1], [0, 0, 0, 0], 2.0, ["vest", "helmet", "shield", "gold"]),
]


def point(name, xz):
    return {"name": name, "position": [xz[0], 0, xz[1]]}


def gear(kind, height, gold):
    """A piece worn over the figure (the figure faces +z; u scales with height)."""
    u = height / 1.7
    trim = [0.95, 0.78, 0.2, 1] if gold else None
    if kind == "vest":
        return {"name": "Vest", "position": [0, 0.9 * u, 0],
                "components": [look("box", [0.54 * u, 0.48 * u, 0.38 * u], trim or [0.2, 0.22, 0.2, 1])]}
    if kind == "helmet":
        return {"name": "Helmet", "position": [0, 1.5 * u, 0],
                "components": [look("sphere", [0.44 * u, 0.3 * u, 0.44 * u], [0.15, 0.16, 0.2, 1])],
                "children": [{"name": "Visor", "position": [0, -0.04 * u, 0.19 * u],
                              "components": [look("box", [0.34 * u, 0.1 * u, 0.04 * u], [0.4, 0.7, 0.95, 0.8])]}]}
    if kind == "shield":
        return {"name": "Shield", "position": [-0.3 * u, 0.85 * u, 0.3 * u],
                "components": [look("box", [0.55 * u, 0.9 * u, 0.06 * u], [0.55, 0.75, 0.95, 0.7])]}
    return {"name": "Badge", "position": [0.13 * u, 1.05 * u, 0.2 * u],
            "components": [look("sphere", [0.12 * u, 0.12 * u, 0.05 * u], [1, 0.85, 0.2, 1])]}


def guard(i, xz):
    models = []
    for level, (body, legs, hat, height, wear) in enumerate(LEVELS):
        gold = "gold" in wear
        models.append({"name": "Model%d" % level, "active": level == 0,
                       "comment": "The guard's look at security level %d." % level,
                       "components": [{"type": "Animator"},
                                      {"type": "FigureLook", "kind": "policeman", "bodyColor": body, "legColor": legs,
                                       "skinColor": [0.93, 0.76, 0.6, 1] if i == 0 else [0.62, 0.45, 0.32, 1],
                                       "hatColor": hat, "height": height}],
                       "children": [gear(k, height, gold) for k in wear if k != "gold"] +
                                   ([gear("badge", height, True)] if gold else [])})
    name = "Guard%d" % i
    base = "SecurityCheckpoint/" + name
    fx = [{"name": n, "position": [0, 2.1, 0], "components": [{"type": "ParticleBurst", "color": c, "count": 14,
                                                                "duration": 0.8, "speed": s}]}
          for n, c, s in (("AngryFX", [1, 0.35, 0.2, 1], 2.5), ("WeaknessFX", [0.6, 0.6, 0.7, 1], 1.2),
                          ("UpgradeFX", [1, 0.9, 0.3, 1], 3.5))]
    return {"name": name, "position": [xz[0], 0, xz[1]], "rotation": [0, 180, 0],
            "comment": "A guard at the gate, facing the street.",
            "components": [{"type": "SecurityPersonComponent",
                            "upgradeModels": ["%s/Model%d" % (base, k) for k in range(len(LEVELS))],
                            "angryFX": base + "/AngryFX", "weaknessFX": base + "/WeaknessFX",
                            "upgradeFX": base + "/UpgradeFX"}],
            "children": models + fx}


def alarm(name, pos):
    """A lamp that stays dark; its Flash child blinks red during a raid."""
    return {"name": name, "position": pos,
            "components": [look("sphere", [0.32, 0.32, 0.32], [0.35, 0.08, 0.08, 1])],
            "children": [{"name": "Flash", "active": False,
                          "components": [look("sphere", [0.5, 0.5, 0.5], [1, 0.12, 0.1, 1]),
                                         {"type": "ParticleBurst", "color": [1, 0.2, 0.15, 1], "count": 10,
                                          "duration": 0.25, "speed": 1.5}]}]}


def checkpoint():
    gx, gz = GATE
    booth = {"name": "Booth", "position": [-11.6, 0, -28.4],
             "components": [look("box", [2.2, 2.4, 1.8], [0.42, 0.46, 0.55, 1], [0, 1.2, 0], True),
                            {"type": "BoxCollider", "size": [2.2, 2.4, 1.8], "center": [0, 1.2, 0]}],
             "children": [{"name": "Window", "position": [0.6, 1.5, -0.92],
                           "components": [look("box", [0.8, 0.6, 0.04], [0.55, 0.8, 0.95, 0.9])]},
                          {"name": "Sign", "position": [0, 2.5, 0],
                           "components": [look("box", [1.8, 0.3, 0.2], [0.15, 0.3, 0.7, 1])]}]}
    return {"name": "SecurityCheckpoint", "position": [gx, 0, gz + 1.0],
            "comment": "The security checkpoint at the gate: guards, booth, alarm lights and the bandits' stops.",
            "children": [guard(i, (x - gx, z - gz - 1.0)) for i, (x, z) in enumerate(GUARDS)] +
                        [{"name": "CheckPoints", "children": [point("CheckPoint%d" % k, (x - gx, z - gz - 1.0))
                                                              for k, (x, z) in enumerate(CHECKPOINTS)]},
                         {"name": "AlarmLights",
                          "comment": "Beacons on the gate's posts and on the booth.",
                          "children": [alarm("Alarm0", [-3.2, 3.12, -1.0]), alarm("Alarm1", [3.2, 3.12, -1.0]),
                                       alarm("Alarm2", [-6.6, 2.85, 0.85])]},
                         {"name": "UpgradeSecurityPoint", "position": [0, 0, 0.5],
                          "comment": "Where the camera looks at the guards after a security upgrade."}] +
                        [dict(booth, position=[booth["position"][0] - gx, 0, booth["position"][2] - gz - 1.0])]}


def police_car():
    x, z = POLICE_CAR
    return {"name": "PoliceCar", "active": False, "position": [x, 0, z], "rotation": [0, 20, 0],
            "comment": "Parked in the street while the called police are on site.",
            "components": [look("box", [2.0, 0.8, 4.2], [0.95, 0.95, 0.97, 1], [0, 0.55, 0], True)],
            "children": [{"name": "Doors", "components": [look("box", [2.04, 0.4, 1.6], [0.12, 0.2, 0.55, 1],
                                                                [0, 0.6, 0])]},
                         {"name": "Cabin", "components": [look("box", [1.7, 0.6, 2.0], [0.2, 0.28, 0.4, 1],
                                                                [0, 1.25, -0.2])]},
                         {"name": "SirenRed", "components": [look("box", [0.6, 0.18, 0.35], [1, 0.1, 0.1, 1],
                                                                   [-0.35, 1.65, -0.2])]},
                         {"name": "SirenBlue", "components": [look("box", [0.6, 0.18, 0.35], [0.1, 0.3, 1, 1],
                                                                    [0.35, 1.65, -0.2])]}]}


def hud():
    bar = {"name": "SecurityBar", "active": False,
           "comment": "The security bar: hidden until the first raid roll; its Frame shakes on a change.",
           "components": [rect([330, 96], (30, -40), (0, 1)) | {"pivot": [0, 1]}],
           "children": [{"name": "Frame", "components": [rect([330, 96]), image([0, 0, 0, 0.5])],
                         "children": [{"name": "Caption", "components": [rect([300, 36], (0, 26)),
                                                                           {"type": "TextWidget", "text": "SECURITY",
                                                                            "fontSize": 30}]},
                                      {"name": "Back", "components": [rect([300, 34], (0, -14)),
                                                                        image([0.2, 0.2, 0.22, 1])]},
                                      {"name": "Fill", "components": [rect([300, 34], (0, -14)),
                                                                        {"type": "ImageWidget",
                                                                         "color": [0.3, 0.8, 0.35, 1],
                                                                         "fillMethod": "horizontal"}]},
                                      {"name": "Word", "components": [rect([300, 40], (0, -14)),
                                                                        {"type": "TextWidget", "text": "GOOD",
                                                                         "fontSize": 30}]}]}]}
    police = {"name": "PoliceButtonRoot", "active": False,
              "comment": "Shown while the police may be called; the button opens the police window.",
              "components": [rect([300, 160], (-30, -420), (1, 1)) | {"pivot": [1, 1]}],
              "children": [{"name": "PoliceButton",
                            "components": [rect([300, 160]), image([0.2, 0.4, 0.95, 1]), {"type": "ButtonWidget"}],
                            "children": [{"name": "Label",
                                          "components": [rect([300, 80], (0, 22)),
                                                         {"type": "TextWidget", "text": "POLICE", "fontSize": 52}]},
                                         {"name": "Hint",
                                          "components": [rect([300, 50], (0, -38)),
                                                         {"type": "TextWidget", "text": "stop the raid",
                                                          "fontSize": 32}]}]}]}
    jail = {"name": "JailbreakScreen", "active": False,
            "comment": "Shown while the guards have given up and the bandits open cells.",
            "components": [screen_canvas(11), rect([0, 0], (0, 0)) | {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                           image([0.85, 0.05, 0.05, 0.12])],
            "children": [{"name": "Banner", "components": [rect([640, 120], (-190, -330), (0.5, 1)),
                                                             image([0.7, 0.05, 0.05, 0.85])],
                          "children": [{"name": "Text", "components": [rect([620, 110]),
                                                                         {"type": "TextWidget",
                                                                          "text": "JAILBREAK!", "fontSize": 84}]}]}]}
    lamps = [{"name": "Alarm" + side, "active": False,
              "comment": "Blinks at the screen's edge while a raid lasts.",
              "components": [rect([36, 520], (x, 0), (a, 0.5)), image([1, 0.1, 0.08, 0.55])]}
             for side, x, a in (("Left", 18, 0), ("Right", -18, 1))]
    security_hud = {"name": "SecurityHud", "components": [screen_canvas(12),
                                                          rect([0, 0]) | {"anchorMin": [0, 0], "anchorMax": [1, 1]}],
                    "children": [bar, police] + lamps}
    return [jail, security_hud]


def zone():
    return {"name": "SecurityUpgradeZone", "parent": "SecurityUpgrades", "tag": "SecurityUpgrade",
            "comment": "Opens the security window; the area shows once the first raid is over.",
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [2.6, 2, 2.6], "center": [0, 1, 0]}],
            "children": [{"name": "Shield", "position": [0, 0.05, 0],
                          "components": [look("box", [0.9, 0.05, 1.1], [0.25, 0.45, 0.9, 0.9])]}]}


def systems():
    cp = "SecurityCheckpoint"
    guards = ["%s/Guard%d" % (cp, i) for i in range(len(GUARDS))]
    return {"name": "SecuritySystems", "parent": "Game/GameState",
            "comment": "The security level and raids, and the security upgrades.",
            "children": [
                {"name": "SecuritySystem",
                 "components": [{"type": "SecuritySystem",
                                 "securityLevelText": "SecurityHud/SecurityBar/Frame/Word",
                                 "stopRaidButton": "StopRaidWindow/Call",
                                 "showStopRaidWindowButton": "SecurityHud/PoliceButtonRoot/PoliceButton",
                                 "stopRaidWindow": "StopRaidWindow", "stopRaidCar": "PoliceCar",
                                 "policeman": "template:Policeman", "policemanStartPoint": "PoliceStart",
                                 "jailbreakScreen": "JailbreakScreen", "progressbar": "SecurityHud/SecurityBar",
                                 "securityPersons": guards,
                                 "signalizationFXs": ["%s/AlarmLights/Alarm%d/Flash" % (cp, k) for k in range(3)],
                                 "alarmLamps": ["SecurityHud/AlarmLeft", "SecurityHud/AlarmRight"],
                                 "bandit": "template:Bandit", "raidSpawnPoint": "RaidSpawn",
                                 "securityCheckPoints": ["%s/CheckPoints/CheckPoint%d" % (cp, k)
                                                         for k in range(len(CHECKPOINTS))],
                                 "pbColors": [[0.9, 0.2, 0.15, 1], [0.95, 0.6, 0.15, 1], [0.7, 0.85, 0.25, 1],
                                              [0.3, 0.8, 0.35, 1]],
                                 "securityPB": "SecurityHud/SecurityBar/Frame/Fill"}]},
                {"name": "UpgradeSecuritySystem",
                 "components": [{"type": "UpgradeSecuritySystem", "securityPersons": guards,
                                 "upgradeSecurityPoint": cp + "/UpgradeSecurityPoint",
                                 "securityWindow": "SecurityWindow"}]}]}


def build():
    objects = [checkpoint(),
               dict(point("RaidSpawn", RAID_SPAWN), comment="Where bandits appear, at the street's far end."),
               police_car(),
               dict(point("PoliceStart", POLICE_START), comment="Where the called policemen get out."),
               zone()] + hud() + [systems()]
    return {"comment": "Security: the checkpoint and its guards, raids, the police and the security upgrades. "
                       "Include after tutorial.json.",
            "objects": objects}


if __name__ == "__main__":
    scenegen.main([("security.json", build)])
