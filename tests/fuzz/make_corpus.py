#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into tests/fuzz/corpus/.

Each target gets a few sound inputs to start from and every bad input that
once crashed or misled the game, so that each fault stays covered:
  python3 tests/fuzz/make_corpus.py
"""
import base64
import json
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")
CONTENT = os.path.join(HERE, "..", "..", "content")


def write(target, name, data):
    d = os.path.join(CORPUS, target)
    os.makedirs(d, exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


# --- saved records (flag, version, CRC-32, fields) -------------------------
# Format 4, the current one, ends with the two save times (3: only the first).

def i32(v):
    return struct.pack("<i", v)


def pieces(items):
    return struct.pack("<Q", len(items)) + b"".join(i32(a) + i32(b) for a, b in items)


def ints(values):
    if values is None:
        return b"\0"
    return b"\1" + struct.pack("<Q", len(values)) + b"".join(i32(v) for v in values)


def record(version=4, tutor=18, money=1250.5, prisoners=40, levels=(2, 1, 3), zones=(0, 1, 2), cells=None,
           saved=(1766538000.25, 1766538000.25), lists=None, transfer_bought=True):
    body = i32(tutor) + b"\1" + b"\0" + struct.pack("<f", money) + b"\0\0" + i32(prisoners) + i32(1)
    body += struct.pack("<f", 75.0) + b"".join(i32(v) for v in levels)
    if lists is None:
        lists = (list(zones), [], [0], None, [0, 1])
    body += b"".join(ints(l) for l in lists)
    if cells is None:
        cells = {0: dict(unlocked=True, beds=3, free=0, count=3, serving=2,
                         broken=[(3, 6)], installed=[(0, 0), (1, 1), (2, 2), (3, 6)]),
                 1: dict(unlocked=True, beds=1, free=1, count=0, serving=0, broken=[], installed=[(7, 15)]),
                 2: dict(unlocked=False, beds=1, free=1, count=0, serving=0, broken=[], installed=[(0, 0)])}
    body += b"\1" + struct.pack("<Q", len(cells))
    for key, c in cells.items():
        body += i32(key) + bytes([c.get("max", 0), 1 if c["unlocked"] else 0])
        body += i32(c["beds"]) + i32(c["free"]) + i32(c["count"]) + i32(c.get("upgrade", 0))
        if version >= 2:
            body += i32(c["serving"])
        body += pieces(c["broken"]) + pieces(c["installed"])
    if version >= 3:
        body += struct.pack("<d", saved[0])
    if version >= 4:
        body += struct.pack("<d", saved[1])
    if version >= 5:
        body += b"\1" if transfer_bought else b"\0"
    head = b"\1" + struct.pack("<I", version)
    if version < 2:
        return base64.b64encode(head + body)
    crc = zlib.crc32(head + body) & 0xFFFFFFFF
    return base64.b64encode(head + struct.pack("<I", crc) + body)


def grown_prison():
    """Every cell bought and furnished, helpers hired, a broken piece or two."""
    cells = {}
    for i in range(8):
        single = i in (3, 6)
        installed = [(7, 15), (7, 0)] if single else [(0, 0), (1, 1), (4, 4), (2, 2), (3, 7), (5, 10), (6, 13)]
        cells[i] = dict(unlocked=True, beds=1 if single else 3, free=0, count=1 if single else 3,
                        serving=1 if single else 2, upgrade=6, max=1, broken=[(3, 7)] if i == 2 else [],
                        installed=installed)
    return record(prisoners=812, money=40125.0, levels=(4, 3, 4), cells=cells,
                  lists=([0, 1, 2, 3, 4, 5, 6], [0, 1], [0], [0, 1], [0, 1]),
                  saved=(1766545000.5, 1766545200.5))


def saves():
    good = record()
    write("save_fuzz", "finished_tutorial", good)
    write("save_fuzz", "grown_prison", grown_prison())
    write("save_fuzz", "clock_set_back", record(saved=(1766530000.0, 1766538000.0)))
    write("save_fuzz", "before_saves_knew_their_time", record(version=2))
    write("save_fuzz", "one_save_time", record(version=3))
    write("save_fuzz", "first_format", record(version=1))
    # The first prison with its way to the second paid for.
    write("save_fuzz", "transfer_bought", record(version=5))
    write("save_fuzz", "fresh", record(tutor=0, money=300.0, prisoners=0, levels=(0, 0, 0), zones=(),
                                       cells={0: dict(unlocked=True, beds=1, free=1, count=0, serving=0,
                                                      broken=[], installed=[(0, 0)])}))
    # Sound bytes, numbers the prison cannot hold: repaired at start.
    write("save_fuzz", "huge_counts", record(prisoners=2**31 - 1, levels=(99, -1, 7), cells={
        0: dict(unlocked=True, beds=2**31 - 1, free=2**31 - 1, count=2**31 - 1, serving=2**31 - 1,
                broken=[(5, 9), (5, 9)], installed=[(0, 0)]),
        9: dict(unlocked=True, beds=-1072758783, free=-5, count=-1, serving=3, broken=[], installed=[])}))
    write("save_fuzz", "negative_money", record(money=-500.0))
    # One character changed: once read as unlockedBedCount -1072758783, now refused.
    text = bytearray(good)
    text[len(text) // 2] = ord("A") if text[len(text) // 2] != ord("A") else ord("B")
    write("save_fuzz", "one_character_changed", bytes(text))
    write("save_fuzz", "not_base64", "this is not a saved game")


# --- preferences files -------------------------------------------------------

def prefs():
    save = record().decode()
    write("prefs_fuzz", "store", json.dumps({"saveKey": {"s": save}, "game.sound.state": {"i": 1},
                                            "game.haptic.state": {"i": 0}}))
    # A bad entry beside a valid save: only the entry is set aside.
    write("prefs_fuzz", "bad_sound_entry", json.dumps({"saveKey": {"s": save}, "game.sound.state": "on"}))
    # Both prisons' records and the one naming the prison played.
    write("prefs_fuzz", "two_prisons", json.dumps({"saveKey": {"s": record(version=5).decode()},
                                                   "saveKey1": {"s": save}, "prison": {"i": 1}}))
    write("prefs_fuzz", "int_too_wide", '{"n": {"i": 4294967296}, "m": {"i": 1.5}}')
    write("prefs_fuzz", "truncated", '{"saveKey": {"s": "QUJ')
    write("prefs_fuzz", "deep", "[" * 2000 + "]" * 2000)
    # A value nested 20,000 deep beside a valid save: set aside alone.
    write("prefs_fuzz", "deep_entry_beside_the_save",
          '{"saveKey": {"s": "%s"}, "x": %s}' % (save, "[" * 20000 + "]" * 20000))


# --- scenes and configuration ------------------------------------------------

def scenes():
    obj = {"name": "Room", "position": [1, 0, 2], "components": [{"type": "BoxCollider", "size": [2, 1, 2]}],
           "children": [{"name": "A", "active": False}]}
    write("scene_fuzz", "small", json.dumps({"objects": [obj, {"name": "B", "tag": "Player"}]}))
    write("scene_fuzz", "number_beyond_double", '{"objects": [{"name": "A", "position": [1e400, 0, 0]}]}')
    write("scene_fuzz", "whole_number_wraps",
          '{"objects": [{"name": "A", "components": [{"type": "StockComponent", "maxCount": 4294967297}]}]}')
    write("scene_fuzz", "stock_max_count_huge",
          '{"objects": [{"name": "A", "components": [{"type": "StockComponent", "maxCount": 2147483647}]}]}')
    write("scene_fuzz", "float_overflows", '{"objects": [{"name": "A", "position": [0, 1e39, 0]}]}')
    write("scene_fuzz", "includes_itself_ten_times", json.dumps({"include": ["scene.json"] * 10}))
    write("scene_fuzz", "duplicate_roots", '{"objects": [{"name": "A"}, {"name": "A"}]}')
    deep = '{"name": "L", "children": [' * 100 + '{"name": "L"}' + "]}" * 100
    write("scene_fuzz", "nested_100_deep", '{"objects": [' + deep + "]}")
    write("scene_fuzz", "missing_config", json.dumps({"config": "none.json", "objects": []}))


def configs():
    with open(os.path.join(CONTENT, "config", "game_config.json"), "rb") as f:
        write("config_fuzz", "default", f.read())
    write("config_fuzz", "number_beyond_double", '{"stopRaidCost": 1e400}')
    write("config_fuzz", "float_overflows", '{"timeToSendItem": 1e39}')
    write("config_fuzz", "int_wraps", '{"prisonerCountToUnlockAdminZone": 4294967297}')
    write("config_fuzz", "null_template", '{"prisoners": [null], "items": [null, null, null]}')
    write("config_fuzz", "negative_price", '{"prisonUpgrades": [{"unlockCost": -5, "prisonUpgrades": []}]}')


def plays():
    # The default prison as it ships, its main scene and its configuration
    # (a configuration starts with "C"), and both with a number the game
    # cannot live with.
    with open(os.path.join(CONTENT, "scenes", "prison.json"), "rb") as f:
        scene = f.read()
    with open(os.path.join(CONTENT, "config", "game_config.json"), "rb") as f:
        config = f.read()
    write("play_fuzz", "prison", scene)
    write("play_fuzz", "configuration", b"C" + config)
    write("play_fuzz", "no_time_between_items", b"C" + config.replace(b'"timeToSendItem": 0.1', b'"timeToSendItem": 0'))
    write("play_fuzz", "without_includes", scene[:scene.index(b'"include"')].rstrip(b" \n,") + b"\n}\n")


if __name__ == "__main__":
    saves()
    prefs()
    scenes()
    configs()
    plays()
