#!/usr/bin/env bash
# Minimise, maximise and restore both ways on the GTK host, under a real window
# manager (openbox on an Xvfb of its own): the demo's ShowWindow calls reach the
# window manager (seen in the window's WM_STATE and _NET_WM_STATE), and what the user
# asks of the window manager reaches the program as WM_SIZE with SIZE_MINIMIZED,
# SIZE_MAXIMIZED or SIZE_RESTORED, with IsIconic and IsZoomed agreeing; and a window
# made with WS_MAXIMIZE stays off screen until shown (checked first, without the
# window manager) and then appears maximised.
# Exits 77 (skipped) when a tool it needs is not installed.
# Usage: run-window-states.sh <demo> <window-manager request helper>
set -euo pipefail

demo=$1
wm_request=$2

source "$(dirname "$0")/xvfb-session.sh"
require_tools Xvfb openbox xdotool xprop import convert

# WM_SIZE lines: "size <type> <width> <height> iconic <0|1> zoomed <0|1>".
restored="size restored 400 300 iconic 0 zoomed 0"
# maximised_times <n>: at least n WM_SIZE(SIZE_MAXIMIZED) of a window grown to
# the screen's width, with IsZoomed.
maximised_times() {
    [ "$(awk '$1 == "size" && $2 == "maximized" && $3 > 900 && $5 == "iconic" && $6 == 0 && $8 == 1' "$work/out" |
        wc -l)" -ge "$1" ]
}
minimised_times() { [ "$(grep -cE '^size minimized [0-9]+ [0-9]+ iconic 1 zoomed 0$' "$work/out")" -ge "$1" ]; }
# What the window manager holds of the window.
wm_state_is() { xprop -id "$window" WM_STATE | grep -q "window state: $1"; }
maximised_on_screen() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }
not_maximised_on_screen() { ! maximised_on_screen; }

start_xvfb

# start_maximised: the demo makes its frame hidden with WS_MAXIMIZE, then shows a
# marker popup (green, 40 by 40 at (600, 600)); a click on the marker shows the frame.
start_maximised() {
    "$demo" --maximized >"$work/out" 2>"$work/err" &
    program=$!
    expect_printed "ready"
    wait_until "the marker" shot_matches "$work/marker.png" 620 620 00A000
}
# close_demo: the close box, and the demo ends well.
close_demo() {
    "$wm_request" "$window" close
    expect_printed "exit 0"
    local status=0
    wait "$program" || status=$?
    program=
    [ "$status" -eq 0 ] || fail "the demo exited with $status"
}

# Without a window manager the server maps in the order asked: once the marker is
# on screen, a map of the frame asked before it would have been done too. The
# placement of a window made with WS_MAXIMIZE must not map it.
start_maximised
[ -z "$(xdotool search --onlyvisible --name '^Quorbelix smoke$' || true)" ] ||
    fail "the window made with WS_MAXIMIZE is on screen before it was shown"
xdotool mousemove 620 620 click 1
expect_printed "frame shown"
window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Quorbelix smoke$' | head -n 1) || true
[ -n "$window" ] || fail "the window made with WS_MAXIMIZE did not appear once shown"
close_demo

start_window_manager

"$demo" >"$work/out" 2>"$work/err" &
program=$!
expect_printed "ready"
expect_printed "$restored"
window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Quorbelix smoke$' | head -n 1) || true
[ -n "$window" ] || fail "no window titled 'Quorbelix smoke' appeared"
# Keys go to the active window; the pointer rests on the demo's canvas.
xdotool windowactivate --sync "$window" mousemove 210 140

# The program asks.
xdotool key x
wait_until "the window manager to maximise the window" maximised_on_screen
wait_until "WM_SIZE(SIZE_MAXIMIZED) at the screen's size" maximised_times 1
xdotool key r
wait_until "the window manager to restore the window" not_maximised_on_screen
wait_until "WM_SIZE(SIZE_RESTORED) at the old size" printed_times "$restored" 2
xdotool key n
wait_until "the window manager to minimise the window" wm_state_is Iconic
wait_until "WM_SIZE(SIZE_MINIMIZED)" minimised_times 1

# The user asks, through the window manager.
"$wm_request" "$window" activate
wait_until "the window back on screen" wm_state_is Normal
wait_until "WM_SIZE(SIZE_RESTORED) after the user's restore" printed_times "$restored" 3
"$wm_request" "$window" maximize
wait_until "WM_SIZE(SIZE_MAXIMIZED) after the user's maximise" maximised_times 2
"$wm_request" "$window" unmaximize
wait_until "WM_SIZE(SIZE_RESTORED) after the user's unmaximise" printed_times "$restored" 4
"$wm_request" "$window" minimize
wait_until "the window manager to minimise the window" wm_state_is Iconic
wait_until "WM_SIZE(SIZE_MINIMIZED) after the user's minimise" minimised_times 2
"$wm_request" "$window" activate
wait_until "WM_SIZE(SIZE_RESTORED) after the user's restore" printed_times "$restored" 5

close_demo

# Shown, a window made with WS_MAXIMIZE appears maximised: the host maps it in the
# state the core gave it.
start_maximised
xdotool mousemove 620 620 click 1
expect_printed "frame shown"
window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Quorbelix smoke$' | head -n 1) || true
[ -n "$window" ] || fail "no window titled 'Quorbelix smoke' appeared for the maximised start"
wait_until "the window manager to show the window maximised" maximised_on_screen
wait_until "WM_SIZE(SIZE_MAXIMIZED) at the screen's size" maximised_times 1
close_demo
echo "passed: minimise, maximise and restore both ways"
