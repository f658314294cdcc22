#!/usr/bin/env bash
# The viewer's command bar on a real display (the program on an Xvfb of its own with
# the GTK host): Alt alone enters the bar and Down opens File's popup; Alt+F drops
# File's popup below its button, Right moves to Edit's,
# Esc closes the popup; then the close box ends the program with status 1. Each step
# is checked by the popup windows on screen (their place and size) and by pixels of
# the screenshots, which stay in the artefact folder. Exits 77 (skipped) when a tool
# it needs is not installed.
# Usage: run-command-bar-smoke.sh <viewer> <window-manager request helper> <artefact folder>
set -euo pipefail

viewer=$1
wm_request=$2
artifacts=$3

source "$(dirname "$0")/xvfb-session.sh"
source "$(dirname "$0")/viewer-session.sh"
require_tools Xvfb xdotool xwininfo import convert compare

on_failure() {
    echo "--- popups on screen:"
    popups || true
    echo "--- the viewer's standard error:"
    tail -n 40 "$work/err" 2>/dev/null || true
    echo "--- screenshots: $artifacts/viewer-bar-*.png"
}
program_may_end() { [ "${leaving:-}" = yes ]; }

mkdir -p "$artifacts"
rm -f "$artifacts"/viewer-bar-*.png
start_xvfb
start_viewer
# The pointer rests over the empty tab window, clear of the popups: keys go to the
# program, whose tree has the focus, and no item is highlighted under the pointer.
xdotool mousemove 500 400
sleep 0.5
shoot bar-start

# one_popup_at <x>: exactly one popup is on screen, its left edge within 4 pixels of
# x and its top just below the command bar.
one_popup_at() {
    local shown
    shown=$(popups)
    [ "$(wc -l <<<"$shown")" -eq 1 ] || return 1
    awk -F '[x+]' -v x="$1" '{ exit !($3 >= x - 4 && $3 <= x + 4 && $4 >= 118 && $4 <= 130) }' <<<"$shown"
}
no_popup() { [ -z "$(popups)" ]; }
# The menu's rows: File has ten (with its separators), Edit four.
popup_height() { popups | awk -F '[x+]' '{ print $2 }'; }

# Alt pressed and released alone enters the bar with File hot: Down opens its popup.
xdotool key Alt_L
sleep 0.3
xdotool key Down
wait_until "File's popup below File after Alt alone, then Down" one_popup_at $((file_menu_x - 15))
xdotool key Escape
sleep 0.2
xdotool key Escape
wait_until "no popup after Esc" no_popup
sleep 0.3

xdotool key alt+f
wait_until "File's popup below File after Alt+F" one_popup_at $((file_menu_x - 15))
file_height=$(popup_height)
sleep 0.3
shoot bar-file
region_changed "$artifacts/viewer-bar-start.png" "$artifacts/viewer-bar-file.png" 200 180 112 126 ||
    fail "the screen below File did not change with its popup"

xdotool key Right
wait_until "Edit's popup below Edit after Right" one_popup_at $((edit_menu_x - 17))
[ "$(popup_height)" -lt "$file_height" ] || fail "the popup after Right is not Edit's (as tall as File's)"
sleep 0.3
shoot bar-edit

xdotool key Escape
wait_until "no popup after Esc" no_popup
sleep 0.3
shoot bar-closed
region_changed "$artifacts/viewer-bar-start.png" "$artifacts/viewer-bar-closed.png" 200 180 112 126 &&
    fail "the popup's place did not return to what it showed before"

# The close box (the window manager's close request) ends the program with 1.
leaving=yes
"$wm_request" "$window" close
exited() { ! kill -0 "$program" 2>/dev/null; }
wait_until "the program to exit after the close box" exited
status=0
wait "$program" || status=$?
program=
[ "$status" -eq 1 ] || fail "the viewer exited with $status after the close box, not 1"
echo "passed: the command bar on a real display (screenshots in $artifacts)"
