#!/usr/bin/env python3
"""Generates scenes/architecture.json: what makes the prison read as a
building: the closed gate in the outer wall (the avatar never leaves; the
prisoners and the police pass), floors that tell the areas apart, the grass
and the street outside, and props that fill empty space. Props stand along
the walls and carry no collider, so they never cut a path.

    python3 content/tools/make_architecture.py [--check]
"""
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the content folder

import scenegen
from looks import look

GATE_X = -5.0  # the gap of the south wall runs from x -8 to -2
WALL_Z = -30.25


def deco(name, pos, parts, rot=None):
    o = {"name": name, "position": list(pos), "children": parts}
    if rot:
        o["rotation"] = list(rot)
    return o


def part(name, shape, size, color, offset, shadow=False):
    return {"name": name, "components": [look(shape, size, color, offset, shadow)]}


def gate():
    """A boom barrier: blocks the avatar's body, not the navigation mesh."""
    red, white, post = [0.9, 0.22, 0.2, 1], [0.97, 0.97, 0.95, 1], [0.32, 0.34, 0.4, 1]
    arm = [part("Arm%d" % i, "box", [0.8, 0.18, 0.18], red if i % 2 == 0 else white,
                [-2.8 + 0.8 * i + 0.4, 1.05, 0]) for i in range(7)]
    return {"name": "Gate", "position": [GATE_X, 0, WALL_Z],
            "comment": "The closed gate: prisoners and the escort walk through, the avatar cannot.",
            "components": [{"type": "BoxCollider", "size": [6.5, 2, 0.8], "center": [0, 1, 0]},
                           {"type": "NavMeshObstacle", "size": [6.5, 2, 0.8], "center": [0, 1, 0], "carve": False}],
            "children": [part("PostWest", "box", [0.6, 2.6, 0.6], post, [-3.2, 1.3, 0], True),
                         part("PostEast", "box", [0.6, 2.6, 0.6], post, [3.2, 1.3, 0], True),
                         part("LampWest", "sphere", [0.35, 0.35, 0.35], [1, 0.75, 0.2, 1], [-3.2, 2.75, 0]),
                         part("LampEast", "sphere", [0.35, 0.35, 0.35], [1, 0.75, 0.2, 1], [3.2, 2.75, 0]),
                         part("Stripe", "plane", [6.0, 1, 0.5], [0.98, 0.85, 0.2, 1], [0, 0.006, 0.9])] + arm}


def area(name, centre, size, color, y=0.002):
    """A floor area; one lying on another stands a little higher, or the two would flicker."""
    return {"name": name, "position": [centre[0], 0, centre[1]],
            "components": [look("plane", [size[0], 1, size[1]], color, [0, y, 0])]}


def grass(name, centre, size):
    """The land around the walls (never under the floor, which would only be drawn over)."""
    return {"name": name, "comment": "The land around the prison, so the view never ends in a void.",
            "position": [centre[0], -0.03, centre[1]],
            "components": [look("plane", [size[0], 1, size[1]], [0.52, 0.76, 0.42, 1])]}


def plant(name, pos):
    return deco(name, (pos[0], 0, pos[1]), [part("Pot", "cylinder", [0.6, 0.5, 0.6], [0.78, 0.45, 0.3, 1], [0, 0.25, 0], True),
                            part("Leaves", "sphere", [0.9, 0.9, 0.9], [0.35, 0.72, 0.35, 1], [0, 0.85, 0])])


def lamp(name, pos):
    return deco(name, (pos[0], 0, pos[1]), [part("Pole", "cylinder", [0.14, 2.8, 0.14], [0.3, 0.32, 0.38, 1], [0, 1.4, 0], True),
                            part("Light", "sphere", [0.45, 0.35, 0.45], [1, 0.93, 0.6, 1], [0, 2.85, 0])])


