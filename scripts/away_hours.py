#!/usr/bin/env python3
"""What an hour away brings: each autoplay player plays M minutes from a fresh
start (M = 10, 20, 40, 60), the game is closed, and started again an hour later
on the same data directory; the gain is money and stock after the catch-up less
before. Seeds 1 to 3, three runs at a time; runs go into --out.

    python3 scripts/away_hours.py [--build build/release] [--scene PATH] [--out build/away]"""
import argparse
import json
import os
import shutil
import subprocess
from concurrent.futures import ThreadPoolExecutor

START = 1799000000  # the calendar time the first run starts at
MINUTES = (10, 20, 40, 60)


def one(args, player, seed, minutes):
    d = os.path.join(args.out, "%s-%d-%d" % (player, seed, minutes))
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    run = [os.path.join(args.build, "cellblock-sim"), "--data-dir", os.path.join(d, "data"), "--seed", str(seed),
           "--fps", "30", "--autoplay"] + (["--casual"] if player == "casual" else [])
    run += ["--scene", args.scene] if args.scene else []
    played = minutes * 60
    subprocess.run(run + ["--seconds", str(played), "--now", str(START), "--report", os.path.join(d, "r1.json")],
                   stdout=subprocess.DEVNULL, check=True)
    back = subprocess.run(run + ["--seconds", "1", "--now", str(START + played + 3600), "--state-every", "1"],
                          capture_output=True, text=True, check=True)
    with open(os.path.join(d, "r1.json")) as f:
        left = json.load(f)["end"]
    came = json.loads([l for l in back.stdout.splitlines() if l.startswith("{")][0])["player"]
    return (came["money"] + came["moneyInStack"]) - (left["money"] + left["moneyInStack"])


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", default="build/release")
    p.add_argument("--scene", default="")
    p.add_argument("--out", default=os.path.join("build", "away"))
    args = p.parse_args()
    jobs = [(pl, s, m) for pl in ("expert", "casual") for m in MINUTES for s in (1, 2, 3)]
    with ThreadPoolExecutor(3) as pool:
        gains = list(pool.map(lambda j: one(args, *j), jobs))
    for i in range(0, len(jobs), 3):
        player, _, minutes = jobs[i]
        print("%-6s left after %2d min: %s" % (player, minutes, " / ".join("%+d" % g for g in gains[i:i + 3])))


if __name__ == "__main__":
    main()
