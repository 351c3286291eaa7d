#!/usr/bin/env python3
"""Generates the second prison, reached from the first by its transfer pad:
scenes/second/*.json and config/second_config.json. It is built from the
first prison's files: its own main scene (a wider building of twelve cells,
brick walls and cool floors, no tutorial), its own cells, architecture,
transfer pad back and hints for what the first prison did not have, its
hall's own floor plan (copies of the first prison's zones, intake and
tutorial files with those areas placed anew, wing floors and low walls), and its own prices and payments;
what both prisons share unchanged (windows, helpers, security, logistics,
panels, the away window) are the first prison's files, included.

    python3 content/tools/make_second_prison.py [--check]
"""
import copy
import json
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the content folder

import make_architecture as arch
import make_cells
import make_transfer
import scenegen
from looks import image, rect, screen_canvas

CELL_COUNT = 12
SINGLE_CELLS = (4, 9)
FIRST_X = -27.5  # cells 0..11 along the north wall, x -30..30
HALF_WIDTH = 30.0
GATE = (-8.0, -2.0)
CAMERA_MARGIN = 9.0  # the first prison's camera stops 9 m short of its side walls  # the gap of the south wall, as in the first prison

WALL = [0.58, 0.36, 0.3, 1]  # brick
CELL_WALL = [0.64, 0.42, 0.35, 1]
CELL_FLOOR = [0.62, 0.67, 0.72, 1]
# Each cell its own floor (its back wall a shade deeper), cooler and paler
# than the first prison's.
CELL_COLOURS = [(0.66, 0.74, 0.86), (0.72, 0.84, 0.8), (0.82, 0.76, 0.88), (0.86, 0.82, 0.7),
                (0.7, 0.8, 0.9), (0.78, 0.86, 0.74), (0.88, 0.76, 0.78), (0.68, 0.82, 0.84),
                (0.8, 0.8, 0.9), (0.86, 0.8, 0.68), (0.74, 0.78, 0.82), (0.84, 0.72, 0.8)]
AREAS = {"CellBlockFloor": [0.74, 0.8, 0.84, 1], "HallFloor": [0.8, 0.86, 0.8, 1],
         "CanteenFloor": [0.9, 0.8, 0.66, 1], "StaffFloor": [0.78, 0.76, 0.86, 1],
         "IntakeFloor": [0.86, 0.82, 0.74, 1], "Walkway": [0.95, 0.78, 0.62, 1],
         "HallWalk": [0.7, 0.76, 0.7, 1]}
LOW_WALL = [0.5, 0.3, 0.26, 1]

# Prices and payments: furniture costs PRICE times the first prison's, every furniture payment is PAY times; the four cells the first
# prison did not have continue its price rows by GROWTH a cell.
PRICE = 1.1
PAY = 1.25
GROWTH = 1.12
# From the fifth cell on, while the income has grown, the furniture costs
# FURNITURE times more again: each piece is then a minute or two of income
# rather than well under one. The third and fourth cells' come while the
# income is still small, and cost less (EARLY_FURNITURE).
FURNITURE = 2.2
EARLY_FURNITURE = {2: 0.85, 3: 1.3}
# The cells themselves cost CELL_PRICE times the first prison's (before the
# rows' growth): a new cell comes when the last one has just been furnished.
CELL_PRICE = 0.8
FURNITURE_FROM = 4
# What is offered in the first hour, while the block is small, is priced for
# the income then (about five minutes of it each): the levels, the helpers,
# the second and third cells; and the helper rooms open later than in the
# first prison, when more prisoners have been served.
LEVEL_PRICES = {"securityUpgrades": [0, 400, 450, 500, 600, 700],
                "speedUpgrades": [0, 200, 350, 450, 550, 650],
                "stackUpgrades": [0, 250, 350, 450, 550, 650]}
HELPER_PRICES = {"cleanerPrices": [900, 1100], "pantryWorkerPrices": [1200, 1300], "adminPrices": [1600],
                 "foodWorkerPrices": [1800, 1900]}
