#!/usr/bin/env bash
# Installs the Debian packages Cellblock builds and tests with. Skips what is
# already installed, so `make run` / `make test` stay fast on a set-up machine.
#   --sounds  also the tools that make the music (scripts/sound_deps.sh), for
#             `make sounds`; the game and its tests do not need them
set -euo pipefail
if [ "${1:-}" = "--sounds" ]; then bash "$(dirname "$0")/sound_deps.sh"; fi

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libglm-dev
  librecast-dev libbox2d-dev libcereal-dev nlohmann-json3-dev libcli11-dev
  libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth mesa-utils libgl1-mesa-dri xdotool sox
  clang libclang-rt-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# The browser build's tools (emscripten, chromium, the test driver), unless
# CELLBLOCK_WEB=0; its libraries are built by `make web`. The desktop game
# does not need them: where they cannot be had, it says so and goes on.
web_tools() {
  if [ "${CELLBLOCK_WEB:-1}" = "0" ]; then return 0; fi
  bash "$(dirname "$0")/web_deps.sh" --tools ||
    echo "deps: the browser build's tools could not be installed (make web needs them)" >&2
}

if [ ${#missing[@]} -eq 0 ]; then
  web_tools
  exit 0
fi

echo "deps: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
web_tools
