#!/usr/bin/env python3
"""The balance figures of the README: both autoplay players (and the expert
with security neglected) on a scene, over several seeds, min / median / max.

    python3 scripts/balance_seeds.py [--build build/release] [--scene PATH]
                                     [--seeds 5] [--seconds 9000] [--jobs 3]

Runs go into build/balance-seeds/ (one data directory and report each)."""
import argparse
import json
import os
import shutil
import statistics
import subprocess
from concurrent.futures import ThreadPoolExecutor

PLAYERS = {"expert": [], "casual": ["--casual"], "neglect": ["--no-security"]}


def run(args, player, seed):
    out = os.path.join("build", "balance-seeds", "%s-%d" % (player, seed))
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    cmd = [os.path.join(args.build, "cellblock-sim"), "--data-dir", os.path.join(out, "data"), "--seed", str(seed),
           "--autoplay", "--seconds", str(args.seconds), "--fps", "30", "--report", os.path.join(out, "report.json")]
    cmd += PLAYERS[player] + (["--scene", args.scene] if args.scene else [])
    subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
    with open(os.path.join(out, "report.json")) as f:
        return player, json.load(f)


def figures(player, r):
    left = [z for z in r["stillOnOffer"] if not (player == "neglect" and z == "SecurityUpgradeZone")]
    bought = [p for p in r["purchases"] if player != "neglect" or p["kind"] != "security"]
    end = r["end"]
    return {"tutorial ends (min)": (r["tutorialEnd"] or float("nan")) / 60,
            "everything bought (min)": bought[-1]["time"] / 60 if bought and not left else float("nan"),
            "longest idle in the first hour (s)": r["longestIdleFirstHour"]["seconds"],
            "money at the end": end["money"] + end.get("moneyInStack", 0),
            "police calls": end["stopRaidCount"],
            "dearest offer (min of income)": r["dearestOfferMinutesOfIncome"]}


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", default="build/release")
    p.add_argument("--scene", default="")
    p.add_argument("--seeds", type=int, default=5)
    p.add_argument("--seconds", type=int, default=9000)
    p.add_argument("--jobs", type=int, default=3)
    args = p.parse_args()
    jobs = [(pl, s) for pl in PLAYERS for s in range(1, args.seeds + 1)]
    with ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda j: run(args, *j), jobs))
    for player in PLAYERS:
        rows = [figures(player, r) for pl, r in results if pl == player]
        print(player)
        for key in rows[0]:
            v = [row[key] for row in rows]
            print("  %-38s %10.1f %10.1f %10.1f" % (key, min(v), statistics.median(v), max(v)))


if __name__ == "__main__":
    main()