EARLY_CELLS = {2: 700, 3: 1200, 4: 1600, 5: 2700}
EARLY_PAY = {0: 2.6, 1: 2.0, 2: 1.6}  # the first cells pay more, so the block gets going
ROOMS_AFTER = {"prisonerCountToUnlockCleanerRoom": 40, "prisonerCountToUnlockPantryWorkerZone": 60,
               "prisonerCountToUnlockAdminZone": 80, "prisonerCountToUnlockDinningWorker": 110}
# What the first prison's rows were when this block was tuned from them.
TUNED_FROM_CELLS = {4: 2600, 5: 4400, 6: 6400, 7: 8600}
TUNED_FROM_FURNITURE = {4: 1.89, 5: 1.89, 6: 1.89, 7: 2.175}  # the first prison's since, after the first piece
# The hall's floor plan, its own: the laundry and the shower side by side in
# the middle, facing the cells, with the pad back between them; the kitchen
# and its food counter in a canteen wing to the west; the four staff rooms in
# a block of their own to the east; the upgrade areas east of the intake.
# Positions (x, z) of the first prison's areas, placed anew.
PLACES = {"LaundryZone": (-7, 6), "ShowerZone": (7, 6), "KitchenZone": (-21, 3), "FoodStock": (-21, -2),
          "CleanerRoom": (15, 4), "AdminRoom": (22, 4), "WorkerRoom": (22, -4), "DeliverRoom": (15, -4),
          "SecurityUpgrades": (15, -23), "PlayerUpgrades": (12, -26)}
PAD_BACK = [0, 0, 6]
WING = 12.0  # the wings begin 12 m either side of the middle
START_MONEY = 1500  # what the first prison's tutorial earned, to get going
NEW_CELLS = range(8, CELL_COUNT)


def shared(name):
    return "../" + name


def recolor_cell(cell0):
    c = copy.deepcopy(cell0)
    c["position"] = [FIRST_X, 0, 22]
    for part in c["children"]:
        if part["name"] == "CellFloor":
            for comp in part["components"]:
                if comp["type"] == "MeshLook":
                    comp["color"] = CELL_FLOOR
        if part["name"] == "Walls":
            for w in part["children"]:
                for comp in w["components"]:
                    if comp["type"] == "MeshLook":
                        comp["color"] = CELL_WALL
    return c


def cell0():
    c = recolor_cell(scenegen.load_scene("prison_cells.json")["objects"][0]["children"][0])
    make_cells.paint(c, 0, CELL_COLOURS)
    return c


def prison_cells():
    s = copy.deepcopy(scenegen.load_scene("prison_cells.json"))
    s["comment"] = "Cell0 of the second prison: the first prison's Cell0 in this prison's colours."
    s["objects"][0]["children"][0] = cell0()
    return s


def placed(name):
    """The first prison's file with its hall's areas where PLACES puts them."""
    def build():
        s = copy.deepcopy(scenegen.load_scene(name))
        s["comment"] = "The first prison's %s with the second prison's floor plan (tools/make_second_prison.py)." % name
        for o in s["objects"]:
            if o["name"] in PLACES:
                x, z = PLACES[o["name"]]
                o["position"] = [x, o["position"][1], z]
        return s
    return build


PLACED_FILES = ("zones.json", "intake.json", "tutorial.json")


def cells():
    return {"comment": "Cells 1 to 11 of the second prison (Cell4 and Cell9 single cells) and the sale markers "
                       "Cell0Sale..Cell11Sale (save-id order).",
            "objects": make_cells.cells(cell0(), CELL_COUNT, SINGLE_CELLS, FIRST_X, CELL_COLOURS)}


def wall(name, x, z, size):
    return {"name": name, "position": [x, 1, z],
            "components": [{"type": "BoxCollider", "size": size},
                           {"type": "MeshLook", "shape": "box", "size": size, "color": WALL}]}


