#!/usr/bin/env bash
# Installs into a temporary prefix, then starts the installed program from an unrelated folder
# with no --assets and checks that the stage scene reaches play; validates the desktop entry and
# the metainfo; checks the message and exit code when no asset folder can be found.
set -euo pipefail
build="$1" cmake="$2" desktop_validate="$3" appstreamcli="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$work/prefix" > "$work/install.log" || fail "install failed: $(cat "$work/install.log")"
prefix="$work/prefix"
for f in bin/vorro share/vorro/scenes/VorroStage.scene.json share/vorro/ProjectSettings.json \
         share/vorro/solutions/Stage1.input.json \
         share/applications/com.vorro.game.desktop share/metainfo/com.vorro.game.metainfo.xml \
         share/icons/hicolor/48x48/apps/com.vorro.game.png share/icons/hicolor/256x256/apps/com.vorro.game.png; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done

"$desktop_validate" "$prefix/share/applications/com.vorro.game.desktop" || fail "desktop entry does not validate"
"$appstreamcli" validate --no-net "$prefix/share/metainfo/com.vorro.game.metainfo.xml" > "$work/as.log" 2>&1 ||
  fail "metainfo does not validate: $(cat "$work/as.log")"

mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
XDG_DATA_DIRS="$work/none" "$prefix/bin/vorro" --headless --renderer null --scene VorroStage --frames 90 \
  --trace "$work/trace.jsonl" --data-dir "$work/data" > "$work/run.log" 2>&1 || fail "installed program failed: $(cat "$work/run.log")"
grep -q '"event":"status".*"value":"Playing"' "$work/trace.jsonl" || fail "the stage never reached play: $(cat "$work/run.log")"

"$prefix/bin/vorro" --version | grep -Eq '^vorro [0-9]+\.[0-9]+\.[0-9]+$' || fail "--version"

# The program alone, with no asset folder anywhere it looks: one clear line and exit code 2.
mkdir -p "$work/lonely/bin"
cp "$prefix/bin/vorro" "$work/lonely/bin/vorro"
set +e
XDG_DATA_DIRS="$work/none" "$work/lonely/bin/vorro" --headless --frames 1 --data-dir "$work/data" > "$work/lonely.log" 2>&1
code=$?
set -e
if [ -d /usr/local/share/vorro/scenes ]; then
  echo "install_test: /usr/local/share/vorro is installed on this machine; the missing-assets case is not checked"
else
  [ "$code" -eq 2 ] || fail "missing assets: exit code $code, expected 2"
  grep -q "looked in .*$work/lonely/share/vorro" "$work/lonely.log" || fail "missing assets: message: $(cat "$work/lonely.log")"
fi
echo "install_test: passed"
