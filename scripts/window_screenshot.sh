#!/usr/bin/env bash
# window_screenshot.sh BUILD OUT.png: the player window playing the demo chart, on its own X
# server, a few seconds into the play.
set -euo pipefail
build=$1
out=$2
inner=$(mktemp)
cat > "$inner" <<'INNER'
set -euo pipefail
build=$1; out=$2
# A copy of its own, so that no saved settings change the picture.
copy=$(mktemp -d)
mkdir "$copy/app"
cp "$build/app/zeltra" "$copy/app/"
ln -s "$(cd "$build" && pwd)/resources" "$copy/resources"
runtime=$(mktemp -d)
XDG_RUNTIME_DIR=$runtime SDL_AUDIODRIVER=dummy ZELTRA_UI_LANGUAGE=en "$copy/app/zeltra" "$build/resources/demo/demo.bme" &
player=$!
for _ in $(seq 100); do
    window=$(xdotool search --all --onlyvisible --pid "$player" --name Zeltrix 2>/dev/null | head -1) || true
    [ -n "$window" ] && break
    sleep 0.1
done
sleep 9
dump=$(mktemp)
xwd -root -silent > "$dump"
"$build/app/xwd_to_png" "$dump" "$out" 0 0 460 256
rm -f "$dump"
kill "$player"
wait "$player" || true
rm -rf "$copy" "$runtime"
INNER
xvfb-run -a -s "-screen 0 640x480x24" bash "$inner" "$build" "$out"
rm -f "$inner"
