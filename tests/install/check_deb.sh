#!/usr/bin/env bash
# The .deb on this machine: installs, runs from /usr/bin (the player as an ordinary user, under
# its own X server), and is removed again without leaving a file behind. Needs root.
set -euo pipefail
packages="$1"
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: installing a package needs root"
    exit 0
fi
deb="$(ls "$packages"/zeltrix_*.deb | tail -n 1)"
echo "== $deb"
dpkg-deb --field "$deb" Package Version Depends
if command -v lintian >/dev/null 2>&1; then
    echo "== lintian"
    lintian "$deb" || true
fi

work="$(mktemp -d)"
trap 'dpkg -r zeltrix >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
chmod 755 "$work"
dpkg -i "$deb"
dpkg -L zeltrix > "$work/files"

cd "$work"
env -u DISPLAY -u WAYLAND_DISPLAY zeltra --help | head -n 1
zeltra --version
zeltra-cli --version
zeltra-link --version
zeltra-cli info /usr/share/zeltrix/demo/demo.bme | grep -q "Title:   Zeltrix Demo"
QT_QPA_PLATFORM=offscreen zeltra-cli frame /usr/share/zeltrix/demo/demo.bme --at 2100 --demo "$work/frame.png"
test -s "$work/frame.png"
echo "the chart tool reads and draws the demo"

# /usr/bin is not a user's to write: the player keeps its files in the user's own folder.
install -d -o nobody -m 700 "$work/run" "$work/config"
runuser -u nobody -- env XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" \
    SDL_AUDIODRIVER=dummy xvfb-run -a sh -c '
        zeltra /usr/share/zeltrix/demo/demo.bme & player=$!
        found=1
        for _ in $(seq 300); do
            if xdotool search --name "Zeltrix Demo" >/dev/null 2>&1; then found=0; break; fi
            sleep 0.1
        done
        kill $player; wait $player || true
        exit $found'
test -e "$work/config/zeltrix/zeltrix.ini"
echo "the player played the demo and kept its settings in the user's folder"

dpkg -r zeltrix
left=0
while read -r file; do
    if [ -e "$file" ] && [ ! -d "$file" ]; then
        echo "left behind: $file" >&2
        left=1
    fi
done < "$work/files"
for folder in /usr/share/zeltrix /usr/libexec/zeltrix; do
    if [ -e "$folder" ]; then
        echo "left behind: $folder" >&2
        left=1
    fi
done
[ "$left" -eq 0 ]
echo "removed without a file left behind"
