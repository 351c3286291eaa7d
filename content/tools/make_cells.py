#!/usr/bin/env python3
"""Generates scenes/cells.json: cells 1 to 7 built like Cell0 of
scenes/prison_cells.json (Cell3 and Cell6 single cells), and the sale markers
Cell0Sale..Cell7Sale in the corridor, in save-id order. Each cell carries its
upgrade zone (Cell0's is in prison_cells.json).

cells.json is generated: change this script (or Cell0) and run it again,
never edit the output by hand.

    python3 content/tools/make_cells.py            # writes scenes/cells.json
    python3 content/tools/make_cells.py --check    # exit 1 if it is out of date
"""
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the content folder

import copy
import json
import os

import scenegen
from looks import screen_canvas

CELL_COUNT = 8
SINGLE_CELLS = (3, 6)
SALE_COST = 200  # replaced at start from the configuration's price list
FIRST_X = -17.5  # Cell0's centre


def cell_x(n, first_x=FIRST_X):
    # Cells stand side by side along x, 5 m wide, centred at z = 22.
    return first_x + 5 * n


def renumber(o, n):
    """Deep copy of Cell0's data with its references pointed at cell n."""
    if isinstance(o, dict):
        return {k: renumber(v, n) for k, v in o.items()}
    if isinstance(o, list):
        return [renumber(v, n) for v in o]
    if isinstance(o, str):
        return o.replace("Cells/Cell0/", "Cells/Cell%d/" % n).replace("Cell0Feed", "Cell%dFeed" % n)
    return o


def marker_canvas(name, pos, sprite_color, fill=False, text=None, size=(220, 220)):
    """A flat world-space canvas on the floor: a radial ring or a label."""
    w = {"type": "RectWidget", "sizeDelta": list(size)}
    child = {"name": "Fill" if fill else "Text", "components": [w]}
    if fill:
        child["components"].append(
            {"type": "ImageWidget", "sprite": "ring", "fillMethod": "radial", "color": sprite_color})
    else:
        child["components"].append({"type": "TextWidget", "text": text or "", "fontSize": 60})
    return {"name": name, "position": pos, "rotation": [90, 0, 0],
            "components": [{"type": "Canvas", "renderMode": "worldSpace", "worldScale": 0.01}],
            "children": [child]}


def single_piece(n, bed):
    """The single cell's sleeping place, made from Cell0's first bed."""
    p = copy.deepcopy(bed)
    p["name"] = "single"
    base = "Cells/Cell%d/Furniture/single/" % n
    # The sleeping place has one look; the bed's other variants stay behind.
    p["children"] = [ch for ch in p["children"] if not ch["name"].startswith("model_")]
    for ch in p["children"]:
        if ch["name"] == "bed_1":
            ch["name"] = "single"
        if ch["name"] == "bed_1_broken":
            ch["name"] = "single_broken"
    comp = [c for c in p["components"] if c["type"] == "PrisonItemComponent"][0]
    models = {"normalObject": base + "single", "destroyObject": base + "single_broken"}
    # The bought single cell records its sleeping place with the bed model,
    # so both models show the same look.
    comp["itemData"] = {"itemType": "single", "modelType": "single",
                        "upgradeModels": [dict(modelType="single", **models), dict(modelType="bed_1", **models)]}
    for k in ("brokenImage", "radialPB", "cleanFX", "destroyFX", "characterPoint"):
        comp[k] = comp[k].replace("/bed_1/", "/single/")
    return p


def upgrade_zone(name, position, comment, active=False):
    return {
        "name": name, "tag": "UpgradePrison", "active": active, "position": position, "comment": comment,
        "components": [{"type": "BoxCollider", "isTrigger": True, "size": [2.4, 2, 2.4], "center": [0, 1, 0]},
                       {"type": "MeshLook", "shape": "disc", "size": [2.4, 1, 2.4], "offset": [0, 0.01, 0],
                        "color": [0.45, 0.8, 0.45, 0.45]}],
        "children": [marker_canvas("Marker", [0, 0.03, 0], [0.5, 1, 0.5, 0.9], fill=True)]}


# Each cell its own colour (floor, and its back wall a shade deeper), so a
# player finds "the peach one" at a glance. Cell0's is in prison_cells.json.
CELL_COLOURS = [(0.62, 0.82, 0.7), (0.95, 0.75, 0.6), (0.62, 0.76, 0.92), (0.8, 0.7, 0.92),
                (0.95, 0.87, 0.56), (0.93, 0.68, 0.74), (0.6, 0.86, 0.86), (0.86, 0.78, 0.64)]


def paint(c, n, colours=CELL_COLOURS):
    r, g, b = colours[n % len(colours)]
    for o in c["children"]:
        if o["name"] == "CellFloor":
            for k in o["components"]:
                if k["type"] == "MeshLook":
                    k["color"] = [r, g, b, 1]
        if o["name"] == "Walls":
            for w in o["children"]:
                if w["name"] == "WallBack":
                    for k in w["components"]:
                        if k["type"] == "MeshLook":
                            k["color"] = [round(r * 0.72, 3), round(g * 0.72, 3), round(b * 0.72, 3), 1]


