#!/usr/bin/env python3
"""The balance figures of the README: both autoplay players (and the expert
with security neglected) on a scene, over several seeds, min / median / max.

    python3 scripts/balance_seeds.py [--build build/release] [--scene PATH]
                                     [--seeds 5] [--first-seed 1] [--seconds 9000] [--jobs 3]
                                     [--out build/balance-seeds]

Runs go into --out (one data directory and report each)."""
import argparse
import json
import os
import shutil
import statistics
import subprocess
from concurrent.futures import ThreadPoolExecutor

PLAYERS = {"expert": [], "casual": ["--casual"], "neglect": ["--no-security"]}
WORTH_AT = 6000.0


def run(args, player, seed):
    out = os.path.join(args.out, "%s-%d" % (player, seed))
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    cmd = [os.path.join(args.build, "cellblock-sim"), "--data-dir", os.path.join(out, "data"), "--seed", str(seed),
           "--autoplay", "--seconds", str(args.seconds), "--fps", "30", "--report", os.path.join(out, "report.json")]
    cmd += PLAYERS[player] + (["--scene", args.scene] if args.scene else [])
    subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
    with open(os.path.join(out, "report.json")) as f:
        return player, json.load(f)


def figures(player, r):
    """The first prison's figures. A player who completes it moves on to the
    second (the report's `moves`); what follows there is left out."""
    moved = r.get("moves") and r["moves"][0]["time"] or None
    first = lambda items, key="time": [i for i in items if i.get("prison", 0) == 0 and (not moved or i[key] <= moved)]
    left = [] if moved else [z for z in r["stillOnOffer"] if not (player == "neglect" and z == "SecurityUpgradeZone")]
    bought = [p for p in first(r["purchases"]) if p["kind"] != "transfer" and (player != "neglect" or p["kind"] != "security")]
    minutes = first(r["minutes"])
    police = [x for x in r["raids"] if x["outcome"] == "stopped by the police" and (not moved or x["start"] <= moved)]
    offers = [o["minutesOfIncome"] for o in first(r.get("offers", [])) if "minutesOfIncome" in o]
    # What the player has to show at 100 minutes (before anyone moves on):
    # money and stock then plus all it bought; police fees are what it lacks.
    at = [m for m in minutes if m["time"] <= WORTH_AT]
    worth = (at[-1]["balance"] + at[-1]["stock"] + sum(p["price"] for p in bought if p["time"] <= WORTH_AT)
             if at and (not moved or moved > WORTH_AT) else float("nan"))
    return {"tutorial ends (min)": (r["tutorialEnd"] or float("nan")) / 60,
            "everything bought (min)": bought[-1]["time"] / 60 if bought and not left else float("nan"),
            "longest idle in the first hour (s)": r["longestIdleFirstHour"]["seconds"],
            "money at the end": minutes[-1]["balance"] + minutes[-1]["stock"] if minutes else float("nan"),
            "money and purchases at 100 min": worth,
            "police calls": len(police) if moved else r["end"]["stopRaidCount"],
            "dearest offer (min of income)": max(offers) if offers else 0.0}


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", default="build/release")
    p.add_argument("--scene", default="")
    p.add_argument("--seeds", type=int, default=5)
    p.add_argument("--seconds", type=int, default=9000)
    p.add_argument("--jobs", type=int, default=3)
    p.add_argument("--first-seed", type=int, default=1)
    p.add_argument("--out", default=os.path.join("build", "balance-seeds"))
    args = p.parse_args()
    jobs = [(pl, s) for pl in PLAYERS for s in range(args.first_seed, args.first_seed + args.seeds)]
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
