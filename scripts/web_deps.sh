#!/usr/bin/env bash
# The browser build's tools and libraries. Installs emscripten, chromium and
# the browser test's driver (npm, tests/web), then builds SDL2, SDL2_mixer,
# Box2D and Recast/Detour for WebAssembly from Debian's own source packages,
# the versions the desktop build links, once: they are kept in
# $CELLBLOCK_WEB_DEPS (default ~/.cache/cellblock/web-deps/<versions>), so
# later builds and CI runs reuse them. Prints nothing when all is in place.
#   --tools   only the tools (scripts/deps.sh calls it so)
#   --prefix  prints the library directory
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

tools=(emscripten chromium dpkg-dev libsdl2-dev libsdl2-mixer-dev libbox2d-dev librecast-dev nodejs)
missing=()
for p in "${tools[@]}"; do installed "$p" || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web deps: installing ${missing[*]}" >&2
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

# The test driver: puppeteer-core drives the system's chromium (it downloads
# no browser of its own).
if [ ! -d "$root/tests/web/node_modules/puppeteer-core" ]; then
  echo "web deps: npm install (tests/web)" >&2
  (cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error >&2)
fi

if [ "${1:-}" = "--tools" ]; then exit 0; fi

# The source versions are those of the installed -dev packages.
source_version() { dpkg-query -W -f='${source:Version}' "$1"; }
sdl_v=$(source_version libsdl2-dev)
mixer_v=$(source_version libsdl2-mixer-dev)
box2d_v=$(source_version libbox2d-dev)
recast_v=$(source_version librecast-dev)
emcc_v=$(dpkg-query -W -f='${Version}' emscripten)
# The recipe's hash too (from the line below the marker on): a change in how
# the libraries are built builds them anew.
recipe=$(sed -n '/^# --- recipe ---$/,$p' "$0" | sha1sum | cut -c1-8)
key="emcc${emcc_v}-sdl${sdl_v}-mixer${mixer_v}-box2d${box2d_v}-recast${recast_v}-${recipe}"
key=${key//[^A-Za-z0-9.+-]/_}
prefix=${CELLBLOCK_WEB_DEPS:-$HOME/.cache/cellblock/web-deps}/$key

if [ "${1:-}" = "--prefix" ]; then
  echo "$prefix"
  exit 0
fi
if [ -f "$prefix/.complete" ]; then exit 0; fi

echo "web deps: building the web libraries into $prefix" >&2
work=$(mktemp -d)
chmod 755 "$work"  # apt fetches as its own user
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix"

# A private apt directory with deb-src entries for the archives the system
# already uses: the system's own lists are not touched.
apt_dir="$work/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  # Debian's archives only: other vendors' repositories carry no sources.
  awk 'BEGIN { RS = ""; ORS = "\n\n" } /URIs:[^\n]*debian\.org/ { sub(/Types: deb/, "Types: deb-src"); print }' \
    "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
  grep -E '^deb [^#]*debian\.org' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
    >"$apt_dir/sources.list.d/list.list" || true
fi
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=")
apt-get "${apt_opts[@]}" update -qq >&2
(cd "$work" && apt-get "${apt_opts[@]}" source -qq \
  "libsdl2=$sdl_v" "libsdl2-mixer=$mixer_v" "box2d=$box2d_v" "recastnavigation=$recast_v" >&2)

src_dir() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1" | head -1; }

configure() {  # configure <source dir> <build dir> [cmake options...]
  local src=$1 bld=$2
  shift 2
  emcmake cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >&2
}
build_install() {  # build_install <build dir>
  cmake --build "$1" -j "$jobs" >&2
  cmake --install "$1" >&2
}

# --- recipe ---
# SDL2: the video (canvas), events, audio (Web Audio), game controllers
# (the Gamepad API) and timers the game uses; nothing else.
configure "$(src_dir 'libsdl2-[0-9]*')" "$work/sdl2-build" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_RENDER=OFF \
  -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_FILESYSTEM=OFF \
  -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_LOADSO=OFF -DSDL_CPUINFO=OFF \
  -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DISKAUDIO=OFF
build_install "$work/sdl2-build"

# SDL2_mixer: the game's sounds are WAV, which the mixer reads itself.
configure "$(src_dir 'libsdl2-mixer-[0-9]*')" "$work/mixer-build" \
  -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_GME=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VENDORED=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
build_install "$work/mixer-build"

configure "$(src_dir 'box2d-[0-9]*')" "$work/box2d-build" \
  -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF -DBUILD_SHARED_LIBS=OFF
build_install "$work/box2d-build"

# Recast, Detour and DetourCrowd only, laid out as Debian installs them.
recast_src=$(src_dir 'recastnavigation-[0-9]*')
configure "$recast_src" "$work/recast-build" \
  -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF -DBUILD_SHARED_LIBS=OFF
cmake --build "$work/recast-build" -j "$jobs" --target Recast Detour DetourCrowd >&2
mkdir -p "$prefix/include/recastnavigation" "$prefix/lib"
for lib in Recast Detour DetourCrowd; do
  cp "$recast_src/$lib/Include/"*.h "$prefix/include/recastnavigation/"
  find "$work/recast-build" -name "lib$lib.a" -exec cp {} "$prefix/lib/" \;
done

touch "$prefix/.complete"
