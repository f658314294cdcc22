#!/usr/bin/env bash
# Records, on an Xvfb of its own driven through XTest (xdotool), the GDK events that
# the recorder's two windows receive for each user action the GTK host's translation
# tests replay, and keeps them as gdk-events/<action>.events beside this script.
#   tests/platform/host/gtk/record-gdk-events.sh [build folder] [action ...]
# The build folder (default: build) must hold quorbelix_gdk_event_recorder. Needs
# Xvfb and xdotool. The fixtures are
# recorded once and kept; re-record them only to capture what a changed X or GDK
# delivers, and check the translation tests' expectations against the new files.
#
# Window A covers x 100..399, y 100..299 of the screen and has the keyboard focus;
# window B covers x 500..799, y 100..299. Every action starts with the pointer at
# (200, 200), inside A. The keyboard map is the server's own (US, with AltGr as
# ISO_Level3_Shift on keycode 92 and no third level on the letters; Xvfb here keeps
# it whatever setxkbmap asks), and is written into each fixture as the recorder saw it.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
build=${1:-$repo/build}
shift || true
recorder=$build/tests/platform/host/gtk/quorbelix_gdk_event_recorder
fixtures=$here/gdk-events
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "record-gdk-events: $tool is not installed"; exit 1; }
done
[ -x "$recorder" ] || { echo "record-gdk-events: build $recorder first"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/gdk-events.XXXXXX")
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
export GDK_BACKEND=x11 GTK_CSD=0 NO_AT_BRIDGE=1

# Each action: what xdotool does, one command a line, a "sleep" between steps where
# the server's timing matters (auto-repeat, the double-click time).
action_alt_alone() { xdotool keydown Alt_L; sleep 0.1; xdotool keyup Alt_L; }
action_alt_letter() { xdotool keydown Alt_L; sleep 0.05; xdotool key f; sleep 0.05; xdotool keyup Alt_L; }
action_altgr() { xdotool keydown ISO_Level3_Shift; sleep 0.05; xdotool key e; sleep 0.05; xdotool keyup ISO_Level3_Shift; }
action_shift_f10() { xdotool keydown Shift_L; sleep 0.05; xdotool key F10; sleep 0.05; xdotool keyup Shift_L; }
action_ctrl_o() { xdotool keydown Control_L; sleep 0.05; xdotool key o; sleep 0.05; xdotool keyup Control_L; }
action_type_capital() { xdotool keydown Shift_L; sleep 0.05; xdotool key a; sleep 0.05; xdotool keyup Shift_L; }
action_key_repeat() { xdotool keydown a; sleep 0.8; xdotool keyup a; }
action_click() { xdotool mousemove 150 160; sleep 0.05; xdotool click 1; }
action_double_click() { xdotool mousemove 150 160; sleep 0.05; xdotool click --repeat 2 --delay 100 1; }
action_wheel() {
    xdotool mousemove 150 160; sleep 0.05
    xdotool click 5; sleep 0.05; xdotool click 5; sleep 0.05; xdotool click 4
}
action_drag_leaving() {
    xdotool mousemove 150 160; sleep 0.05; xdotool mousedown 1; sleep 0.05
    xdotool mousemove 300 160; sleep 0.05; xdotool mousemove 450 160; sleep 0.05
    xdotool mousemove 450 350; sleep 0.05; xdotool mouseup 1
}
action_press_release_elsewhere() {
    xdotool mousemove 150 160; sleep 0.05; xdotool mousedown 1; sleep 0.05
    xdotool mousemove 600 160; sleep 0.05; xdotool mouseup 1
}

record() {
    local action=$1
    xdotool mousemove 200 200
    rm -f "$work/in" && mkfifo "$work/in"
    "$recorder" <"$work/in" >"$work/out" 2>"$work/err" &
    local pid=$!
    exec 7>"$work/in"
    for _ in $(seq 100); do grep -q '^ready$' "$work/out" && break; sleep 0.05; done
    grep -q '^ready$' "$work/out" || { cat "$work/err"; echo "record-gdk-events: the recorder did not start"; exit 1; }
    sleep 0.3
    echo start >&7
    for _ in $(seq 100); do grep -q '^recording$' "$work/out" && break; sleep 0.05; done
    "action_${action//-/_}"
    sleep 0.4
    echo stop >&7
    exec 7>&-
    wait "$pid"
    {
        echo "# GDK events for the action \"$action\", recorded on Xvfb through XTest by record-gdk-events.sh"
        declare -f "action_${action//-/_}" | sed -n '3,$p' | sed '$d' | sed 's/^ */# step: /'
        grep '^window ' "$work/out"
        sed -n '/^recording$/,$p' "$work/out" | sed '1d'
    } >"$fixtures/$action.events"
    echo "recorded $action: $(grep -c -v '^#' "$fixtures/$action.events") lines"
}

mkdir -p "$fixtures"
actions=("$@")
if [ ${#actions[@]} -eq 0 ]; then
    actions=(alt-alone alt-letter altgr shift-f10 ctrl-o type-capital key-repeat click double-click wheel drag-leaving
             press-release-elsewhere)
fi
for action in "${actions[@]}"; do
    record "$action"
done
