#!/usr/bin/env bash
# The toolbar, its tooltip and the rebar under Xvfb with the GTK host: the pointer resting
# on the Open button asks the frame for the tooltip's text and shows the tip below the
# pointer on the screen (its white ground and grey border there), without taking the
# frame's activation or the X input focus; a click on the button pops the tip and its
# command reaches the frame; the About button ends the program. The screenshot stays in
# the artefact folder. Exits 77 (skipped) when a tool is missing.
# Usage: run-bars-smoke.sh <bars smoke program> <artefact folder>
set -euo pipefail

smoke=$1
artifacts=$2

source "$(dirname "$0")/xvfb-session.sh"
require_tools Xvfb xdotool import convert

mkdir -p "$artifacts"
start_xvfb

"$smoke" >"$work/out" 2>"$work/err" &
program=$!
expect_printed "ready"
window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Quorbelix bars smoke$' | head -n 1) || true
[ -n "$window" ] || fail "no window titled 'Quorbelix bars smoke' appeared"
read -r open_x open_y < <(sed -n 's/^open at \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$work/out")
read -r about_x about_y < <(sed -n 's/^about at \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$work/out")
[ -n "$open_x" ] && [ -n "$about_x" ] || fail "the program did not say where its buttons are"

# Rest on Open: after the initial delay the tip shows 20 pixels below the pointer.
xdotool mousemove "$open_x" "$open_y"
wait_until "the frame to have the focus" sh -c "[ \"\$(xdotool getwindowfocus)\" = $window ]"
expect_printed "tooltip text 57601"
expect_printed "tooltip shown 57601 active frame"
tip_top=$((open_y + 20))
wait_until "the tip's border below the pointer" shot_matches "$artifacts/bars-tooltip.png" "$((open_x + 4))" "$tip_top" 767676
[ "$(pixel "$artifacts/bars-tooltip.png" "$((open_x + 2))" "$((tip_top + 3))")" = FFFFFF ] ||
    fail "the tip's ground is not white"
focus=$(xdotool getwindowfocus)
[ "$focus" = "$window" ] || fail "the tooltip took the X input focus ($focus, not the frame $window)"

# A click: the tip goes, the command reaches the frame.
xdotool click 1
expect_printed "command 57601 from toolbar"
expect_printed "tooltip popped 57601"
wait_until "the tip gone from the screen" sh -c \
    "import -window root '$work/after.png' && [ \"\$(convert '$work/after.png' -format '%[hex:u.p{$((open_x + 2)),$((tip_top + 3))}]' info:)\" != FFFFFF ]"

xdotool mousemove "$about_x" "$about_y" click 1
expect_printed "command 57664 from toolbar"
if sed '/^command 57601/q' "$work/out" | grep -qxF deactivated; then
    fail "the frame lost activation while the tooltip showed"
fi
expect_printed "exit 0"
wait "$program"
program=
echo "bars smoke passed"
