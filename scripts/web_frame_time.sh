#!/usr/bin/env bash
# The browser build's figures, measured in chromium on SwiftShader pinned to
# two cores:
#
#   scripts/web_frame_time.sh [RUNS]      (CORES=5,6 by default; make web first)
#
# the download (gzip -9 of each file of build/web), the time from navigation
# to the first frame on a fresh profile, and frame times of a new game and of
# the full prison (built once by the simulator, as scripts/frame_time.sh does,
# and put into the page's storage), RUNS runs each (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-3}
CORES=${CORES:-5,6}
BUILD=build/release
OUT=build/web_frame_time
source scripts/shots/common.sh
mkdir -p "$OUT"
if [[ ! -f "$OUT/full/prefs.json" ]]; then
  make_full_prison "$OUT/full" >"$OUT/full.closed"
fi
total=0
for f in build/web/index.html build/web/cellblock.js build/web/cellblock.wasm build/web/cellblock.data \
  build/web/sw.js build/web/manifest.webmanifest build/web/icon.svg; do
  size=$(gzip -9c "$f" | wc -c)
  total=$((total + size))
  printf '%9d  %s\n' "$size" "$f"
done
printf '%9d  in all (gzip -9)\n' "$total"
taskset -c "$CORES" node tests/web/measure.js build/web "$OUT/full/prefs.json" "$RUNS" scripts/shots/full_prison.txt
