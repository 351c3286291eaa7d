#!/usr/bin/env python3
"""Generates scenes/helpers.json: the hiring markers inside the four helper
rooms (each marker's index in its kind's list is its save id), the admin's
figure behind his desk, and the systems that hire and drive the helpers.

    python3 content/tools/make_helpers.py [--check]
"""
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the content folder

import scenegen
from looks import fill, look, text, world_canvas

# Marker trigger: wide enough to stand in, narrow enough that two markers of
# a room never both hold the avatar.
TRIGGER = 1.3

# kind: (marker class, avatar tag, room, [(name, room-local position)],
#        post offset from the marker or None, marker colour)
KINDS = {
    "admin": ("LockAdminZone", "UnlockAdmin", "AdminRoom", [("AdminHire0", [0, 0, -0.9])], None,
              [0.7, 0.45, 0.95, 0.55]),
    "cleaner": ("LockCleanerZone", "UnlockCleaner", "CleanerRoom",
                [("CleanerHire0", [-1, 0, -0.9]), ("CleanerHire1", [0.9, 0, -0.9])], [0, 0, 0.9],
                [0.3, 0.8, 0.4, 0.55]),
    "pantry": ("LockPantryWorker", "UnlockPantryWorker", "WorkerRoom",
               [("PantryHire0", [-1, 0, -0.9]), ("PantryHire1", [1, 0, -0.9])], [0, 0, 1.2],
               [0.3, 0.55, 0.95, 0.55]),
    "food": ("LockFoodWorker", "UnlockFoodWorker", "DeliverRoom",
             [("FoodHire0", [-1, 0, -0.9]), ("FoodHire1", [1, 0, -0.9])], [0, 0, 1.2],
             [0.95, 0.55, 0.2, 0.55]),
}

# kind: (name in the hiring window, the same on the pad, broken to fit the pad, pad icon)
TITLES = {
    "admin": ("ADMIN", "ADMIN", "gear"),
    "cleaner": ("CLEANER", "CLEANER", "wrench"),
    "pantry": ("CLOTHES DELIVERER", "CLOTHES\nDELIVERER", "cloth"),
    "food": ("FOOD DELIVERER", "FOOD\nDELIVERER", "food"),
}

ADMIN_LOOK = {"type": "FigureLook", "kind": "helper", "bodyColor": [0.3, 0.25, 0.45, 1],
              "legColor": [0.15, 0.15, 0.2, 1], "skinColor": [0.9, 0.75, 0.6, 1],
              "hatColor": [0.55, 0.3, 0.8, 1], "height": 1.75}


def pad_icon(sprite, size):
    """The icon in the middle of a marker's ring: who is hired there."""
    return {"name": "Icon", "components": [{"type": "RectWidget", "sizeDelta": [size, size]},
                                           {"type": "ImageWidget", "sprite": sprite, "color": [1, 1, 1, 0.95]}]}


def marker(kind, name, pos):
    cls, tag, room, _, post, color = KINDS[kind]
    title, pad_name, icon = TITLES[kind]
    children = [{"name": "Trigger", "tag": tag, "comment": "Stand here to open the hiring window.",
                 "components": [{"type": "BoxCollider", "isTrigger": True, "size": [TRIGGER, 2, TRIGGER],
                                 "center": [0, 1, 0]},
                                look("disc", [TRIGGER, 1, TRIGGER], color, [0, 0.01, 0])],
                 "children": [world_canvas("Marker", [0, 0.03, 0], fill(130)),
                              world_canvas("Icon", [0, 0.04, 0], pad_icon(icon, 66)),
                              world_canvas("Name", [0, 0.05, 1.0], text("Text", pad_name, (200, 80), 36)),
                              world_canvas("Label", [0, 0.05, -0.95], text("Text", "", (200, 70), 44))]}]
    fields = {"type": cls, "displayName": title, "triggerImage": name + "/Trigger/Marker/Fill", "unlockFX": name + "/UnlockFX",
              "boxCollider": name + "/Trigger", "costText": name + "/Trigger/Label/Text"}
    if kind == "admin":
        children.append({"name": "Admin", "active": False, "position": [0, 0, 2.7], "rotation": [0, 180, 0],
                         "comment": "The admin at his desk, shown once he is hired.",
                         "components": [{"type": "Animator"}, ADMIN_LOOK]})
        fields["showObjects"] = [name + "/Admin"]
        fields["hideObjects"] = [name + "/Trigger"]
    else:
        children.append({"name": "Post", "position": post, "comment": "Where the hired helper stands."})
        if kind == "cleaner":
            fields["cleanerPos"] = name + "/Post"
        else:
            fields["workerPos"] = name + "/Post"
            fields["showObjects"] = []
            fields["hideObjects"] = [name + "/Trigger"]
    children.append({"name": "UnlockFX", "active": False, "position": [0, 1, 0],
                     "components": [{"type": "ParticleBurst", "color": color[:3] + [1], "count": 20,
                                     "duration": 0.8}]})
    return {"name": name, "parent": room + "/Room", "position": pos, "components": [fields],
            "children": children}


def markers():
    out = []
    for kind, (_, _, _, names, _, _) in KINDS.items():
        for name, pos in names:
            out.append(marker(kind, name, pos))
    return out


def zone_lists():
    """The LoadingSystem's hiring-zone arrays, in save-id order."""
    return {"adminZones": [n for n, _ in KINDS["admin"][3]], "cleanerZones": [n for n, _ in KINDS["cleaner"][3]],
            "pantryWorkerZones": [n for n, _ in KINDS["pantry"][3]],
            "foodWorkerZones": [n for n, _ in KINDS["food"][3]]}


def build():
    systems = {"name": "HelperSystems", "parent": "Game/GameState",
               "comment": "The navigation mesh, the helpers' own systems and the hiring systems.",
               "children": [
                   {"name": "NavMeshSystem", "components": [{"type": "NavMeshSystem", "nav": "World"}]},
                   {"name": "PantryWorkersSystem", "components": [
                       {"type": "PantryWorkersSystem", "pantryWorker": "template:PantryWorker",
                        "clothesStock": "ClothesStock"}]},
                   {"name": "FoodWorkersSystem", "components": [
                       {"type": "FoodWorkersSystem", "foodWorker": "template:FoodWorker", "foodStock": "FoodStock"}]},
                   {"name": "CleanerSystem", "components": [{"type": "CleanerSystem", "cleaner": "template:Cleaner"}]},
                   {"name": "UnlockAdminSystem", "components": [{"type": "UnlockAdminSystem",
                                                                 "buyWindow": "AdminWindow"}]},
                   {"name": "UnlockCleanerSystem", "components": [{"type": "UnlockCleanerSystem",
                                                                   "buyWindow": "CleanerWindow"}]},
                   {"name": "UnlockFoodWorkersSystem", "components": [{"type": "UnlockFoodWorkersSystem",
                                                                       "buyWindow": "FoodWorkerWindow"}]},
                   {"name": "UnlockPantryWorkersSystem", "components": [{"type": "UnlockPantryWorkersSystem",
                                                                         "buyWindow": "PantryWorkerWindow"}]}]}
    lists = zone_lists()
    return {"comment": "Hiring markers in the helper rooms (save ids in list order: " +
                       "; ".join("%s %s" % (k, ", ".join(v)) for k, v in lists.items()) +
                       ") and the helper systems. Include after zones.json and windows.json.",
            "objects": markers() + [systems]}


if __name__ == "__main__":
    scenegen.main([("helpers.json", build)])