def main_scene():
    s = copy.deepcopy(scenegen.load_scene("prison.json"))
    s["comment"] = ("The second prison (generated by tools/make_second_prison.py from the first prison's "
                    "prison.json): twelve cells in a wider block, no tutorial.")
    s["config"] = "../../config/second_config.json"
    own = {"prison_cells.json", "cells.json", "architecture.json"} | set(PLACED_FILES)
    s["include"] = [n if n in own else shared(n) for n in s["include"] if n != "transfer.json"]
    s["include"] += ["transfer.json", "hints.json"]
    game = [o for o in s["objects"] if o["name"] == "Game"][0]
    loading = game["children"][0]["children"][0]["components"][0]
    loading["unlockPrisonCells"] = ["Cell%dSale" % n for n in range(CELL_COUNT)]
    loading["tutorial"] = False
    loading["startMoney"] = START_MONEY
    loading["openZones"] = ["KitchenZone"]  # the first prison's tutorial opens it
    # The camera follows the avatar as far out as in the first prison: to
    # within 9 m of the side walls, so the end cells come into view.
    for o in s["objects"]:
        for comp in o.get("components", []):
            if comp["type"] == "FollowCamera":
                comp["boundsMin"][0] = -HALF_WIDTH + CAMERA_MARGIN
                comp["boundsMax"][0] = HALF_WIDTH - CAMERA_MARGIN
    world = [o for o in s["objects"] if o["name"] == "World"][0]
    for child in world["children"]:
        if child["name"] == "Floor":
            child["components"][0]["size"] = [2 * HALF_WIDTH, 0, 60]
        if child["name"] == "Walls":
            w = HALF_WIDTH + 0.25
            west_len = GATE[0] + HALF_WIDTH + 0.5
            east_len = HALF_WIDTH + 0.5 - GATE[1]
            child["children"] = [
                wall("North", 0, 30.25, [2 * HALF_WIDTH + 1, 2, 0.5]),
                wall("West", -w, 0, [0.5, 2, 61]), wall("East", w, 0, [0.5, 2, 61]),
                wall("SouthWest", GATE[0] - west_len / 2, -30.25, [west_len, 2, 0.5]),
                wall("SouthEast", GATE[1] + east_len / 2, -30.25, [east_len, 2, 0.5])]
    return s


def low_wall(name, centre, length):
    """A waist-high wall along z, solid to walkers."""
    size = [0.4, 1.0, length]
    return {"name": name, "position": [centre[0], 0.5, centre[1]],
            "components": [{"type": "BoxCollider", "size": size},
                           {"type": "MeshLook", "shape": "box", "size": size, "color": LOW_WALL}]}


def dining_table(name, centre):
    """A long table with a bench either side, in the canteen; solid, so walkers go round."""
    wood, seat, leg = [0.66, 0.46, 0.3, 1], [0.5, 0.56, 0.64, 1], [0.3, 0.3, 0.35, 1]
    t = arch.deco(name, (centre[0], 0, centre[1]),
                  [arch.part("Top", "box", [3.6, 0.1, 1.1], wood, [0, 0.75, 0], True),
                   arch.part("LegWest", "box", [0.12, 0.7, 0.9], leg, [-1.6, 0.35, 0]),
                   arch.part("LegEast", "box", [0.12, 0.7, 0.9], leg, [1.6, 0.35, 0]),
                   arch.part("BenchNorth", "box", [3.6, 0.1, 0.4], seat, [0, 0.45, 0.95], True),
                   arch.part("BenchSouth", "box", [3.6, 0.1, 0.4], seat, [0, 0.45, -0.95], True)])
    t["components"] = [{"type": "BoxCollider", "size": [3.6, 1, 2.4], "center": [0, 0.5, 0]}]
    return t


