#!/usr/bin/env bash
# Renders the game's own number ball into the desktop icons, dist/icons/hicolor/<N>x<N>/apps/,
# by playing a one-ball scene headless at each size. Run it again after the ball art changes.
# Usage: tools/icon/make_icons.sh [path/to/vorro]   (default: build/release/app/vorro)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
vorro="${1:-$root/build/release/app/vorro}"
[ -x "$vorro" ] || { echo "make_icons: build the program first (make run builds $vorro)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# An asset folder of the game's resources plus the icon scene.
mkdir -p "$work/assets/scenes"
ln -s "$root/assets/resources" "$work/assets/resources"
ln -s "$root/assets/ProjectSettings.json" "$work/assets/ProjectSettings.json"
cp "$root/tools/icon/Icon.scene.json" "$work/assets/scenes/Icon.scene.json"

for n in 16 24 32 48 64 128 256 512; do
  out="$root/dist/icons/hicolor/${n}x${n}/apps"
  mkdir -p "$out"
  # A few frames so the ball has opened its eyes; the fixed seed keeps the picture the same.
  "$vorro" --headless --assets "$work/assets" --scene Icon --size "${n}x${n}" --frames 3 \
           --screenshot-every 3 --screenshot-dir "$work/shots$n" --data-dir "$work/data" --seed 1 >/dev/null
  cp "$work/shots$n/frame_000003.png" "$out/com.vorro.game.png"
  echo "make_icons: $out/com.vorro.game.png"
done
