#!/usr/bin/env python3
"""Generates scenes/away.json: the "While you were away" window, shown when
the game starts after a long pause (a progress bar while the time away is
simulated, then what it brought and a Collect button).

    python3 content/tools/make_away.py [--check]
"""
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the content folder

import scenegen
from looks import image, rect, screen_canvas
from make_windows import HIDE, button, label


def build():
    name = "AwayWindow"
    # The groups span the panel so that their children are placed on it.
    progress = {"name": "Progress", "active": False, "components": [rect([820, 640])],
                "children": [label("Caption", [700, 70], (0, 90), "Catching up...", 50),
                             {"name": "Track", "components": [rect([640, 50], (0, 0)), image([0.25, 0.27, 0.33, 1])]},
                             {"name": "Bar", "components": [rect([640, 50], (0, 0)),
                                                            {"type": "ImageWidget", "color": [0.3, 0.75, 0.35, 1],
                                                             "fillMethod": "horizontal", "fillAmount": 0}]}]}
    result = {"name": "Result", "active": False, "components": [rect([820, 640])],
              "children": [label("Time", [760, 70], (0, 165), "", 50),
                           label("Money", [760, 70], (0, 95), "", 50),
                           label("Served", [760, 70], (0, 25), "", 50),
                           label("Guards", [760, 50], (0, -30), "", 40),
                           label("Broken", [760, 70], (0, -90), "", 50),
                           button("Collect", (0, -215), (420, 110), "COLLECT", [0.3, 0.75, 0.35, 1])]}
    window = {"name": name, "comment": "Laid out where it shows (anchored at the screen's centre); starts hidden below.",
              "components": [screen_canvas(40), rect([820, 640], (0, -300)), image([0.12, 0.14, 0.2, 0.95], "panel"),
                             {"type": "AwayWindowComponent", "hidePosition": HIDE,
                              "progressGroup": name + "/Progress", "progressBar": name + "/Progress/Bar",
                              "resultGroup": name + "/Result", "timeText": name + "/Result/Time",
                              "moneyText": name + "/Result/Money", "servedText": name + "/Result/Served",
                              "brokenText": name + "/Result/Broken", "guardsText": name + "/Result/Guards",
                              "collectButton": name + "/Result/Collect"}],
              "children": [label("Title", [760, 90], (0, 230), "While you were away", 60), progress, result]}
    return {"comment": "The \"While you were away\" window.", "objects": [window]}


if __name__ == "__main__":
    scenegen.main([("away.json", build)])
