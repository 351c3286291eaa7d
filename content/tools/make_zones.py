#!/usr/bin/env python3
"""Generates scenes/zones.json: the lockable zones in save-id order (the order
of LoadingSystem.unlockZones): LaundryZone 0, ShowerZone 1, KitchenZone 2,
CleanerRoom 3, AdminRoom 4, WorkerRoom 5, DeliverRoom 6.

    python3 content/tools/make_zones.py [--check]
"""
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the content folder

import scenegen
from looks import fill, look, prop, text, world_canvas


def pad_icon(sprite):
    """The icon in the middle of a pad's ring: what is for sale."""
    return {"name": "Icon", "components": [{"type": "RectWidget", "sizeDelta": [120, 120]},
                                           {"type": "ImageWidget", "sprite": sprite, "color": [1, 1, 1, 0.95]}]}


def zone(name, pos, cost, showcase, comment, room, buyable=True, fx_color=(0.5, 0.9, 1, 1), title="", icon="lock"):
    """A zone: its buy marker (when the player buys it), the locked floor, the
    room shown once it is open, the camera point and the unlock effect."""
    children = []
    hide = []
    if buyable:
        children.append({"name": "Trigger", "tag": "UnlockZone",
                         "comment": "Buy marker: stand here to open the buy window.",
                         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [2.6, 2, 2.6],
                                         "center": [0, 1, 0]},
                                        look("disc", [2.6, 1, 2.6], [0.95, 0.8, 0.25, 0.5], [0, 0.01, 0])],
                         "children": [world_canvas("Marker", [0, 0.03, 0], fill()),
                                      world_canvas("Icon", [0, 0.04, 0], pad_icon(icon)),
                                      world_canvas("Name", [0, 0.05, 1.8], text("Text", title, (420, 90), 60)),
                                      world_canvas("Label", [0, 0.05, -1.8], text("Text", ""))]})
        hide.append(name + "/Trigger")
    floor = next(o for o in room if o["name"] == "Floor")
    size = floor["components"][0]["size"]
    tint = floor["components"][0]["color"]
    locked_children = [ghost(o) for o in room
                       if o["name"] != "Floor" and any(c["type"] in ("MeshLook", "PropLook") for c in o["components"])]
    if not buyable:
        # Opened by play, not bought: a ghost of the room behind a low rail,
        # named, with a padlock standing over it.
        locked_children += ghost_fence(size[0], size[2]) + [
            world_canvas("Name", [0, 0.05, -size[2] / 2 + 1.0], text("Text", title, (520, 90), 64)),
            # What it waits for ("PRISONERS 12/50"), written by the game.
            world_canvas("Opens", [0, 0.05, -size[2] / 2 + 0.45], text("Text", "", (520, 60), 40)),
            {"name": "Lock", "position": [0, 1.7, 0],
             "components": [{"type": "Canvas", "renderMode": "worldSpace", "worldScale": 0.01},
                            {"type": "CameraBillboard"}],
             "children": [{"name": "Icon", "components": [{"type": "RectWidget", "sizeDelta": [120, 120]},
                                                          {"type": "ImageWidget", "sprite": "lock",
                                                           "color": [1, 1, 1, 0.95]}]}]}]
    locked_look = [look("plane", [size[0], 1, size[2]], [tint[0] * 0.55, tint[1] * 0.55, tint[2] * 0.6, 0.55],
                        [0, 0.005, 0])]
    if not buyable:
        # The fenced room is cut out of the navigation mesh whole, so paths
        # across the hall go round it rather than into the rail.
        locked_look.append({"type": "NavMeshObstacle", "size": [size[0] + 0.2, 2, size[2] + 0.2], "center": [0, 1, 0]})
    children.append({"name": "Locked", "comment": "Shown while the zone is locked: a ghost of the room.",
                     "components": locked_look, "children": locked_children})
    hide.append(name + "/Locked")
    children.append({"name": "Room", "active": False, "children": room})
    children.append({"name": "CameraPoint", "position": [0, 0, -3]})
    children.append({"name": "UnlockFX", "active": False, "position": [0, 1, 0],
                     "components": [{"type": "ParticleBurst", "color": list(fx_color), "count": 24, "duration": 0.8}]})
    return {"name": name, "position": pos, "comment": comment,
            "components": [{"type": "UnlockZoneComponent", "showUnlockedZone": showcase, "cost": cost,
                            "displayName": title,
                            "costText": name + ("/Trigger/Label/Text" if buyable else "/Locked/Opens/Text"),
                            "cameraPoint": name + "/CameraPoint", "unlockFX": name + "/UnlockFX",
                            "showZones": [name + "/Room"], "hideZones": hide,
                            **({"triggerImage": name + "/Trigger/Marker/Fill"} if buyable else {})}],
            "children": children}