def bench(name, pos, rot=None):
    wood, leg = [0.72, 0.5, 0.3, 1], [0.3, 0.3, 0.35, 1]
    return deco(name, pos, [part("Seat", "box", [1.8, 0.12, 0.5], wood, [0, 0.45, 0], True),
                            part("Back", "box", [1.8, 0.4, 0.1], wood, [0, 0.75, 0.22]),
                            part("LegWest", "box", [0.1, 0.45, 0.45], leg, [-0.75, 0.22, 0]),
                            part("LegEast", "box", [0.1, 0.45, 0.45], leg, [0.75, 0.22, 0])], rot)


def fence(name, start, end):
    """Posts and two rails from start to end (x, z), outside the walls."""
    (x0, z0), (x1, z1) = start, end
    length = max(abs(x1 - x0), abs(z1 - z0))
    along_x = abs(x1 - x0) >= abs(z1 - z0)
    posts = int(length // 2) + 1
    parts = []
    for i in range(posts):
        t = i / (posts - 1) if posts > 1 else 0
        parts.append(part("Post%d" % i, "box", [0.15, 1.2, 0.15], [0.45, 0.35, 0.25, 1],
                          [x0 + (x1 - x0) * t, 0.6, z0 + (z1 - z0) * t]))
    mid = [(x0 + x1) / 2, (z0 + z1) / 2]
    rail = [length, 0.08, 0.08] if along_x else [0.08, 0.08, length]
    for k, y in enumerate((0.45, 0.95)):
        parts.append(part("Rail%d" % k, "box", rail, [0.62, 0.48, 0.33, 1], [mid[0], y, mid[1]]))
    return deco(name, [0, 0, 0], parts)


def tree(name, pos, k):
    """A round toy tree outside the walls: the view past the north wall is a park, not a lawn."""
    green = [[0.36, 0.7, 0.36, 1], [0.45, 0.76, 0.32, 1], [0.3, 0.62, 0.42, 1]][k % 3]
    size = 2.2 + 0.5 * (k % 2)
    return deco(name, (pos[0], 0, pos[1]), [
        part("Trunk", "cylinder", [0.4, 1.4, 0.4], [0.55, 0.38, 0.24, 1], [0, 0.7, 0], True),
        part("Crown", "sphere", [size, size * 0.9, size], green, [0, 1.4 + size * 0.4, 0], True),
        part("Top", "sphere", [size * 0.6, size * 0.55, size * 0.6], green, [0.2, 1.6 + size * 0.8, -0.1])])


def park():
    """Rows of trees north of the prison and along its sides, looks only."""
    out, k = [], 0
    for row, z in enumerate((33.5, 38.5)):
        for i in range(12):
            x = -24 + 4.4 * i + (2.2 if row else 0)
            out.append(tree("TreeN%d_%d" % (row, i), (x, z + (0.8 if i % 2 else 0)), k))
            k += 1
    for side in (-1, 1):
        for i in range(7):
            out.append(tree("Tree%s%d" % ("W" if side < 0 else "E", i), (side * 23.5, -24 + 8.5 * i), k))
            k += 1
    return out


def floor_paint():
    """Paint on the hall's floor: a round crest in the middle and dashed lanes
    from the intake to the cell block, so the wide floor between them has a
    shape. Flat, under every pad, and no collider."""
    crest = {"name": "Crest", "position": [0, 0, 2], "children": [
        part("Outer", "disc", [7.2, 1, 7.2], [0.32, 0.42, 0.66, 1], [0, 0.003, 0]),
        part("Ring", "disc", [6.4, 1, 6.4], [0.96, 0.96, 0.98, 1], [0, 0.0035, 0]),
        part("Inner", "disc", [5.6, 1, 5.6], [0.42, 0.56, 0.82, 1], [0, 0.004, 0]),
        part("BarA", "plane", [4.2, 1, 0.7], [0.98, 0.84, 0.3, 1], [0, 0.0045, 0]),
        part("BarB", "plane", [0.7, 1, 4.2], [0.98, 0.84, 0.3, 1], [0, 0.0045, 0])]}
    dashes = []
    for lane, x in enumerate((-3.2, 3.2)):
        for i in range(9):
            z = -10 + 2.5 * i
            if -2.5 < z < 6.5:
                continue  # the crest
            dashes.append(part("Lane%d_%d" % (lane, i), "plane", [0.3, 1, 1.3], [0.98, 0.84, 0.3, 1], [x, 0.004, z]))
    return [crest, deco("Lanes", (0, 0, 0), dashes)]


def cell_stand_in(n):
    """The dimmed outline of a cell not bought yet, with a padlock; drawn only
    while the cell itself is hidden."""
    ghost, lock = [0.3, 0.32, 0.4, 0.35], [1, 1, 1, 0.95]
    walls = [part("WallWest", "box", [0.2, 0.5, 6], ghost, [-2.5, 0.25, 0]),
             part("WallEast", "box", [0.2, 0.5, 6], ghost, [2.5, 0.25, 0]),
             part("WallBack", "box", [5.2, 0.5, 0.2], ghost, [0, 0.25, 3]),
             part("FrontLeft", "box", [1.7, 0.5, 0.2], ghost, [-1.65, 0.25, -3]),
             part("FrontRight", "box", [1.7, 0.5, 0.2], ghost, [1.65, 0.25, -3])]
    icon = {"name": "Lock", "position": [0, 1.6, 0],
            "components": [{"type": "Canvas", "renderMode": "worldSpace", "worldScale": 0.01},
                           {"type": "CameraBillboard"}],
            "children": [{"name": "Icon", "components": [{"type": "RectWidget", "sizeDelta": [110, 110]},
                                                         {"type": "ImageWidget", "sprite": "lock", "color": lock}]}]}
    return {"name": "Cell%dStandIn" % n, "position": [-17.5 + 5 * n, 0, 22],
            "components": [{"type": "StandInLook", "subject": "Cell%d" % n}],
            "children": [part("Floor", "plane", [4.8, 1, 5.8], [0.2, 0.22, 0.3, 0.22], [0, 0.006, 0])] + walls + [icon]}


def build():
    areas = [
        area("CellBlockFloor", (0, 21), (40, 18), [0.86, 0.78, 0.64, 1]),
        area("HallFloor", (0, 0), (40, 24), [0.8, 0.82, 0.85, 1]),  # with the others: the whole floor, no overlap
        area("IntakeFloor", (0, -21), (40, 18), [0.68, 0.77, 0.9, 1]),
        area("Walkway", (-5, -21), (4, 18), [0.93, 0.89, 0.72, 1], y=0.005),  # on the intake floor
    ]
    outside = [
        grass("GrassNorth", (0, 55.5), (160, 50)), grass("GrassSouth", (0, -55.5), (160, 50)),
        grass("GrassWest", (-50.5, 0), (60, 61)), grass("GrassEast", (50.5, 0), (60, 61)),
        fence("FenceWest", (-14, -30.5), (-14, -44)),
        fence("FenceEast", (10, -30.5), (10, -44)),
    ]
    props = [
        plant("PlantSW", (-19.2, -29.2)), plant("PlantSE", (19.2, -29.2)),
        plant("PlantW1", (-19.2, -14)), plant("PlantW2", (-19.2, 10)),
        plant("PlantE1", (19.2, 10)), plant("PlantGate1", (-9.2, -29.2)), plant("PlantGate2", (-0.8, -29.2)),
        lamp("LampW", (-19.3, -20)), lamp("LampE", (19.3, -8)), lamp("LampN", (19.3, 12)),
        lamp("LampS", (19.3, -26)),
        bench("BenchS1", (-15, 0, -29.3)), bench("BenchS2", (14, 0, -29.3)),
        bench("BenchE", (19.3, 0, 6), (0, 90, 0)),
    ]
    return {"comment": "Gate, area floors, the outside and props (generated by tools/make_architecture.py).",
            "objects": [{"name": "Architecture",
                         "children": [gate()] + areas + floor_paint() + outside + park() + props +
                                     [cell_stand_in(n) for n in range(1, 8)]}]}


if __name__ == "__main__":
    scenegen.main([("architecture.json", build)])
