#!/usr/bin/env bash
# The viewer kept alive through a long sort, on a real display: the big table's page
# scrolled to its end and sorted by name there, which makes SQLite sort every row
# before the page can show its rows. While it sorts, another window is moved over the
# page and away again and the page's picture comes back; the window manager's ping is
# answered and the pointer shows another cursor than before (the wait cursor); then Esc
# ends the sort: every cell of the page shows "error", and Home
# loads rows again. Prints the figures it measured (time for the picture to come back,
# for the ping's answer, both also with the program idle before the sort, and from Esc
# to the page's change) and asserts none of them: the figures of a 1e7-row table over
# five runs come from `run-busy-sort-smoke.sh ... 10000000 5`.
# Exits 77 (skipped) when a tool it needs is not installed.
# Usage: run-busy-sort-smoke.sh <viewer> <sample database tool> <busy probe> <artefact folder> <rows> [runs]
set -euo pipefail

viewer=$1
make_sample=$2
probe=$3
artifacts=$4
rows=$5
runs=${6:-1}

source "$(dirname "$0")/xvfb-session.sh"
source "$(dirname "$0")/viewer-session.sh"
source "$(dirname "$0")/figures.sh"
require_tools Xvfb xdotool import convert compare

{ cat "$(dirname "$0")/../leak-suppressions.txt"; echo "leak:libglib-2.0.so"; } >"$work/leak-suppressions.txt"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/leak-suppressions.txt"
mkdir -p "$artifacts" "$work/files"
rm -f "$artifacts"/viewer-busy-*.png
sample="$work/files/sample.db"
"$make_sample" --rows "$rows" "$sample" >/dev/null
start_xvfb

# The part of the page the other window covers: rows below the header, clear of the
# scroll bar; the heading of name, the page's second column.
cover_left=$rows_left cover_top=$first_row_top cover_width=360 cover_height=150
name_x=400 name_y=170
# cell <row> <png>: the first column's cell of a row, cut out.
cell() { convert "$2" -crop "60x$((row_height - 3))+$rows_left+$((first_row_top + $1 * row_height))" +repage "$3"; }
# The first and the third rows (one tint) show the same picture in their first cell:
# both say "error".
cells_alike() {
    import -window root "$work/now.png"
    cell 0 "$work/now.png" "$work/row0.png"
    cell 2 "$work/now.png" "$work/row2.png"
    ! region_changed "$work/row0.png" "$work/row2.png" 60 $((row_height - 3)) 0 0 &&
        [ "$(dark_pixels "$work/row0.png" 60 $((row_height - 3)) 0 0)" -gt 10 ]
}
cells_differ() { ! cells_alike; }

for run in $(seq "$runs"); do
    start_viewer
    open_database "$sample"
    open_numbers_page
    xdotool mousemove 400 250 click 1
    sleep 0.3
    xdotool key End
    wait_until "the thumb at the bottom after End" thumb_at_bottom
    cp "$work/now.png" "$artifacts/viewer-busy-end.png"
    # The same figures with the program idle, for reference.
    xdotool mousemove 400 300
    "$probe" "$window" "$cover_left" "$cover_top" "$cover_width" "$cover_height" 3 100 >"$work/idle" ||
        { cat "$work/idle"; fail "the idle page did not come back (run $run)"; }
    awk '$1 != "cursor" { printf "idle_%s %s ", $1, $2 } END { print "" }' "$work/idle" >>"$work/figures"
    # The sort: the pointer then rests over the page, where the keyboard focus follows it.
    xdotool mousemove "$name_x" "$name_y" click 1 mousemove 400 300
    # Busy time begins 100 ms into the sort; the covers and pings take some 0.5 s, and
    # the sort of the smallest table given (6e6 rows) more than a second.
    sleep 0.3
    "$probe" "$window" "$cover_left" "$cover_top" "$cover_width" "$cover_height" 3 100 escape >"$work/probe" ||
        { cat "$work/probe"; fail "the page was not kept alive through the sort (run $run)"; }
    cat "$work/probe"
    awk '$1 != "cursor" { printf "%s %s ", $1, $2 } END { print "" }' "$work/probe" >>"$work/figures"
    [ "$(grep '^cursor' "$work/probe")" != "$(grep '^cursor' "$work/idle")" ] ||
        fail "the pointer over the page showed the same cursor during the sort as before it (run $run)"
    wait_until "every cell to say error after Esc" cells_alike
    cp "$work/now.png" "$artifacts/viewer-busy-escaped.png"
    xdotool key Home
    wait_until "Home to load rows again" cells_differ
    cp "$work/now.png" "$artifacts/viewer-busy-home.png"
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=
done
summary idle_expose_ms "picture back after the other window left, idle" 1 ms
summary expose_ms "picture back after the other window left, during the sort" 1 ms
summary idle_ping_ms "ping answered, idle" 1 ms
summary ping_ms "ping answered during the sort" 1 ms
summary escape_ms "Esc to the page's change" 1 ms
echo "passed: the viewer kept alive through a long sort ($rows rows; screenshots in $artifacts)"
