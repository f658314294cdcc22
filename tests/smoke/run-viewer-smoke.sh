#!/usr/bin/env bash
# The smoke test of the viewer itself on a real display: the program on an Xvfb of
# its own with the GTK host, driven with xdotool as a user would. It opens the
# sample database through GTK's file chooser, double-clicks the big table, scrolls
# with keys and by dragging the scroll bar's thumb, sorts by a header click, opens
# About by keys and by the toolbar and closes it with Enter, and leaves by File >
# Exit with status 1. Checks the window's title and place, and pixels of the
# screenshots, which stay in the artefact folder. Exits 77 (skipped) when a tool it
# needs is not installed.
# Usage: run-viewer-smoke.sh <viewer> <sample database tool> <artefact folder>
set -euo pipefail

viewer=$1
make_sample=$2
artifacts=$3

source "$(dirname "$0")/xvfb-session.sh"
source "$(dirname "$0")/viewer-session.sh"
require_tools Xvfb xdotool xprop xwininfo import convert compare

on_failure() {
    echo "--- the viewer's standard output:"
    cat "$work/out" 2>/dev/null || true
    echo "--- its standard error:"
    tail -n 40 "$work/err" 2>/dev/null || true
    echo "--- screenshots: $artifacts/viewer-*.png"
}
# File > Exit ends it on purpose.
program_may_end() { [ "${leaving:-}" = yes ]; }

mkdir -p "$artifacts" "$work/files"
rm -f "$artifacts"/viewer-*.png
# GTK's file chooser leaks a string now and then (see run-smoke.sh, whose scale-1 run
# opens it too); its stack ends in GLib, so in this run leaks allocated inside GLib
# are not reported. The command bar's run, which opens no chooser, keeps every report.
{ cat "$(dirname "$0")/../leak-suppressions.txt"; echo "leak:libglib-2.0.so"; } >"$work/leak-suppressions.txt"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/leak-suppressions.txt"
sample="$work/files/sample.db"
"$make_sample" "$sample" >/dev/null
start_xvfb
start_viewer

# The title and the place the program gave its window.
title=$(xprop -id "$window" _NET_WM_NAME WM_NAME)
grep -qF '_NET_WM_NAME(UTF8_STRING) = "quorbelix"' <<<"$title" || fail "the window's title is not 'quorbelix': $title"
geometry=$(xwininfo -id "$window")
grep -qE 'Absolute upper-left X: +100$' <<<"$geometry" && grep -qE 'Absolute upper-left Y: +100$' <<<"$geometry" &&
    grep -qE 'Width: 600$' <<<"$geometry" && grep -qE 'Height: 400$' <<<"$geometry" ||
    fail "the window is not at (100, 100), 600 by 400: $geometry"
shoot start
# The status bar holds the idle text; the tree is still empty.
[ "$(dark_pixels "$artifacts/viewer-start.png" 400 14 104 483)" -gt 100 ] || fail "the status bar shows no text"
tree_shows_text && fail "the tree shows something before a database is open"

open_database "$sample"
shoot opened
# The tree lists the tables by name under the root (the path): "café "menu" items",
# empty, numbers, people, one row of 18 pixels each below it. A double click on
# numbers opens its page: the header, rows with every second one tinted, and the
# page's tab at the bottom.
open_numbers_page
cp "$work/page.png" "$artifacts/viewer-page.png"
[ "$(dark_pixels "$artifacts/viewer-page.png" 80 14 306 461)" -gt 20 ] || fail "the page has no tab below it"
[ "$(dark_pixels "$artifacts/viewer-page.png" "$rows_width" "$header_height" "$rows_left" "$header_top")" -gt 40 ] ||
    fail "the page shows no column names"
top=$(thumb_top "$artifacts/viewer-page.png")
[ -n "$top" ] && [ "$top" -lt $((scroll_track_top + 10)) ] || fail "the scroll bar's thumb is not at the top (${top:-none})"

