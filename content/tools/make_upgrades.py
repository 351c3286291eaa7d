#!/usr/bin/env python3
"""Generates scenes/upgrades.json: the cell upgrade window (three variant
buttons), the avatar upgrade window (speed and capacity tracks), the avatar
upgrade area's trigger and the two systems that run them. Include it after
windows.json and tutorial.json (the trigger stands in the tutorial's
PlayerUpgrades area).

    python3 content/tools/make_upgrades.py [--check]
"""
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the content folder

import scenegen
from looks import image, rect, screen_canvas, text, world_canvas
from make_windows import HIDE, button, label

VARIANTS = 3     # variant buttons of the cell upgrade window
LEVEL_MARKS = 5  # level marks per avatar track (its table's last index)


def panel(name, cls, title, sort, size, fields, children):
    kids = [label("Title", [size[0] - 120, 90], (0, size[1] / 2 - 70), title, 60),
            button("Exit", (size[0] / 2 - 70, size[1] / 2 - 60), (90, 90), "X", [0.85, 0.3, 0.3, 1])]
    fields = dict({"type": cls, "hidePosition": HIDE, "exitButton": name + "/Exit"}, **fields)
    return {"name": name, "comment": "Laid out where it shows (anchored at the screen's centre); starts hidden below.",
            "components": [screen_canvas(sort), rect(size, (0, -260)), image([0.12, 0.14, 0.2, 0.95], "panel"), fields],
            "children": kids + children}


def veil(name, pos, size, t, font=40):
    """A see-through plate over a card that cannot be used now, its reason
    across the card's foot, so the card's contents stay readable."""
    return {"name": name, "active": False,
            "components": [rect(size, pos), image([0.06, 0.06, 0.09, 0.6], "rounded")],
            "children": [{"name": "Band", "components": [rect([size[0], 70], (0, -size[1] / 2 + 45)),
                                                        image([0.55, 0.2, 0.2, 0.92], "rounded")]},
                         label("Label", [size[0], 70], (0, -size[1] / 2 + 45), t, font)]}


def variant(i):
    """One variant card: the model's picture, its price and its bonus; the
    card itself is the button. The upgrade system fills all three."""
    x = (i - (VARIANTS - 1) / 2) * 310
    name = "Buy%d" % i
    at = "UpgradePrisonWindow/" + name
    return [{"name": name, "components": [rect([290, 470], (x, -40)), image([0.22, 0.26, 0.34, 1], "rounded"),
                                          {"type": "ButtonWidget"},
                                          {"type": "PrisonUpgradeComponent", "upgradeButton": at,
                                           "noMoneyButton": at + "NoMoney", "upgradeImage": at + "/Picture",
                                           "costText": at + "/Price", "modificatorText": at + "/Bonus"}],
             "children": [
                 {"name": "Plate", "components": [rect([220, 220], (0, 100)), image([0.86, 0.89, 0.93, 1], "rounded")]},
                 {"name": "Picture", "components": [rect([200, 200], (0, 100)), image([1, 1, 1, 1], "upgrade/bed_1")]},
                 label("Price", [260, 80], (0, -50), "0", 62),
                 {"name": "Bonus", "components": [rect([260, 70], (0, -125)),
                                                  {"type": "TextWidget", "text": "+0", "fontSize": 50,
                                                   "color": [0.5, 1, 0.55, 1]}]},
                 label("Per", [260, 50], (0, -180), "per prisoner", 32)]},
            veil(name + "NoMoney", (x, -40), (290, 470), "NOT ENOUGH MONEY", 30)]


def prison_window():
    cards = []
    for i in range(VARIANTS):
        cards += variant(i)
    return panel("UpgradePrisonWindow", "UpgradePrisonWindowComponent", "UPGRADE CELL", 26, [980, 700], {}, cards)


def track(name, x, title, track_type):
    marks = [{"name": "Level%d" % k, "components": [rect([52, 52], (-130 + 65 * k, 20)), image([0.3, 0.3, 0.35, 1], "circle")],
              "children": [{"name": "Mark", "active": False,
                            "components": [rect([40, 40]), image([1, 0.85, 0.2, 1], "circle")]}]}
             for k in range(LEVEL_MARKS)]
    base = "PlayerUpgradeWindow/" + name
    card = {"name": name, "components": [rect([400, 500], (x, -50)), image([0.22, 0.26, 0.34, 1], "rounded"),
                                         {"type": "ButtonWidget"},
                                         {"type": "UpgradeButtonComponent", "upgrade": track_type,
                                          "costText": base + "/Price", "levelText": base + "/Level",
                                          "maxButton": base + "Max", "noMoneyButton": base + "NoMoney",
                                          "upgradeIndicators": [base + "/Level%d" % k for k in range(LEVEL_MARKS)]}],
            "children": [label("Name", [360, 70], (0, 190), title, 48),
                         label("Level", [360, 70], (0, 110), "LVL 0", 56)] + marks +
                        [label("Price", [360, 80], (0, -80), "0", 64),
                         label("Buy", [360, 60], (0, -170), "UPGRADE", 40)]}
    return [card, veil(name + "NoMoney", (x, -50), (400, 500), "NOT ENOUGH MONEY"),
            veil(name + "Max", (x, -50), (400, 500), "MAX", 56)]


def player_window():
    return panel("PlayerUpgradeWindow", "UpgradePlayerWindowComponent", "UPGRADES", 28, [920, 700], {},
                 track("Speed", -215, "SPEED", "speed") + track("Stack", 215, "CAPACITY", "stack"))


def player_zone():
    return {"name": "PlayerUpgradeZone", "parent": "PlayerUpgrades", "tag": "PlayerUpgrade",
            "comment": "The avatar upgrade window opens while the avatar stands here.",
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [2.6, 2, 2.6], "center": [0, 1, 0]}],
            "children": [world_canvas("Label", [0, 0.05, -1.8], text("Text", "UPGRADES", (300, 90), 56))]}


def build():
    systems = {"name": "UpgradeSystems", "parent": "Game/GameState",
               "comment": "The systems of the cell and avatar upgrades.",
               "children": [
                   {"name": "UpgradePrisonsSystem",
                    "components": [{"type": "UpgradePrisonsSystem", "upgradeWindow": "UpgradePrisonWindow",
                                    "upgrades": ["UpgradePrisonWindow/Buy%d" % i for i in range(VARIANTS)]}]},
                   {"name": "PlayerUpgradeSystem",
                    "components": [{"type": "PlayerUpgradeSystem", "upgradeWindow": "PlayerUpgradeWindow"}]}]}
    return {"comment": "The cell upgrade and avatar upgrade windows, the avatar upgrade trigger and their systems. "
                       "Include after windows.json and tutorial.json.",
            "objects": [prison_window(), player_window(), player_zone(), systems]}


if __name__ == "__main__":
    scenegen.main([("upgrades.json", build)])
