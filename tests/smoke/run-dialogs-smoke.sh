#!/usr/bin/env bash
# The dialog layer under Xvfb with the GTK host: an About-like dialog shows centred,
# disables the frame and closes on Enter; a message box closes on Esc with IDCANCEL;
# GTK's file chooser is cancelled with Esc, then opens a file whose path holds "é"
# typed into it, while the program's timer kept ticking and its frame kept painting;
# afterwards the frame is enabled and active again. Screenshots stay in the artefact
# folder. Exits 77 (skipped) when a tool is missing.
# Usage: run-dialogs-smoke.sh <dialogs smoke program> <artefact folder>
set -euo pipefail

smoke=$1
artifacts=$2

source "$(dirname "$0")/xvfb-session.sh"
require_tools Xvfb xdotool import

on_failure() {
    echo "--- what the program printed:"
    cat "$work/out" 2>/dev/null || true
    echo "--- its standard error:"
    tail -n 40 "$work/err" 2>/dev/null || true
}
printed() { grep -qxF -- "$1" "$work/out"; }
expect_printed() { wait_until "the program to print '$1'" printed "$1"; }
window_named() { timeout 15 xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
# Puts the pointer (and so the keyboard focus) in the middle of a window.
point_into() {
    local id=$1 X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$id")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
}

mkdir -p "$artifacts"
start_xvfb
mkdir -p "$work/files/données"
chosen="$work/files/données/tables.db"
: >"$chosen"
export QUORBELIX_SMOKE_FOLDER="$work/files/données"

"$smoke" >"$work/out" 2>"$work/err" &
program=$!
expect_printed "ready"
frame=$(window_named '^Quorbelix dialogs smoke$') || true
[ -n "$frame" ] || fail "no window titled 'Quorbelix dialogs smoke' appeared"
point_into "$frame"
wait_until "the frame to have the focus" sh -c "[ \"\$(xdotool getwindowfocus)\" = $frame ]"

# The About-like dialog: shown, the frame disabled, Enter presses OK.
xdotool key a
expect_printed "about shown"
expect_printed "frame disabled"
about=$(window_named '^About Dialogs Smoke$') || true
[ -n "$about" ] || fail "the About-like dialog did not appear"
point_into "$about"
sleep 0.3
import -window root "$artifacts/dialogs-about.png"
xdotool key Return
expect_printed "about closed 1"
expect_printed "frame enabled"

# The message box: Esc answers IDCANCEL (2).
point_into "$frame"
xdotool key m
box=$(window_named '^Question$') || true
[ -n "$box" ] || fail "the message box did not appear"
point_into "$box"
sleep 0.3
import -window root "$artifacts/dialogs-message-box.png"
xdotool key Escape
expect_printed "message box 2"

# GTK's chooser: cancelled with Esc, then a file in a folder whose name holds "é". The
# dialog starts in that folder, where the file is alone, so the chooser's completion
# of the typed name can only give that name; a lost key still gets a second attempt.
answers() { grep -cE '^(chosen |cancelled )' "$work/out" || true; }
open_dialog() {
    point_into "$frame"
    xdotool key o
    timeout 15 xdotool search --sync --onlyvisible --name '^Open a database$' >/dev/null ||
        fail "the Open dialog did not appear"
    xdotool mousemove 512 384
}
open_dialog
sleep 1.2 # the frame's timer ticks meanwhile
xdotool key Escape
expect_printed "cancelled 0"
expect_printed "while open: ticks, paints"
expect_printed "frame enabled active"
for attempt in 1 2 3; do
    answered=$(answers)
    open_dialog
    sleep 0.5
    xdotool type --delay 60 "tables.db"
    sleep 0.5
    for _ in $(seq 25); do
        printed "chosen $chosen title tables.db" && break
        xdotool key Return
        sleep 0.3
    done
    printed "chosen $chosen title tables.db" && break
    [ "$attempt" -lt 3 ] || fail "the Open dialog did not answer '$chosen' in three attempts"
    for _ in $(seq 20); do
        [ "$(answers)" -gt "$answered" ] && break
        xdotool mousemove 512 384 key Escape
        sleep 0.5
    done
    [ "$(answers)" -gt "$answered" ] || fail "the Open dialog could not be closed for another attempt"
done
wait_until "the frame active again" sh -c "[ \"\$(grep -c '^frame enabled active$' '$work/out')\" -ge 2 ]"

point_into "$frame"
xdotool key q
expect_printed "exit 0"
wait "$program"
program=
echo "dialogs smoke: passed"
