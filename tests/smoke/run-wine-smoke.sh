#!/usr/bin/env bash
# The Windows build under Wine, as a user meets it, on an Xvfb of its own with a fresh
# Wine prefix: the window titled quorbelix at (100, 100), 600 by 400; File > Open
# through Wine's Open dialog answered by typing the database's path; the tree's tables;
# a double click showing rows; header clicks sorting; About by Alt+H A, closed by Esc;
# File > Exit by Alt+F X ending the program with status 1; and the database's bytes,
# its time of change and its folder as they were. Screenshots go to the artefact folder.
# Usage: run-wine-smoke.sh <quorbelix.exe> <sample database tool> <artefact folder>
set -uo pipefail
exe=$(realpath "$1") sample_tool=$(realpath "$2") artifacts=$3
source "$(dirname "$0")/xvfb-session.sh"
require_tools wine wineboot wineserver Xvfb xdotool import convert compare
mkdir -p "$artifacts"
start_xvfb
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# wineboot's status is no verdict: a 64-bit-only Wine reports the 32-bit helpers it cannot
# start, and under load a step of the set-up may time out; the prefix's registry tells.
wineboot -i >"$work/wineboot.log" 2>&1
wineserver -w
[ -s "$WINEPREFIX/system.reg" ] || fail "wineboot made no prefix: $(tail -n 5 "$work/wineboot.log")"

mkdir -p "$work/data"
database=$work/data/sample.db
"$sample_tool" --rows 500 "$database" >/dev/null || fail "the sample database could not be made"
state() { stat -c '%s %Y' "$database"; md5sum <"$database"; ls -A "$work/data"; }
before=$(state)

shot() { import -window root "$artifacts/wine-$1.png" 2>/dev/null; }
crop() { convert "$artifacts/wine-$1.png" -crop "$2" +repage "$work/$1-crop.png"; }
on_failure() { shot failure; echo "--- Wine's output:"; tail -n 20 "$work/err" 2>/dev/null || true; }
program_may_end() { [ -n "${exiting:-}" ]; }

(cd "$work/data" && exec wine "$exe") >"$work/out" 2>"$work/err" &
program=$!
window=
found_window() { window=$(xdotool search --onlyvisible --name '^quorbelix$' 2>/dev/null | head -n 1); [ -n "$window" ]; }
wait_until "the window titled quorbelix" found_window
# Without a window manager Wine shows a top-level's client area as its X window: the
# frame at (100, 100), 600 by 400, with the default 4-pixel sizing border and
# 19-pixel caption has its client at (104, 123), 592 by 373.
geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x "," y " " w "x" h}')
[ "$geometry" = "104,123 592x373" ] || fail "the window's client is at $geometry, expected 104,123 592x373"
shot started

# pointer_over <x> <y>: keys go where the pointer is on a server without a window manager.
pointer_over() { xdotool mousemove "$1" "$2"; sleep 0.2; }
pointer_over 500 300
xdotool key ctrl+o
dialog=
found_dialog() { dialog=$(xdotool search --onlyvisible --name '^Open db$' 2>/dev/null | head -n 1); [ -n "$dialog" ]; }
wait_until "the Open dialog" found_dialog
eval "$(xdotool getwindowgeometry --shell "$dialog")"
pointer_over $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
xdotool type --delay 15 "Z:${database//\//\\}"
xdotool key Return
dialog_gone() { ! xdotool search --onlyvisible --name '^Open db$' >/dev/null 2>&1; }
wait_until "the Open dialog to close" dialog_gone

# The tree: the path, then the tables in name order one row apart.
tree_drawn() {
    shot tree && [ "$(convert "$artifacts/wine-tree.png" -crop 150x70+140+192 +repage -format '%[fx:minima.r<0.5]' info:)" = 1 ]
}
wait_until "the tree's tables" tree_drawn
pointer_over 180 231 # "numbers", the third table
xdotool click --repeat 2 --delay 80 1
# A tinted second row in the page: the rows are shown.
rows_shown() {
    shot rows && [ "$(convert "$artifacts/wine-rows.png" -format '%[hex:u.p{600,219}]' info:)" != FFFFFF ] &&
        [ "$(convert "$artifacts/wine-rows.png" -format '%[hex:u.p{600,219}]' info:)" != 000000 ]
}
wait_until "the table's rows" rows_shown
crop rows 340x230+320+200

# The first heading twice: ascending (the same order), then descending.
pointer_over 340 186
xdotool click 1
sleep 0.5
xdotool click 1
sorted() {
    shot sorted && crop sorted 340x230+320+200 &&
        [ "$(compare -metric AE "$work/rows-crop.png" "$work/sorted-crop.png" null: 2>&1)" != 0 ]
}
wait_until "the rows in the other order" sorted

pointer_over 500 300
xdotool key alt+h
sleep 0.5
xdotool key a
about_shown() { xdotool search --onlyvisible --name '^About Quorbelix$' >/dev/null 2>&1; }
wait_until "the About box" about_shown
shot about
xdotool key Escape
about_gone() { ! about_shown; }
wait_until "the About box to close" about_gone

pointer_over 500 300
exiting=yes
xdotool key alt+f
sleep 0.5
xdotool key x
ended() { ! kill -0 "$program" 2>/dev/null; }
wait_until "the program to end after File > Exit" ended
wait "$program"
status=$?
program=
[ "$status" -eq 1 ] || fail "the program exited with $status after File > Exit, expected 1"
wineserver -w
[ "$(state)" = "$before" ] || fail "the database or its folder changed: was $before, now $(state)"
echo "under Wine: window at 100,100 600x400, Open, tables, rows, sort, About, Exit -> 1; the database untouched"
