#!/usr/bin/env bash
# Installs what is missing, builds the viewer and starts it on this display.
source "$(dirname "$0")/common.sh"
install_packages
configure "$repo/build"
cmake --build "$repo/build" -j "$jobs"
program="$repo/build/app/quorbelix"
if [ ! -x "$program" ]; then
    echo "The viewer program is not built yet: only its data layer, platform and tests exist so far."
    exit 1
fi
exec "$program" "$@"
