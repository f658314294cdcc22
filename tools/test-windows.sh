#!/usr/bin/env bash
# Runs the Windows build (tools/build-windows.sh first) under Wine: the data tests, then
# the program itself on an Xvfb of its own with a fresh Wine prefix
# (tests/smoke/run-wine-smoke.sh; screenshots in build-windows/artifacts).
source "$(dirname "$0")/common.sh"
folder="$repo/build-windows"
[ -x "$folder/quorbelix.exe" ] || { echo "no $folder/quorbelix.exe: run tools/build-windows.sh first"; exit 1; }
export WINEPREFIX=$folder/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
ctest --test-dir "$folder/target" --output-on-failure -j "$jobs" --timeout 300
bash "$repo/tests/smoke/run-wine-smoke.sh" "$folder/quorbelix.exe" "$folder/native/tools/make_sample_database" \
    "$folder/artifacts"
