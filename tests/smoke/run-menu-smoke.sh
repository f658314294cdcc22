#!/usr/bin/env bash
# The popup menu under Xvfb with the GTK host: a right click opens the menu at the
# pointer (its light ground shows there on the screen), the frame stays the active
# window and keeps the X input focus while the popup is open, a click outside closes
# it without reaching the frame; opened again, a key moves the highlight and a
# mnemonic chooses an item, whose command reaches the frame.
# The screenshot stays in the artefact folder. Exits 77 (skipped) when a tool is missing.
# Usage: run-menu-smoke.sh <menu smoke program> <artefact folder>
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
window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Quorbelix menu smoke$' | head -n 1) || true
[ -n "$window" ] || fail "no window titled 'Quorbelix menu smoke' appeared"

# The frame's client area starts at (40, 40); right-click inside it.
click_x=200 click_y=150
xdotool mousemove "$click_x" "$click_y"
# Wait for the frame to take the keyboard focus from the pointer.
wait_until "the frame to have the focus" sh -c "[ \"\$(xdotool getwindowfocus)\" = $window ]"
xdotool click 3
expect_printed "menu at $click_x $click_y"
expect_printed "init popup"
# The popup's light ground (COLOR_MENU) over the frame's white, just inside its corner.
wait_until "the popup on the screen" shot_matches "$artifacts/menu-open.png" $((click_x + 20)) $((click_y + 6)) F0F0F0
focus=$(xdotool getwindowfocus)
[ "$focus" = "$window" ] || fail "the popup took the X input focus ($focus, not the frame $window)"

# A click outside the popup closes it and does not reach the frame.
xdotool mousemove 60 60 click 1
expect_printed "menu closed, active frame"
sleep 0.3
if printed "frame click"; then
    fail "the click that closed the menu reached the frame"
fi
wait_until "the popup to leave the screen" shot_matches "$artifacts/menu-closed.png" $((click_x + 20)) $((click_y + 6)) FFFFFF
xdotool mousemove "$click_x" "$click_y" click 3
wait_until "the menu to open again" sh -c "[ \"\$(grep -c '^init popup\$' '$work/out')\" -ge 2 ]"

xdotool key Down
expect_printed "select 1 active frame"
xdotool key o
expect_printed "command 2"
expect_printed "menu closed, active frame"
# Closing the frame at the end deactivates it; nothing before that may.
if sed '/^command/q' "$work/out" | grep -qxF deactivated; then
    fail "the frame lost activation while the menu was open"
fi
expect_printed "exit 0"
wait "$program"
program=
echo "menu smoke passed"