def lockers(name, x, z, count):
    """The staff's lockers in a row facing north, south of their rooms; solid."""
    steel, door = [0.46, 0.58, 0.6, 1], [0.56, 0.68, 0.7, 1]
    parts = []
    for i in range(count):
        dx = (i - (count - 1) / 2) * 0.7
        parts += [arch.part("Locker%d" % i, "box", [0.64, 1.9, 0.5], steel, [dx, 0.95, 0], True),
                  arch.part("Door%d" % i, "box", [0.5, 1.6, 0.04], door, [dx, 1.0, 0.27])]
    o = arch.deco(name, (x, 0, z), parts)
    o["components"] = [{"type": "BoxCollider", "size": [0.7 * count, 1.9, 0.5], "center": [0, 0.95, 0]}]
    return o


def architecture():
    wing = HALF_WIDTH - WING
    areas = [arch.area("CellBlockFloor", (0, 21), (2 * HALF_WIDTH, 18), AREAS["CellBlockFloor"]),
             arch.area("HallFloor", (0, 0), (2 * WING, 24), AREAS["HallFloor"]),
             arch.area("CanteenFloor", (-WING - wing / 2, 0), (wing, 24), AREAS["CanteenFloor"]),
             arch.area("StaffFloor", (WING + wing / 2, 0), (wing, 24), AREAS["StaffFloor"]),
             arch.area("IntakeFloor", (0, -21), (2 * HALF_WIDTH, 18), AREAS["IntakeFloor"]),
             arch.area("Walkway", (-5, -21), (4, 18), AREAS["Walkway"], y=0.005),
             # From the gate's walkway up the middle of the hall to the pad.
             arch.area("HallWalk", (-2.5, -3), (9, 18), AREAS["HallWalk"], y=0.005)]
    edge = HALF_WIDTH + 30.5
    outside = [arch.grass("GrassNorth", (0, 55.5), (200, 50)), arch.grass("GrassSouth", (0, -55.5), (200, 50)),
               arch.grass("GrassWest", (-edge, 0), (60, 61)), arch.grass("GrassEast", (edge, 0), (60, 61)),
               arch.fence("FenceWest", (-14, -30.5), (-14, -44)), arch.fence("FenceEast", (10, -30.5), (10, -44))]
    x = HALF_WIDTH - 0.8
    props = [arch.plant("PlantSW", (-x, -29.2)), arch.plant("PlantSE", (x, -29.2)),
             arch.plant("PlantW1", (-x, -14)), arch.plant("PlantW2", (-x, 10)), arch.plant("PlantE1", (x, 10)),
             arch.plant("PlantGate1", (-9.2, -29.2)), arch.plant("PlantGate2", (-0.8, -29.2)),
             arch.lamp("LampW", (-x, -20)), arch.lamp("LampE", (x, -8)), arch.lamp("LampN", (x, 12)),
             arch.lamp("LampS", (x, -26)), arch.lamp("LampNW", (-x, 12)),
             arch.bench("BenchS1", (-24, 0, -29.3)), arch.bench("BenchS2", (20, 0, -29.3)),
             arch.bench("BenchE", (x, 0, 6), (0, 90, 0)), arch.bench("BenchW", (-x, 0, -4), (0, 90, 0))]
    stand_ins = [arch.cell_stand_in(n, FIRST_X) for n in range(1, CELL_COUNT)]
    # Low walls mark off the wings at their south ends and leave the rest of
    # the hall open to walk through.
    canteen = [dining_table("TableWest", (-24.5, -8)), dining_table("TableEast", (-17.5, -8))]
    staff = [lockers("Lockers", 22, -10.5, 6)]
    low = canteen + staff + [low_wall("CanteenWall", (-WING, -9), 6), low_wall("StaffWall", (WING, -9), 6),
           low_wall("CanteenWallNorth", (-WING, 8), 3), low_wall("StaffWallNorth", (WING, 8), 3)]
    return {"comment": "Gate, area floors, the outside and props of the second prison "
                       "(generated by tools/make_second_prison.py).",
            "objects": [{"name": "Architecture", "children": [arch.gate()] + areas + low + outside + props + stand_ins}]}


