#!/usr/bin/env bash
# Prints what the accessibility bridge costs at start with no accessibility client:
# the time from exec to the first frame and the resident memory then (the first-frame
# probe), for one viewer or two side by side (A B A B ...), each both with GTK's bridge
# off (NO_AT_BRIDGE=1) and on (a private session bus and the accessibility bus it
# starts, nobody asking). Min/median/max over the runs; asserts nothing. Exits 77
# (skipped) when a tool it needs is not installed.
# Usage: measure-accessibility.sh <first-frame probe> <runs> <viewer A> [viewer B]
set -euo pipefail

probe=$1
runs=$2
viewers=("${@:3}")

source "$(dirname "$0")/private-bus.sh" "$0" "$@"

source "$(dirname "$0")/xvfb-session.sh"
source "$(dirname "$0")/figures.sh"
source "$(dirname "$0")/viewer-session.sh"
require_tools Xvfb xprop
start_xvfb

# one_start <label> <viewer> <bridge: on|off>: appends a line of figures under the label.
one_start() {
    local figures
    xprop -root -remove GDK_VISUALS 2>/dev/null || true
    if [ "$3" = on ]; then
        figures=$(env -u NO_AT_BRIDGE "$probe" "$about_button_x" "$toolbar_y" FFFF00 "$2") || fail "$1 showed no first frame"
    else
        figures=$(NO_AT_BRIDGE=1 "$probe" "$about_button_x" "$toolbar_y" FFFF00 "$2") || fail "$1 showed no first frame"
    fi
    echo "$1 $figures" >>"$work/all"
}

: >"$work/all"
# A first start of each, not counted: the accessibility bus starts on the first ask.
for viewer in "${viewers[@]}"; do
    one_start warmup "$viewer" on
done
for run in $(seq "$runs"); do
    for index in "${!viewers[@]}"; do
        for bridge in off on; do
            one_start "viewer$index-$bridge" "${viewers[$index]}" "$bridge"
        done
    done
done
for index in "${!viewers[@]}"; do
    for bridge in off on; do
        grep "^viewer$index-$bridge " "$work/all" >"$work/figures"
        echo "${viewers[$index]}, bridge $bridge, $runs runs:"
        summary first_frame_ms "  start (exec to first frame)" 1 ms
        summary rss_kib "  resident memory at the first frame" 1024 MiB
    done
done