def worker(name, pos, body):
    """A prisoner at the room's chore, shown with the room."""
    return {"name": name, "position": pos, "rotation": [0, 180, 0],
            "components": [{"type": "Animator"},
                           {"type": "FigureLook", "kind": "prisoner", "bodyColor": body,
                            "legColor": [0.25, 0.25, 0.3, 1]}]}


def burst(name, pos, color):
    return {"name": name, "position": pos,
            "components": [{"type": "ParticleBurst", "color": color, "count": 8, "duration": 1.2, "speed": 0.8}]}


def life(zone, workers, bursts):
    """The room at work once bought: its workers busy, its bursts coming again."""
    return {"name": "Life", "components": [{"type": "RoomLifeComponent",
                                            "workers": ["%s/Room/%s" % (zone, w) for w in workers],
                                            "bursts": ["%s/Room/%s" % (zone, b) for b in bursts]}]}


def ghost_fence(w, d):
    """Posts and a rail round a locked room's edge: it reads as closed and
    keeps the avatar out (the room's navigation cut is on Locked)."""
    post, rail = [0.95, 0.97, 1.0, 0.55], [1.0, 0.8, 0.25, 0.7]
    parts = []
    for k, (x, z) in enumerate([(-w / 2, -d / 2), (w / 2, -d / 2), (w / 2, d / 2), (-w / 2, d / 2)]):
        parts.append({"name": "Post%d" % k, "position": [x, 0, z],
                      "components": [look("box", [0.16, 0.8, 0.16], post, [0, 0.4, 0])]})
    for name, pos, sz in (("RailSouth", [0, 0, -d / 2], [w, 0.1, 0.08]), ("RailNorth", [0, 0, d / 2], [w, 0.1, 0.08]),
                          ("RailWest", [-w / 2, 0, 0], [0.08, 0.1, d]), ("RailEast", [w / 2, 0, 0], [0.08, 0.1, d])):
        solid = [max(sz[0], 0.3), 1.0, max(sz[2], 0.3)]
        parts.append({"name": name, "position": pos,
                      "components": [look("box", sz, rail, [0, 0.65, 0]),
                                     {"type": "BoxCollider", "size": solid, "center": [0, 0.5, 0]}]})
    return parts


def ghost(o):
    """A see-through, colliderless copy of a room's piece: what buying it will bring."""
    looks = [dict(c, color=[0.35, 0.38, 0.48, 0.35], castShadow=False) for c in o["components"]
             if c["type"] in ("MeshLook", "PropLook")]
    return {"name": o["name"], "position": o["position"], "components": looks}


def room_floor(size, color):
    return {"name": "Floor", "components": [look("plane", size, color, [0, 0.01, 0])]}


