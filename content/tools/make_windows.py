#!/usr/bin/env python3
"""Generates scenes/windows.json: the popup windows (one screen-space canvas
each), the systems that own windows, zones and cells, and the avatar's repair
arrow. The file is included after prison.json's Game and Avatar.

    python3 content/tools/make_windows.py [--check]
"""
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the content folder

import scenegen
from looks import arrow, image, rect, screen_canvas

HIDE = [0, -1700, 0]  # where a hidden window waits, below the screen
# Made by make_upgrades.py; a raid closes them too.
UPGRADE_WINDOWS = ["UpgradePrisonWindow", "PlayerUpgradeWindow"]


def button(name, pos, size, label, color, active=True):
    return {"name": name, "active": active, "components": [rect(size, pos), image(color), {"type": "ButtonWidget"}],
            "children": [{"name": "Label",
                          "components": [rect(size), {"type": "TextWidget", "text": label, "fontSize": 54}]}]}


def overlay(name, pos, size, label):
    """A grey plate shown over a button that cannot be used now."""
    return {"name": name, "active": False, "components": [rect(size, pos), image([0.45, 0.45, 0.45, 1])],
            "children": [{"name": "Label",
                          "components": [rect(size), {"type": "TextWidget", "text": label, "fontSize": 46}]}]}


def label(name, size, pos, t, font):
    return {"name": name, "components": [rect(size, pos), {"type": "TextWidget", "text": t, "fontSize": font}]}


def window(name, cls, title, sort, extra_fields=None, children=None, buy=True):
    kids = [label("Title", [700, 90], (0, 230), title, 60),
            button("Exit", (340, 250), (90, 90), "X", [0.85, 0.3, 0.3, 1])]
    fields = {"type": cls, "hidePosition": HIDE}
    if buy:
        kids += [label("Name", [700, 80], (0, 150), "", 54),
                 label("Price", [400, 90], (0, 50), "0", 72),
                 button("Buy", (0, -160), (420, 140), "BUY", [0.3, 0.75, 0.35, 1]),
                 overlay("NoMoney", (0, -160), (420, 140), "NOT ENOUGH MONEY")]
        fields.update({"exitButton": name + "/Exit", "buyButton": name + "/Buy", "noMoneyButton": name + "/NoMoney",
                       "moneyText": name + "/Price", "nameText": name + "/Name"})
    else:
        fields["exitButton"] = name + "/Exit"
    if extra_fields:
        fields.update(extra_fields)
    kids += children or []
    return {"name": name, "comment": "Laid out where it shows (anchored at the screen's centre); starts hidden below.",
            "components": [screen_canvas(sort), rect([820, 640], (0, -300)), image([0.12, 0.14, 0.2, 0.95], "panel"),
                           fields],
            "children": kids}


def security_window():
    # One indicator per level above 0; its first child is the mark lit once that level is bought.
    indicators = [{"name": "Level%d" % i, "components": [rect([60, 60], (-150 + 75 * i, 140)),
                                                         image([0.3, 0.32, 0.38, 1])],
                   "children": [{"name": "On", "active": False,
                                 "components": [rect([48, 48]), image([0.95, 0.8, 0.2, 1])]}]}
                  for i in range(5)]
    return window("SecurityWindow", "UpgradeSecurityWindowComponent", "SECURITY", 27, buy=False,
                  extra_fields={"upgradeIndicators": ["SecurityWindow/Level%d" % i for i in range(5)],
                                "upgradeButton": "SecurityWindow/Upgrade", "maxButton": "SecurityWindow/Max",
                                "noMoneyButton": "SecurityWindow/NoMoney", "moneyText": "SecurityWindow/Price",
                                "levelText": "SecurityWindow/Level"},
                  children=indicators + [
                      label("Level", [400, 80], (0, 70), "LVL 1", 54),
                      label("Price", [400, 80], (0, -20), "0", 64),
                      button("Upgrade", (0, -170), (420, 140), "UPGRADE", [0.3, 0.75, 0.35, 1]),
                      overlay("Max", (0, -170), (420, 140), "MAX"),
                      overlay("NoMoney", (0, -170), (420, 140), "NOT ENOUGH MONEY")])


def stop_raid_window():
    """The police call: the fee, the call button (StopRaidButtonComponent) and its no-money plate."""
    call = button("Call", (0, -160), (420, 140), "CALL POLICE", [0.25, 0.45, 0.95, 1])
    call["components"].append({"type": "StopRaidButtonComponent", "stopRaidButton": "StopRaidWindow/Call",
                               "costText": "StopRaidWindow/Price", "noMoneyButton": "StopRaidWindow/NoMoney"})
    note = label("LessonNote", [760, 60], (0, -40), "", 40)
    note["active"] = False
    note["comment"] = "Shown in the first raid's lesson: why the fee was just given."
    return window("StopRaidWindow", "StopRaidWindowComponent", "CALL THE POLICE", 29, buy=False,
                  extra_fields={"lessonNote": "StopRaidWindow/LessonNote"},
                  children=[label("Info", [740, 70], (0, 140), "Bandits are breaking in", 46), note,
                            label("Price", [400, 90], (0, 50), "0", 72), call,
                            overlay("NoMoney", (0, -160), (420, 140), "NOT ENOUGH MONEY")])


def build():
    windows = [
        window("ZoneWindow", "UnlockZoneWindowComponent", "NEW ZONE", 20),
        window("CellWindow", "BuyPrisonCellWindowComponent", "NEW CELL", 21),
        window("AdminWindow", "UnlockAdminWindow", "HIRE ADMIN", 22),
        window("CleanerWindow", "UnlockCleanerWindow", "HIRE CLEANER", 23),
        window("FoodWorkerWindow", "UnlockFoodWorkerWindow", "HIRE FOOD DELIVERER", 24),
        window("PantryWorkerWindow", "UnlockPantryWorkerWindow", "HIRE CLOTHES DELIVERER", 25),
        security_window(),
        stop_raid_window(),
    ]
    systems = {"name": "WindowSystems", "parent": "Game/GameState",
               "comment": "The systems that own the windows and zones of this file group.",
               "children": [
                   {"name": "GameWindowsSystem", "components": [{"type": "GameWindowsSystem",
                                                                 "allGameWindows": [w["name"] for w in windows] +
                                                                                   UPGRADE_WINDOWS}]},
                   {"name": "UnlockZonesSystem", "components": [{"type": "UnlockZonesSystem", "buyWindow": "ZoneWindow",
                                                                 "dinningRoom": "KitchenZone",
                                                                 "cleanerRoom": "CleanerRoom", "adminRoom": "AdminRoom",
                                                                 "workerRoom": "WorkerRoom",
                                                                 "deliverRoom": "DeliverRoom"}]},
                   {"name": "UnlockPrisonSystem", "components": [{"type": "UnlockPrisonSystem",
                                                                  "buyWindow": "CellWindow"}]},
                   {"name": "PrisonItemsDestroySystem", "components": [{"type": "PrisonItemsDestroySystem",
                                                                        "cleanArrow": "Avatar/CleanArrow"}]}]}
    clean_arrow = arrow("CleanArrow", "Avatar", [1, 0.45, 0.2, 1],
                        "Points the way to the first broken piece of furniture.")
    return {"comment": "The popup windows (one screen-space canvas each), the systems that own windows, zones and "
                       "cells, and the avatar's repair arrow. Include after prison.json's Game and Avatar.",
            "objects": windows + [systems, clean_arrow]}


if __name__ == "__main__":
    scenegen.main([("windows.json", build)])
