#!/usr/bin/env bash
# Runs each libFuzzer target for SECONDS on its committed seeds plus what
# earlier runs found, JOBS targets at a time (each fuzzer uses one core).
# A crash fails the run and leaves the input in BUILD_DIR.
#   bash scripts/fuzz.sh BUILD_DIR SECONDS JOBS TARGET...
set -euo pipefail
build=$1 seconds=$2 jobs=$3
shift 3
run_one() {
  local build=$1 seconds=$2 t=$3
  mkdir -p "$build/corpus/$t"
  # Inputs up to 64 KiB: the default prison's main scene and its
  # configuration are seeds of their own.
  if "$build/$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/$t-" "$build/corpus/$t" "tests/fuzz/corpus/$t" 2>"$build/$t.log"; then
    echo "fuzz: $t for $seconds s: $(grep -E 'stat::number_of_executed_units' "$build/$t.log" | tail -n 1)," \
      "$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$build/$t.log" | tail -n 1)"
  else
    echo "fuzz: $t FAILED; the end of $build/$t.log:"
    tail -n 60 "$build/$t.log"
    return 1
  fi
}
export -f run_one
printf '%s\n' "$@" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ "$build" "$seconds" {}
