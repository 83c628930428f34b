#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with.
# Idempotent: checks each package with dpkg first, uses sudo only when not root. The names are
# those installed packages carry (not virtual ones), so a second run installs nothing.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang make pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev
    libsdl2-dev libsndfile1-dev
    libsqlite3-dev sqlite3
    libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
    xvfb xauth x11-apps xdotool fonts-noto-cjk
    desktop-file-utils dpkg-dev
)

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"
}

missing=()
for p in "${packages[@]}"; do
    if ! installed "$p"; then
        missing+=("$p")
    fi
done

# The sanitizer and fuzzer runtime is optional: only fuzzing needs it.
if [ "${1:-}" = "--fuzz" ] && ! installed libclang-rt-14-dev; then
    missing+=(libclang-rt-14-dev)
fi

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    run=()
elif command -v sudo >/dev/null 2>&1; then
    run=(sudo)
else
    echo "error: missing packages (${missing[*]}) and no sudo to install them" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq || true
"${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
