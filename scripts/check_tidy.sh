#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy at the root) on the C++ sources changed since
# BASE (default: main), using the compile commands of build/release. Skipped
# when clang-tidy is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-main}
if ! command -v clang-tidy >/dev/null; then
  echo "check_tidy: clang-tidy is not installed; skipped"
  exit 0
fi
if [ ! -f build/release/compile_commands.json ]; then
  echo "check_tidy: build/release/compile_commands.json is missing; run make build first" >&2
  exit 2
fi
if ! git rev-parse --verify -q "$base^{commit}" >/dev/null; then
  echo "check_tidy: no revision $base to compare with; skipped"
  exit 0
fi
# app/web builds with emscripten only (build/web) and tests/fuzz with the fuzz preset only (build/fuzz),
# so build/release cannot check them.
mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$base" -- 'app/*.cpp' 'src/*.cpp' 'tests/*.cpp' 'bench/*.cpp' \
  ':!app/web/*' ':!tests/fuzz/*')
if [ ${#files[@]} -eq 0 ]; then
  echo "check_tidy: no changed sources"
  exit 0
fi
clang-tidy -p build/release --quiet "${files[@]}"
echo "check_tidy: ${#files[@]} changed files clean"
