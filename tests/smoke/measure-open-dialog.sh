#!/usr/bin/env bash
# Prints the Open dialog's figures on the GTK host, on an Xvfb of its own, side by side
# with a bare GTK program that does the same with GTK's standard response (the
# reference), and asserts none of them. Each of `runs` runs starts every program in
# turn (bare, then each viewer, so that machine noise falls on all alike) and measures:
# - return_ms: from the accepting Return in the chooser's location entry (pressed
#   through XTest, the path typed before) until the screen shows the tree's tables
#   (or the bare program's mark in their place), the chooser gone;
# - chooser_kib: the resident memory one Open leaves behind, the chooser closed: after
#   the Open minus before it, both a second after things settled (for the viewer this
#   also holds the open database and its tree);
# - for the viewers, end_rss_kib: the resident memory with the sample's big table of
#   `rows` rows open and scrolled to its end by End; and end_rss_without_db_kib, the
#   same less the database file's pages mapped into the program (SQLite reading through
#   a memory map: page cache the system can take back, which a COUNT or a deep OFFSET
#   touches whole).
# After the runs, min/median/max of each per program. Fails only when a step does not
# happen. Exits 77 (skipped) when a tool it needs is not installed.
# Usage: measure-open-dialog.sh <return probe> <bare chooser> <sample database tool> <runs> <rows>
#          <label>=<viewer> [<label>=<viewer>...]
# e.g. before=/tmp/main-build/app/quorbelix after=build/app/quorbelix, to compare builds.
set -euo pipefail

probe=$1
bare=$2
make_sample=$3
runs=$4
rows=$5
shift 5
viewers=("$@")

source "$(dirname "$0")/xvfb-session.sh"
source "$(dirname "$0")/figures.sh"
source "$(dirname "$0")/viewer-session.sh"
require_tools Xvfb xdotool xprop xwininfo import convert compare
artifacts=$work/shots
mkdir -p "$artifacts" "$work/files"
on_failure() {
    echo "--- the program's standard error:"
    tail -n 40 "$work/err" 2>/dev/null || true
}

# A screen large enough that the chooser (800 by 560 in the middle of it) leaves the
# tree uncovered, so the tables show the moment the chooser has answered.
xvfb_screen=1600x1200x24
chooser_x=800 chooser_y=600
sample="$work/files/sample.db"
echo "making a sample database with $rows rows in numbers"
"$make_sample" --rows "$rows" "$sample" >/dev/null
start_xvfb

status_kib() { awk -v field="$1:" '$1 == field { print $2 }' "/proc/$program/status"; }
# mapped_kib <file>: the program's resident pages of that file's mappings, in KiB.
mapped_kib() {
    awk -v file="$1" '/^[0-9a-f]+-[0-9a-f]+ / { mapped = $6 == file } mapped && $1 == "Rss:" { kib += $2 }
        END { print kib + 0 }' "/proc/$program/smaps"
}
# Where the tree lists the tables, below its root item (the bare program darkens it all).
tables_region=(102 178 196 52 20)

# start_bare: the bare chooser program, up with its white window.
start_bare() {
    "$bare" >"$work/out" 2>"$work/err" &
    program=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^bare chooser$' | head -n 1) || true
    [ -n "$window" ] || fail "the bare chooser program showed no window"
    wait_until "the bare program's first frame" colour_at "$work/first.png" 150 300 FFFFFF
}

# timed_open <path>: Ctrl+O, the path typed into the chooser's location entry (as
# open_database types it), then Return through the probe; sets `return_ms`. A path the
# chooser's completion garbled is cancelled and typed again, three times at most.
timed_open() {
    local folder=${1%/*}/ name=${1##*/} attempt answer
    for attempt in 1 2 3; do
        xdotool mousemove 200 300 key ctrl+o
        wait_until "the Open dialog" dialog_open "Open db"
        xdotool mousemove "$chooser_x" "$chooser_y" key ctrl+l
        sleep 0.3
        xdotool type --delay 40 "$name"
        xdotool key End Home
        xdotool type --delay 40 "$folder"
        sleep 0.7
        if answer=$("$probe" "${tables_region[@]}" 2>>"$work/probe-errors"); then
            return_ms=${answer#return_ms }
            return 0
        fi
        for _ in $(seq 20); do
            keys_to Error Escape || keys_to "Open db" Escape || break
            sleep 0.5
        done
    done
    fail "the chooser did not open '$1' in three attempts: $(tail -n 3 "$work/probe-errors")"
}

# measure <label> <program or "bare">: one run of one program; appends its line.
measure() {
    local label=$1
    if [ "$2" = bare ]; then
        start_bare
    else
        viewer=$2
        start_viewer
    fi
    sleep 1
    local before
    before=$(status_kib VmRSS)
    timed_open "$sample"
    sleep 1
    local line="return_ms $return_ms chooser_kib $(($(status_kib VmRSS) - before))"
    if [ "$2" != bare ]; then
        open_numbers_page
        xdotool mousemove 400 250 click 1
        sleep 0.3
        xdotool key End
        wait_until "the thumb at the bottom after End" thumb_at_bottom
        sleep 1
        local end_rss
        end_rss=$(status_kib VmRSS)
        line="$line end_rss_kib $end_rss end_rss_without_db_kib $((end_rss - $(mapped_kib "$sample")))"
    fi
    echo "run $run, $label: $line"
    echo "$line" >>"$work/figures-$label"
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=
}

labels=(bare)
for entry in "${viewers[@]}"; do labels+=("${entry%%=*}"); done
echo "$runs runs of: ${labels[*]}"
for run in $(seq "$runs"); do
    measure bare bare
    for entry in "${viewers[@]}"; do
        measure "${entry%%=*}" "${entry#*=}"
    done
done

for label in "${labels[@]}"; do
    cp "$work/figures-$label" "$work/figures"
    echo "$label:"
    summary return_ms "  Return to the tables shown" 1 ms
    summary chooser_kib "  resident memory one Open leaves (chooser closed)" 1024 MiB
    [ "$label" = bare ] || summary end_rss_kib "  resident memory, $rows rows scrolled to the end" 1024 MiB
    [ "$label" = bare ] || summary end_rss_without_db_kib "  the same, less the database file's mapped pages" 1024 MiB
done