def build():
    washer = ([1.2, 1.2, 1.0], [0.95, 0.95, 0.98, 1])
    shower = ([1, 2.2, 0.2], [0.6, 0.82, 0.92, 1])
    table = ([2.4, 0.8, 1.0], [0.6, 0.45, 0.3, 1])
    zones = [
        # Priced above the cells a new player buys next (1300 and 1500), so
        # neither room stands between the player and a cell.
        zone("LaundryZone", [-15, 0, -4], 1600, True, "Save id 0: the laundry, bought.", title="LAUNDRY",
             icon="cloth",
             room=[room_floor([6, 1, 5], [0.6, 0.7, 0.85, 1]), prop("Washer1", [-1.5, 0, 1.5], "washer", *washer),
                   prop("Washer2", [0, 0, 1.5], "washer", *washer), prop("Washer3", [1.5, 0, 1.5], "washer", *washer),
                   worker("Worker1", [-0.75, 0, 0.5], [0.95, 0.5, 0.15, 1]),
                   worker("Worker2", [0.9, 0, 0.5], [0.95, 0.5, 0.15, 1]),
                   burst("Suds1", [-1.5, 1.2, 1.5], [0.9, 0.95, 1, 0.9]),
                   burst("Suds2", [0, 1.2, 1.5], [0.9, 0.95, 1, 0.9]),
                   burst("Suds3", [1.5, 1.2, 1.5], [0.9, 0.95, 1, 0.9]),
                   life("LaundryZone", ["Worker1", "Worker2"], ["Suds1", "Suds2", "Suds3"])]),
        zone("ShowerZone", [-15, 0, 4], 2400, True, "Save id 1: the shower, bought.", title="SHOWER", icon="star",
             room=[room_floor([6, 1, 5], [0.7, 0.85, 0.9, 1]), prop("Shower1", [-1.5, 0, 2], "shower", *shower),
                   prop("Shower2", [0, 0, 2], "shower", *shower), prop("Shower3", [1.5, 0, 2], "shower", *shower),
                   worker("Worker1", [-1.5, 0, 1.4], [0.95, 0.5, 0.15, 1]),
                   worker("Worker2", [1.5, 0, 1.4], [0.95, 0.5, 0.15, 1]),
                   burst("Steam1", [-1.5, 2.0, 1.6], [0.85, 0.9, 0.95, 0.7]),
                   burst("Steam2", [0, 2.0, 1.6], [0.85, 0.9, 0.95, 0.7]),
                   burst("Steam3", [1.5, 2.0, 1.6], [0.85, 0.9, 0.95, 0.7]),
                   life("ShowerZone", ["Worker1", "Worker2"], ["Steam1", "Steam2", "Steam3"])]),
        zone("KitchenZone", [14, 0, 2], 0, True,
             "Save id 2: the kitchen with the dining room, opened free by the tutorial (with a showcase).",
             [room_floor([8, 1, 7], [0.85, 0.75, 0.55, 1]),
              prop("Stove", [2.5, 0, 2.8], "stove", [2.5, 1.0, 1.0], [0.85, 0.86, 0.9, 1]),
              prop("Table1", [-2, 0, 0], "table", *table), prop("Table2", [-2, 0, -2.2], "table", *table)], buyable=False,
             title="KITCHEN"),
        zone("CleanerRoom", [8, 0, -6], 0, True, "Save id 3: opened free once enough prisoners were called.",
             [room_floor([4, 1, 4], [0.55, 0.8, 0.6, 1]),
              prop("Cart", [1, 0, 1], "cart", [0.8, 0.9, 0.6], [0.3, 0.6, 0.9, 1])], buyable=False, title="CLEANERS"),
        zone("AdminRoom", [14, 0, -12], 0, True, "Save id 4: opened free once enough prisoners were called.",
             [room_floor([4, 1, 4], [0.75, 0.65, 0.85, 1]),
              prop("Desk", [0, 0, 1], "desk", [2.0, 0.8, 0.9], [0.62, 0.42, 0.26, 1])], buyable=False, title="ADMIN"),
        zone("WorkerRoom", [14, 0, -20], 0, True, "Save id 5: the clothes deliverers' room, opened free.",
             [room_floor([4, 1, 4], [0.6, 0.75, 0.9, 1]),
              prop("Shelf", [0, 0, 1.6], "rack", [2.4, 1.6, 0.6], [0.55, 0.6, 0.68, 1])], buyable=False, title="CLOTHES"),
        zone("DeliverRoom", [8, 0, -24], 0, True, "Save id 6: the food deliverers' room, opened free.",
             [room_floor([4, 1, 4], [0.9, 0.75, 0.55, 1]),
              prop("Crates", [0, 0, 1.5], "crates", [1.6, 1.0, 1.0], [0.72, 0.52, 0.3, 1])], buyable=False, title="FOOD"),
    ]
    return {"comment": "The lockable zones, in save-id order: LaundryZone 0, ShowerZone 1, KitchenZone 2, "
                       "CleanerRoom 3, AdminRoom 4, WorkerRoom 5, DeliverRoom 6.", "objects": zones}


if __name__ == "__main__":
    scenegen.main([("zones.json", build)])
