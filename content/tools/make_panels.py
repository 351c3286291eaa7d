#!/usr/bin/env python3
"""Generates scenes/panels.json: the pause panel's pages ("Prison", "Helpers",
"Upgrades" in a paged scroller with page dots) and the development log panel
with its corner button, and the two systems that fill them. The pages canvas
starts hidden; the window shows it while the game is paused.

    python3 content/tools/make_panels.py [--check]
"""
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the content folder

import scenegen
from looks import image, rect, screen_canvas

PAGE = [840, 360]    # one page, canvas units
SPACING = 260        # keeps the neighbouring pages off a portrait screen at rest
PAGES = [("Prison", "PrisonText"), ("Helpers", "HelpersText"), ("Upgrades", "UpgradesText")]
CREAM = [0.98, 0.96, 0.9, 1]
INK = [0.2, 0.2, 0.3, 1]


def text(name, size, pos, t, font, color=INK, align="middleCenter"):
    return {"name": name, "components": [rect(size, pos), {"type": "TextWidget", "text": t, "fontSize": font,
                                                            "color": color, "alignment": align}]}


def page(title, body):
    return {"name": title + "Page", "components": [rect(PAGE), image(CREAM, "panel")],
            "children": [text("Title", [700, 80], (0, 130), title.upper(), 56),
                         text(body, [700, 240], (0, -40), "", 42)]}


def dot(name, mark_color):
    """A page dot; its first child is the mark shown while its page is current."""
    return {"name": name, "active": False, "components": [rect([40, 40]), image([0.75, 0.75, 0.8, 1], "dot")],
            "children": [{"name": "Mark", "active": False,
                          "components": [rect([40, 40]), image(mark_color, "dot")]}]}


def pause_pages():
    width = len(PAGES) * PAGE[0] + (len(PAGES) - 1) * SPACING
    row = {"name": "Row", "components": [
        {"type": "RectWidget", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
         "anchoredPosition": [0, 0], "sizeDelta": [width, PAGE[1]]},
        {"type": "HorizontalLayoutWidget", "spacing": SPACING},
        {"type": "ScrollComponent", "enable": True, "pagesParent": "PausePages/Dots",
         "startPage": "PausePages/DotTemplates/StartDot", "middlePage": "PausePages/DotTemplates/MiddleDot",
         "endPage": "PausePages/DotTemplates/EndDot", "scrollBar": "PausePages/ScrollBar"}],
        "children": [page(title, body) for title, body in PAGES]}
    top = (0.5, 1)
    return {"name": "PausePages", "active": False,
            "comment": "Shown while the game is paused, under the pause panel's switches; drag the row sideways.",
            "components": [screen_canvas(900), {"type": "RectWidget", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                                "sizeDelta": [0, 0]}],
            "children": [
                {"name": "Backdrop", "components": [{"type": "RectWidget", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                                     "sizeDelta": [0, 0]},
                                                    image([0.02, 0.03, 0.08, 0.55])]},
                {"name": "Viewport", "components": [rect(PAGE, (0, -250), top)], "children": [row]},
                {"name": "ScrollBar", "components": [rect([PAGE[0], 8], (0, -440), top),
                                                      {"type": "ScrollbarWidget", "size": 1.0 / len(PAGES)}]},
                {"name": "Dots", "components": [rect([3 * 40 + 2 * 24, 40], (0, -465), top),
                                                {"type": "HorizontalLayoutWidget", "spacing": 24}]},
                {"name": "DotTemplates", "active": False,
                 "children": [dot("StartDot", [0.3, 0.62, 0.9, 1]), dot("MiddleDot", [0.3, 0.62, 0.9, 1]),
                              dot("EndDot", [0.3, 0.62, 0.9, 1])]}]}


def debug_panel():
    return [{"name": "DebugCanvas", "comment": "The development log panel and the corner button that toggles it.",
             "components": [screen_canvas(950), {"type": "RectWidget", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                                 "sizeDelta": [0, 0]}],
             "children": [
                 {"name": "DebugButton", "components": [rect([110, 80], (75, 60), (0, 0)),
                                                        image([0.15, 0.15, 0.2, 0.8], "button"),
                                                        {"type": "ButtonWidget"}],
                  "children": [text("Label", [110, 80], (0, 0), "LOG", 34, [1, 1, 1, 1])]},
                 {"name": "DebugPanel", "active": False,
                  "components": [rect([1000, 1300], (0, 0)), image([0.05, 0.06, 0.1, 0.88], "panel")],
                  "children": [text("LogText", [620, 1240], (-170, 0), "", 28, [0.85, 1, 0.85, 1], "upperLeft"),
                               text("CellText", [320, 600], (320, 300), "", 30, [1, 0.95, 0.7, 1], "upperLeft")]}]}]


def systems():
    return {"name": "PanelSystems", "parent": "Game/GameState",
            "comment": "The systems that fill the pause pages and the log panel.",
            "children": [
                {"name": "PausePagesSystem", "components": [
                    {"type": "PausePagesSystem", "pagesRoot": "PausePages", "scroller": "PausePages/Viewport/Row",
                     "prisonText": "PausePages/Viewport/Row/PrisonPage/PrisonText",
                     "helpersText": "PausePages/Viewport/Row/HelpersPage/HelpersText",
                     "upgradesText": "PausePages/Viewport/Row/UpgradesPage/UpgradesText"}]},
                {"name": "DebugSystem", "components": [
                    {"type": "DebugSystem", "cellIndex": 0, "debugPanel": "DebugCanvas/DebugPanel",
                     "debugButton": "DebugCanvas/DebugButton", "textField": "DebugCanvas/DebugPanel/LogText",
                     "cellField": "DebugCanvas/DebugPanel/CellText"}]}]}


def build():
    return {"comment": "Generated by tools/make_panels.py: the pause pages, the log panel and their systems.",
            "objects": [pause_pages()] + debug_panel() + [systems()]}


if __name__ == "__main__":
    scenegen.main([("panels.json", build)])
