#!/usr/bin/env bash
# Once the packages are installed, the installer must not call a package tool again.
set -euo pipefail
root="$1"
fake="$(mktemp -d)"
trap 'rm -rf "$fake"' EXIT
for tool in apt-get apt sudo; do
    printf '#!/bin/sh\necho "%s $*" >> "%s/called"\nexit 1\n' "$tool" "$fake" > "$fake/$tool"
    chmod +x "$fake/$tool"
done
PATH="$fake:$PATH" "$root/scripts/install-deps.sh" || true
if [ -e "$fake/called" ]; then
    echo "the installer called a package tool on a second run:" >&2
    cat "$fake/called" >&2
    exit 1
fi
echo "second run installed nothing"
