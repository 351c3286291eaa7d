#!/usr/bin/env python3
"""Generates scenes/tutorial.json: the tutorial's 19 steps (indexed by
ETutorState value) with their targets, hints and arrows, the security and
avatar upgrade areas the tutorial reveals, and the TutorialSystem.

    python3 content/tools/make_tutorial.py [--check]
"""
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the content folder

import scenegen
from looks import arrow, image, look, rect, screen_canvas

# (state, target point, fly the camera there first, show the arrows, hint text)
STEPS = [
    ("moveToSelectPrisoner", [-1, 0, -24], False, True, "Stand in the yellow zone to call prisoners"),
    ("takeClothes", [3, 0, -16], False, True, "Take prison clothes"),
    ("moveToPrisoner", [-5, 0, -16], False, True, "Bring the clothes to the prisoner"),
    ("waitingPrisonerN_5", [-17.5, 0, 19], False, True, "Serve prisoners {count}/5"),
    ("prisonCellCleaning", [-19.25, 0, 23.6], False, True, "Leaving prisoners break beds: stand at one to fix it"),
    ("waitingPrisonerN_8", [-9, 0, -16], False, True, "Collect money, fix beds. Serve prisoners {count}/8"),
    ("unlockSecondPrisonCell", [-12.5, 0, 16], False, True, "Buy a new cell"),
    ("waitingPrisonerN_15", [-9, 0, -16], False, False, "Serve prisoners {count}/15"),
    ("prisonUpgrade", [-17.5, 0, 13], True, True, "Upgrade your cell"),
    ("waitingPrisonerN_35", [-9, 0, -16], False, False, "Serve prisoners {count}/35"),
    ("waitingRaid", [-15, 0, -23], False, False, "Watch out for raids"),
    ("upgradeSecurity", [-15, 0, -23], True, True, "Upgrade your security"),
    ("playerUpgrade", [-12, 0, -26], True, True, "Upgrade yourself"),
    ("waitingPrisonerN_50", [-9, 0, -16], False, False, "Serve prisoners {count}/50"),
    ("waitingPrisonerHungry", [-17.5, 0, 19], False, False, "Prisoners get hungry: watch your cells"),
    ("lookHungryPrisonerAndUnlockDinningRoom", [14, 0, 2], True, False, "A dining room is open"),
    ("moveToTakeFood", [14, 0, -3], False, True, "Take food"),
    ("feedPrisoner", [-17.5, 0, 18], False, True, "Feed the hungry prisoner"),
    ("tutorialEnd", [0, 0, 0], False, False, ""),
]


# What a counting step still waits for once its count is full: the step ends
# when a prisoner finishes his term.
DONE = {"waitingPrisonerN_5": "5 served: wait for one to finish his term",
        "waitingPrisonerN_8": "8 served: wait for one to finish his term",
        "waitingPrisonerN_15": "15 served: wait for one to finish his term",
        "waitingPrisonerN_50": "50 served: wait for one to finish his term"}


def goal(t):
    """The count a hint counts up to: the number after "{count}/"."""
    at = t.find("{count}/")
    return int(t[at + len("{count}/"):].split()[0]) if at >= 0 else 0


# Areas a step reveals for good when it is entered.
PERMANENT = {"upgradeSecurity": ["SecurityUpgrades"], "playerUpgrade": ["PlayerUpgrades"]}


def hint(i, state, t):
    components = [rect([980, 110], (0, 150), (0.5, 0)), image([0.08, 0.1, 0.18, 0.72], "rounded")]
    if "{count}" in t:
        components.append({"type": "TutorialHintComponent", "text": t, "doneText": DONE.get(state, ""),
                           "goal": goal(t), "label": "TutorialHints/Hint%d/Text" % i})
    return {"name": "Hint%d" % i, "active": False,
            "comment": "At the bottom of the screen: the avatar stands in the lower third and the targets lie ahead.",
            "components": components,
            "children": [{"name": "Text",
                          "components": [rect([960, 100]), {"type": "TextWidget", "text": t.replace("{count}", "0"),
                                                            "fontSize": 52}]}]}


