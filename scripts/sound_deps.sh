#!/usr/bin/env bash
# The tools that make the game's music (content/tools/make_music.py): a
# General MIDI synthesiser with its free sound font, and the Ogg Vorbis
# encoder. Only for building content: the game plays the encoded file and
# never needs them. scripts/deps.sh calls this with --sounds.
set -euo pipefail
packages=(fluidsynth fluid-soundfont-gm vorbis-tools sox)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
echo "sound deps: installing ${missing[*]}" >&2
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
