#!/usr/bin/env bash
# The viewer's About box under a real window manager (openbox on an Xvfb of its own):
# it is typed as a dialog, transient for the frame, of a fixed size and asks for no
# minimise, maximise or sizing (the Motif hints GDK writes), so the window manager offers
# no sizing or maximising (_NET_WM_ALLOWED_ACTIONS), while the frame keeps all of them.
# With the About box open the frame is minimised and restored as a user does it: the box
# leaves the screen with the frame and comes back with it, and still closes with Return.
# Exits 77 (skipped) when a tool it needs is not installed.
# Usage: run-about-box-window-manager.sh <viewer> <window-manager request helper> <artefact folder>
set -euo pipefail

viewer=$1
wm_request=$2
artifacts=$3

source "$(dirname "$0")/xvfb-session.sh"
source "$(dirname "$0")/viewer-session.sh"
require_tools Xvfb openbox xdotool xprop xwininfo import convert
mkdir -p "$artifacts"
program_may_end() { [ "${leaving:-}" = yes ]; }
on_failure() {
    echo "--- the viewer's standard error:"
    tail -n 40 "$work/err" 2>/dev/null || true
}

# allowed <window>: its _NET_WM_ALLOWED_ACTIONS, one action a line, without the prefix.
allowed() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed 's/^[^=]*=//' | tr ',' '\n' | sed 's/^ *_NET_WM_ACTION_//'; }
# expect_actions <window> <what> [+ACTION | -ACTION]...: each action offered (+) or not (-).
expect_actions() {
    local window=$1 what=$2 actions
    shift 2
    actions=$(allowed "$window")
    local wanted
    for wanted in "$@"; do
        if [ "${wanted:0:1}" = + ]; then
            grep -qx "${wanted:1}" <<<"$actions" || fail "$what is not offered ${wanted:1} (offered: $(echo $actions))"
        else
            ! grep -qx "${wanted:1}" <<<"$actions" || fail "$what is offered ${wanted:1} (offered: $(echo $actions))"
        fi
    done
}
mapped() { xwininfo -id "$1" | grep -q "Map State: IsViewable"; }
unmapped() { ! mapped "$1"; }
wm_state_is() { xprop -id "$1" WM_STATE | grep -q "window state: $2"; }
about_gone() { [ -z "$(xdotool search --onlyvisible --name '^About Quorbelix$' 2>/dev/null || true)" ]; }

start_xvfb
start_window_manager
start_viewer
frame=$window
wait_until "the window manager to manage the frame" eval '[ -n "$(allowed "$frame")" ]'
expect_actions "$frame" "the frame" +RESIZE +MINIMIZE +MAXIMIZE_HORZ +MAXIMIZE_VERT +CLOSE +MOVE

# The toolbar's About button, at its place in the frame's client area.
xdotool mousemove --window "$frame" $((about_button_x - 100)) $((toolbar_y - 100)) click 1
about=$(timeout 15 xdotool search --sync --onlyvisible --name '^About Quorbelix$' | head -n 1) || true
[ -n "$about" ] || fail "the About box did not appear"
wait_until "the window manager to manage the About box" eval '[ -n "$(allowed "$about")" ]'
import -window root "$artifacts/about-window-manager.png"

xprop -id "$about" _NET_WM_WINDOW_TYPE | grep -q "= _NET_WM_WINDOW_TYPE_DIALOG$" ||
    fail "the About box is not typed as a dialog: $(xprop -id "$about" _NET_WM_WINDOW_TYPE)"
transient=$(xprop -id "$about" WM_TRANSIENT_FOR | awk '{ print $NF }')
[ "$((transient))" -eq "$frame" ] || fail "the About box is transient for $transient, not for the frame ($frame)"
read -r minimum maximum < <(xprop -id "$about" WM_NORMAL_HINTS |
    awk '/minimum size/ { min = $(NF - 2) "x" $NF } /maximum size/ { max = $(NF - 2) "x" $NF } END { print min, max }')
[ -n "$minimum" ] && [ "$minimum" = "$maximum" ] ||
    fail "the About box's size is not fixed (minimum ${minimum:-none}, maximum ${maximum:-none})"
# _MOTIF_WM_HINTS: flags, functions, decorations. Functions: resize 2, minimise 8,
# maximise 16; decorations: resize handles 4, minimise 32, maximise 64.
read -r functions decorations < <(xprop -id "$about" _MOTIF_WM_HINTS | sed 's/^[^=]*=//' | tr -d ',' |
    awk '{ print $2, $3 }')
[ -n "$functions" ] || fail "the About box asks nothing of the window manager (no _MOTIF_WM_HINTS)"
[ $((functions & (2 | 8 | 16))) -eq 0 ] || fail "the About box asks to be sized, minimised or maximised ($functions)"
[ $((decorations & (4 | 32 | 64))) -eq 0 ] || fail "the About box asks for sizing handles or buttons ($decorations)"
expect_actions "$about" "the About box" -RESIZE -MAXIMIZE_HORZ -MAXIMIZE_VERT +MOVE +CLOSE

# The frame minimised with the About box open: both leave the screen ...
"$wm_request" "$frame" minimize
wait_until "the frame minimised" wm_state_is "$frame" Iconic
wait_until "the About box off the screen with its owner" unmapped "$about"
# ... and come back when the user restores the frame.
"$wm_request" "$frame" activate
wait_until "the frame restored" wm_state_is "$frame" Normal
wait_until "the About box back with its owner" mapped "$about"
xdotool windowactivate --sync "$about" key Return
wait_until "Return to close the About box" about_gone

leaving=yes
"$wm_request" "$frame" close
status=0
wait "$program" || status=$?
program=
[ "$status" -eq 1 ] || fail "the viewer ended with $status after the close box, not 1"
echo "passed: the About box's window-manager hints, and minimise and restore of its owner"