# Zones the player is told about once the balance pays for them, from the
# step that asks for the second cell on (the opening lessons have their own
# hint); one banner at a time, in one place under the balance.
ZONE_HINT_FROM_STATE = 6  # unlockSecondPrisonCell
ZONE_HINTS = [("LaundryZone", "You can buy the laundry now"),
              ("ShowerZone", "You can buy the shower now")]


def zone_hints():
    kids = []
    for i, (zone, t) in enumerate(ZONE_HINTS):
        kids.append({"name": "ZoneHint%d" % i, "comment": "Watches %s; shows its banner when it is affordable." % zone,
                     "components": [{"type": "ZoneHintComponent", "zone": zone,
                                     "hint": "ZoneHints/ZoneHint%d/Banner" % i,
                                     "fromState": ZONE_HINT_FROM_STATE}],
                     "children": [{"name": "Banner", "active": False,
                                   "components": [rect([760, 76], (0, -185), (0.5, 1)),
                                                  image([0.12, 0.5, 0.22, 0.85], "rounded")],
                                   "children": [{"name": "Text",
                                                 "components": [rect([740, 70]),
                                                                {"type": "TextWidget", "text": t, "fontSize": 40}]}]}]})
    return {"name": "ZoneHints", "components": [screen_canvas(14)], "children": kids}


def area(name, position, color, comment):
    return {"name": name, "active": False, "position": position, "comment": comment,
            "components": [look("disc", [2.6, 1, 2.6], color, [0, 0.01, 0])]}


def build():
    points, hints, steps = [], [], []
    for i, (state, p, new_zone, arrows, t) in enumerate(STEPS):
        points.append({"name": "TutorPoint%d" % i, "position": p, "comment": state})
        hints.append(hint(i, state, t))
        steps.append({"showNewZone": new_zone, "showArrows": arrows, "state": state,
                      "tutorPoint": "TutorPoints/TutorPoint%d" % i,
                      "activateObjects": ["TutorialHints/Hint%d" % i] if t else [], "permanentActiveObjects": PERMANENT.get(state, [])})
    objects = [
        {"name": "TutorPoints", "comment": "The target of each tutorial state, by state value.", "children": points},
        {"name": "TutorialHints", "components": [screen_canvas(15)], "children": hints},
        zone_hints(),
        {"name": "TutorArrow", "active": False, "comment": "World marker over the current target.",
         "children": [{"name": "Pin", "position": [0, 2.2, 0],
                       "components": [look("cylinder", [0.15, 1.2, 0.15], [1, 0.85, 0.1, 1])]},
                      {"name": "Ball", "position": [0, 3.0, 0],
                       "components": [look("sphere", [0.5, 0.5, 0.5], [1, 0.85, 0.1, 1])]}]},
        arrow("PlayerArrow", "Avatar", [1, 0.85, 0.1, 1], "Turns toward the current target; hidden closer than 4 units."),
        area("SecurityUpgrades", [-15, 0, -23], [0.35, 0.55, 0.95, 0.5],
             "The security upgrade area; shown from the security step on."),
        area("PlayerUpgrades", [-12, 0, -26], [0.8, 0.4, 0.95, 0.5],
             "The avatar upgrade area; shown from the player upgrade step on."),
        {"name": "TutorialSystem", "parent": "Game/GameState",
         "components": [{"type": "TutorialSystem", "playerArrow": "Avatar/PlayerArrow", "tutorArrow": "TutorArrow",
                         "firstUpgradeZone": "Cell0Upgrade", "secondUpgradeZone": "Cells/Cell1/Cell1Upgrade",
                         "securityUpgrades": "SecurityUpgrades", "playerUpgrades": "PlayerUpgrades",
                         "tutorSteps": steps}]},
    ]
    return {"comment": "The tutorial: its 19 steps with their targets, hints and arrows.", "objects": objects}


if __name__ == "__main__":
    scenegen.main([("tutorial.json", build)])