def transfer():
    return {"comment": "The pad back to the first prison, always shown and free.",
            "objects": [make_transfer.pad(PAD_BACK, 0, 0, False, "FIRST PRISON", [0.3, 0.75, 0.95, 0.6])]}


def banner(name, t, subject, until_served=0):
    return make_transfer.banner("NewHere", name, t, subject, until_served=until_served)


def hints():
    kids = [banner("BackPad", "New here: the pad in the hall takes you back, free", "TransferPad/Floor", 10)]
    kids += [banner("Cell%d" % n, "New here: CELL %d. This prison has 12 cells" % (n + 1), "Cell%dSale/Floor" % n)
             for n in NEW_CELLS]
    return {"comment": "Banners naming what the first prison did not have, each while it is on offer.",
            "objects": [{"name": "NewHere", "components": [screen_canvas(15)], "children": kids}]}


def scaled(v, f):
    # Prices from 10,000 on read in the short form ("12.8K"), so they are
    # whole hundreds: the label then says exactly what the balance must hold.
    step = 100 if v * f >= 9995 else 10
    return int(round(v * f / step)) * step


def config():
    with open(os.path.join(os.path.dirname(scenegen.SCENES), "config", "game_config.json"), encoding="utf-8") as f:
        c = json.load(f)
    for key, prices in LEVEL_PRICES.items():
        for level, price in zip(c[key], prices):
            level["cost"] = price
    # The guards of each level hold as many more beds as the block has cells.
    for level in c["securityUpgrades"]:
        level["value"] = level["value"] * CELL_COUNT // 8
    c.update(HELPER_PRICES)
    c.update(ROOMS_AFTER)
    c["stopRaidCost"] = scaled(c["stopRaidCost"], PRICE)
    rows = c["prisonUpgrades"]
    # The first prison's own pace (when its cells come on offer, its later
    # cells cheaper and their furniture dearer, a slower first stride) is
    # not this block's: it keeps the prices it was tuned from.
    for n, row in enumerate(rows):
        row.pop("offerFromPrisoner", None)
        row["unlockCost"] = TUNED_FROM_CELLS.get(n, row["unlockCost"])
        for i, u in enumerate(row["prisonUpgrades"]):
            if i > 0 and n in TUNED_FROM_FURNITURE:
                u["cost"] = u["cost"] / TUNED_FROM_FURNITURE[n]
        if n == 2:
            row["prisonUpgrades"][0]["cost"] = 1280
    c["speedUpgrades"][0]["value"] = 4.0
    c["normalSpeed"], c["inPrisonSpeed"] = 3.5, 2
    while len(rows) < CELL_COUNT:
        row = copy.deepcopy(rows[-1])
        row["unlockCost"] = row["unlockCost"] * GROWTH
        for u in row["prisonUpgrades"]:
            u["cost"] = u["cost"] * GROWTH
        rows.append(row)
    for n, row in enumerate(rows):
        row["unlockCost"] = EARLY_CELLS.get(n, scaled(row["unlockCost"], CELL_PRICE))
        for u in row["prisonUpgrades"]:
            factor = FURNITURE if n >= FURNITURE_FROM else EARLY_FURNITURE.get(n, 1.0)
            u["cost"] = scaled(u["cost"], PRICE * factor)
            u["addMoneyModificator"] = int(round(u["addMoneyModificator"] * EARLY_PAY.get(n, PAY)))
    return c


if __name__ == "__main__":
    scenegen.main([("second/prison.json", main_scene), ("second/prison_cells.json", prison_cells),
                   ("second/cells.json", cells), ("second/architecture.json", architecture),
                   ("second/transfer.json", transfer), ("second/hints.json", hints)] +
                  [("second/" + name, placed(name)) for name in PLACED_FILES] + [
                   ("../config/second_config.json", config)])