# The rows shown changed since <shot>: the first row's text differs.
first_row_changed_since() {
    import -window root "$work/now.png"
    region_changed "$1" "$work/now.png" "$rows_width" $((row_height - 3)) "$rows_left" "$first_row_top"
}
# keep <name>: the last screenshot taken by a wait, kept as an artefact.
keep() { cp "$work/now.png" "$artifacts/viewer-$1.png"; }

# Keys: a click on a row gives the list the focus; the first Page Down moves to the
# page's last row, the second scrolls a page; End goes to the last row.
xdotool mousemove 400 250 click 1
sleep 0.5
shoot clicked
xdotool key Next
sleep 0.3
xdotool key Next
wait_until "Page Down to scroll the rows" first_row_changed_since "$artifacts/viewer-clicked.png"
keep page-down
xdotool key End
wait_until "End to scroll the rows" first_row_changed_since "$artifacts/viewer-page-down.png"
wait_until "the thumb at the bottom after End" thumb_at_bottom
keep end

# The thumb dragged to the middle of the track: the rows follow.
top=$(thumb_top "$artifacts/viewer-end.png")
middle=$(((scroll_track_top + scroll_track_bottom) / 2))
xdotool mousemove "$scroll_bar_x" $((top + 4)) mousedown 1
for y in $(seq $((top + 4)) -20 "$middle") "$middle"; do
    xdotool mousemove "$scroll_bar_x" "$y"
    sleep 0.05
done
xdotool mouseup 1
thumb_in_middle() {
    import -window root "$work/now.png"
    local top
    top=$(thumb_top "$work/now.png")
    [ -n "$top" ] && [ "$top" -gt $((middle - 20)) ] && [ "$top" -lt $((middle + 10)) ]
}
wait_until "the thumb in the middle after the drag" thumb_in_middle
first_row_changed_since "$artifacts/viewer-end.png" || fail "the rows did not follow the thumb"
keep thumb-dragged

# A click on the header of parity sorts by it: other rows show, and the header
# shows the direction's image; a second click sorts the other way.
parity_x=570 parity_y=170
header_changed_since() {
    import -window root "$work/now.png"
    region_changed "$1" "$work/now.png" "$rows_width" "$header_height" "$rows_left" "$header_top"
}
rows_and_header_changed_since() { first_row_changed_since "$1" && header_changed_since "$1"; }
xdotool mousemove "$parity_x" "$parity_y" click 1
wait_until "the sort by parity" rows_and_header_changed_since "$artifacts/viewer-thumb-dragged.png"
keep sorted
xdotool click 1
wait_until "the sort the other way" rows_and_header_changed_since "$artifacts/viewer-sorted.png"
keep sorted-descending

# About by the menu's keys (Alt+H, then A) and by the toolbar's last button; Enter
# closes it.
about_open() { dialog_open "About Quorbelix"; }
about_closed() { ! about_open; }
xdotool mousemove 400 300 key alt+h
sleep 0.3
xdotool key a
wait_until "About by Alt+H, A" about_open
sleep 0.3
shoot about
keys_to "About Quorbelix" Return
wait_until "About to close on Enter" about_closed
xdotool mousemove "$about_button_x" "$toolbar_y" click 1
wait_until "About by the toolbar" about_open
keys_to "About Quorbelix" Return
wait_until "About to close on Enter" about_closed

# File > Exit ends the program with 1.
shoot before-exit
leaving=yes
xdotool mousemove 400 300 key alt+f
sleep 0.3
xdotool key x
exited() { ! kill -0 "$program" 2>/dev/null; }
wait_until "the program to exit after File > Exit" exited
status=0
wait "$program" || status=$?
program=
[ "$status" -eq 1 ] || fail "the viewer exited with $status after File > Exit, not 1"
echo "passed: the viewer on a real display (screenshots in $artifacts)"
