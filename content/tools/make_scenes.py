#!/usr/bin/env python3
"""Regenerates every generated scene file by running each generator in this
folder (every make_*.py but this one), so a new generator needs no edit here
(python3, standard library only).

    python3 content/tools/make_scenes.py            # writes them
    python3 content/tools/make_scenes.py --check    # exit 1 if one is out of date
"""
import glob
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

if __name__ == "__main__":
    args = sys.argv[1:]
    if args not in ([], ["--check"]):
        print("usage: %s [--check]" % os.path.basename(sys.argv[0]), file=sys.stderr)
        sys.exit(2)
    ok = True
    for script in sorted(glob.glob(os.path.join(HERE, "make_*.py"))):
        if os.path.basename(script) == os.path.basename(__file__):
            continue
        ok = subprocess.run([sys.executable, "-B", script] + args).returncode == 0 and ok
    sys.exit(0 if ok else 1)