def cell(cell0, n, singles=SINGLE_CELLS, first_x=FIRST_X, colours=CELL_COLOURS):
    single = n in singles
    c = renumber(copy.deepcopy(cell0), n)
    paint(c, n, colours)
    c["name"] = "Cell%d" % n
    c["parent"] = "Cells"
    c["position"] = [cell_x(n, first_x), 0, 22]
    c["active"] = False
    c["comment"] = "Locked until bought at Cell%dSale." % n + (" A single cell." if single else "")
    pc = [k for k in c["components"] if k["type"] == "PrisonComponent"][0]
    pc["single"] = single
    pc["unlockZone"] = "Cells/Cell%d/Cell%dUpgrade" % (n, n)
    pc["triggerImage"] = "Cells/Cell%d/Cell%dUpgrade/Marker/Fill" % (n, n)
    furniture = [k for k in c["children"] if k["name"] == "Furniture"][0]
    if single:
        # A single cell has its own sleeping place instead of the three beds.
        bed = [k for k in furniture["children"] if k["name"] == "bed_1"][0]
        rest = [k for k in furniture["children"] if not k["name"].startswith("bed_")]
        furniture["children"] = [single_piece(n, bed)] + rest
    # The upgrade zone stays a child of its cell: the upgrade finds the cell
    # as the zone's parent.
    c["children"] = [k for k in c["children"] if k["name"] != "Cell0Upgrade"]
    c["children"].append(upgrade_zone("Cell%dUpgrade" % n, [0, 0, -9],
                                      "Cell upgrade zone; opened by the tutorial's upgrade step."))
    return c


def pad_icon():
    """The padlock in the middle of the ring: a cell for sale."""
    return {"name": "Icon", "position": [0, 0.04, 0], "rotation": [90, 0, 0],
            "components": [{"type": "Canvas", "renderMode": "worldSpace", "worldScale": 0.01}],
            "children": [{"name": "Image", "components": [{"type": "RectWidget", "sizeDelta": [110, 110]},
                                                          {"type": "ImageWidget", "sprite": "lock",
                                                           "color": [1, 1, 1, 0.95]}]}]}


def sale_marker(n, count=CELL_COUNT, first_x=FIRST_X):
    name = "Cell%dSale" % n
    return {
        "name": name, "tag": "UnlockPrison", "active": False, "position": [cell_x(n, first_x), 0, 16],
        "comment": "Sale marker of Cell%d; shown when the cell before it is bought." % n if n > 0 else
                   "Cell0 is open from the first start; this marker only ties it into the chain.",
        "components": [
            {"type": "BoxCollider", "isTrigger": True, "enabled": False, "size": [2.6, 2, 2.6], "center": [0, 1, 0]},
            {"type": "UnlockPrisonComponent", "cost": SALE_COST, "prison": "Cells/Cell%d" % n,
             "costText": name + "/Floor/Label/Text", "triggerImage": name + "/Floor/Marker/Fill",
             "nextPrisonUnlock": ("Cell%dSale" % (n + 1)) if n < count - 1 else None,
             "unlockZone": name + "/Floor", "trigger": name}],
        "children": [{
            "name": "Floor", "active": False,
            "components": [{"type": "MeshLook", "shape": "disc", "size": [2.6, 1, 2.6], "offset": [0, 0.01, 0],
                            "color": [0.95, 0.8, 0.25, 0.5]}],
            "children": [marker_canvas("Marker", [0, 0.03, 0], [1, 0.9, 0.3, 0.9], fill=True),
                         pad_icon(),
                         marker_canvas("Name", [0, 0.05, 1.8], None, text="CELL %d" % (n + 1), size=(420, 90)),
                         marker_canvas("Label", [0, 0.05, -1.8], None, text=str(SALE_COST), size=(260, 90))]}]}


def cells(cell0, count=CELL_COUNT, singles=SINGLE_CELLS, first_x=FIRST_X, colours=CELL_COLOURS):
    """Cells 1 to count-1 built like cell0 and every sale marker, in save-id order."""
    objects = []
    for n in range(count):
        if n > 0:
            objects.append(cell(cell0, n, singles, first_x, colours))
        objects.append(sale_marker(n, count, first_x))
    return objects


# A cell that waits for the prison to grow comes on offer long after the one
# before was bought; a banner says so while the next NEWS_FOR prisoners come.
NEWS_FOR = 12


def grown_news(config_name="game_config.json"):
    import make_transfer  # its banner; make_transfer does not import this file
    path = os.path.join(os.path.dirname(scenegen.SCENES), "config", config_name)
    with open(path, encoding="utf-8") as f:
        rows = json.load(f)["prisonUpgrades"]
    kids = [make_transfer.banner("CellNews", "Cell%d" % n, "The prison has grown: CELL %d is for sale" % (n + 1),
                                 "Cell%dSale/Floor" % n, until_served=row["offerFromPrisoner"] + NEWS_FOR)
            for n, row in enumerate(rows) if row.get("offerFromPrisoner", 0) > 0]
    return {"name": "CellNews", "comment": "Banners for the cells that came on offer as the prison grew.",
            "components": [screen_canvas(15)], "children": kids}


def build():
    cell0 = scenegen.load_scene("prison_cells.json")["objects"][0]["children"][0]
    return {"comment": "Cells 1 to 7 (Cell3 and Cell6 single cells), built like Cell0 of prison_cells.json, "
                       "with their upgrade zones, and the sale markers Cell0Sale..Cell7Sale in the corridor "
                       "(save-id order); banners for the cells that wait for the prison to grow.",
            "objects": cells(cell0) + [grown_news()]}


if __name__ == "__main__":
    scenegen.main([("cells.json", build)])
