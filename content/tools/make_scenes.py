#!/usr/bin/env python3
"""Regenerates every generated scene file: cells.json, zones.json,
windows.json, tutorial.json and away.json (python3, standard library only).

    python3 content/tools/make_scenes.py            # writes them
    python3 content/tools/make_scenes.py --check    # exit 1 if one is out of date
"""
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the content folder

import make_away
import make_cells
import make_tutorial
import make_windows
import make_zones
import scenegen

if __name__ == "__main__":
    scenegen.main([("cells.json", make_cells.build), ("zones.json", make_zones.build),
                   ("windows.json", make_windows.build), ("tutorial.json", make_tutorial.build),
                   ("away.json", make_away.build)])
