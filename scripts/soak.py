#!/usr/bin/env python3
"""The soak: hours of autoplay under the address and undefined-behaviour
sanitizers. Fails on any sanitizer report or error line (anything on
standard error), a non-zero exit, or object counts or the process's
resident memory that keep growing once the prison has stopped growing.

    python3 scripts/soak.py BUILD_DIR SECONDS [SEED]
"""
import json
import os
import subprocess
import sys
import tempfile

COUNTS = ("objects", "prisoners", "items", "effects", "connections")
# Signal listeners belong to the game systems, not to what the player buys:
# their count may not climb even while the prison grows, so a short soak
# (the hour CI plays) judges it too.
FIXED = ("connections",)


def growing(samples, slack=0):
    """True when the floor of the last third lies above the ceiling of the
    first third by more than `slack`: a count that only climbs (a leak), not
    one that swings."""
    third = len(samples) // 3
    if third < 3:
        return False
    first, last = samples[:third], samples[-third:]
    return min(last) > max(first) + slack


def resident_kb(pid):
    """The process's resident set in kilobytes, or 0 when it has gone."""
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build, seconds = sys.argv[1], sys.argv[2]
    seed = sys.argv[3] if len(sys.argv) == 4 else "1"
    sim = os.path.join(build, "cellblock-sim")
    with tempfile.TemporaryDirectory(prefix="cellblock-soak-") as data:
        env = dict(os.environ)
        # A smaller quarantine of freed blocks than the default 256 MB: it
        # fills within the first simulated hours instead of reading as a
        # climb of the resident memory for most of the run.
        env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1:quarantine_size_mb=32")
        env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
        report = os.path.join(data, "report.json")
        err_path = os.path.join(data, "stderr.txt")
        with open(err_path, "w") as err:
            proc = subprocess.Popen([sim, "--data-dir", os.path.join(data, "game"), "--autoplay", "--seconds", seconds,
                                     "--seed", seed, "--fps", "30", "--state-every", "60", "--report", report],
                                    stdout=subprocess.PIPE, stderr=err, text=True, env=env)
            # The resident memory as each state line comes out, in kilobytes.
            states, memory = [], []
            for line in proc.stdout:
                if not line.strip():
                    continue
                states.append(json.loads(line))
                memory.append(resident_kb(proc.pid))
            proc.wait()
        with open(err_path) as err:
            stderr = err.read()
        failures = []
        if proc.returncode != 0:
            failures.append("exit status %d" % proc.returncode)
        if stderr.strip():
            failures.append("standard error:\n" + stderr.strip()[-4000:])
        last_purchase = 0.0
        if os.path.exists(report):
            with open(report, encoding="utf-8") as f:
                last_purchase = json.load(f).get("lastPurchase") or 0.0
        # While the player still buys, the prison grows; judge only the time after.
        settled = [s for s in states[:-1] if s["time"] > last_purchase + 120]
        for name in COUNTS:
            samples = [s["world"]["counts"][name] for s in settled]
            if growing(samples):
                failures.append("%s keep growing after the last purchase: %s" % (name, samples[::max(1, len(samples) // 12)]))
        settled_memory = [m for s, m in zip(states[:-1], memory) if s["time"] > last_purchase + 120 and m]
        # Memory comes in pages and the autoplay's own report grows by a line a
        # minute: 1 % and a megabyte of slack before a climb counts.
        if settled_memory and growing(settled_memory, max(settled_memory) // 100 + 1024):
            failures.append("resident memory keeps growing after the last purchase (kB): %s"
                            % settled_memory[::max(1, len(settled_memory) // 12)])
        for name in FIXED:
            samples = [s["world"]["counts"][name] for s in states[:-1]]
            if growing(samples):
                failures.append("%s keep growing: %s" % (name, samples[::max(1, len(samples) // 12)]))
        print("soak: %s simulated seconds (seed %s), %d state lines, %d after the last purchase (%.0f s)"
              % (seconds, seed, len(states), len(settled), last_purchase))
        if states:
            print("soak: last counts", json.dumps(states[-1]["world"]["counts"]))
        if settled_memory:
            print("soak: resident memory after the last purchase: first %d kB, min %d, max %d, last %d"
                  % (settled_memory[0], min(settled_memory), max(settled_memory), settled_memory[-1]))
        if failures:
            for f in failures:
                print("soak: FAILED: " + f, file=sys.stderr)
            return 1
        print("soak: passed")
        return 0


if __name__ == "__main__":
    sys.exit(main())
