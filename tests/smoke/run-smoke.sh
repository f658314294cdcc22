#!/usr/bin/env bash
# The smoke test of the GTK host. Starts an Xvfb of its own, runs the demo on it
# and drives it with xdotool: a click, keys (one held until it repeats), a
# popup that holds the capture, the wheel, the Open dialog, a resize and the
# close box. Checks what the demo prints, and pixels of
# screenshots, which stay in the artefact folder. Exits 77 (skipped) when a tool it needs is not installed.
# Usage: run-smoke.sh <demo> <window-manager request helper> <artefact folder> <GDK scale>
set -euo pipefail

demo=$1
wm_request=$2
artifacts=$3
scale=${4:-1}
run=gtk-scale$scale

source "$(dirname "$0")/xvfb-session.sh"
require_tools Xvfb xdotool xprop import convert

# expect_colour <shot> <x> <y> <RRGGBB>: the screen shows the colour at (x, y),
# within the time it takes to present. The last screenshot is kept.
expect_colour() {
    local file="$artifacts/$run-$1.png"
    wait_until "colour $4 at ($2, $3) in $file" shot_matches "$file" "$2" "$3" "$4"
}

mkdir -p "$artifacts"
start_xvfb
# GTK's file chooser (only the scale-1 run opens it) leaks a string now and then
# (g_strconcat in code beside gtk_file_chooser_dialog_new, about every second run
# under the sanitizer). GLib and GTK have no frame pointers, so such a report's
# stack ends at g_malloc and only GLib itself can be named: in this run alone,
# leaks allocated inside GLib are not reported. The scale-2 run, which does all
# the rest, keeps every report.
if [ "$scale" = 1 ]; then
    { cat "$(dirname "$0")/../leak-suppressions.txt"; echo "leak:libglib-2.0.so"; } >"$work/leak-suppressions.txt"
    export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/leak-suppressions.txt"
fi

# The demo's layout: its frame's client area at (40, 40), 400 by 300; the canvas
# at (20, 20) in it; the image, 48 by 48 with a one-pixel black frame, at (8, 40)
# in the canvas.
frame_x=40 frame_y=40
image_x=$((frame_x + 20 + 8)) image_y=$((frame_y + 20 + 40))
centre_x=$((image_x + 24)) centre_y=$((image_y + 24))
# A point of the canvas away from the image, in screen pixels (xdotool's units).
canvas_x=$(((frame_x + 20 + 150) * scale)) canvas_y=$(((frame_y + 20 + 60) * scale))

GDK_SCALE=$scale "$demo" >"$work/out" 2>"$work/err" &
program=$!
expect_printed "ready"
expect_printed "size restored 400 300 iconic 0 zoomed 0"
expect_printed "paint"
window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Quorbelix smoke$' | head -n 1) || true
[ -n "$window" ] || fail "no window titled 'Quorbelix smoke' appeared"
# A hidden window that took the focus in WM_CREATE was never put on screen: its
# map request would have reached the server before the frame's.
expect_printed "hidden window focused"
[ -z "$(xdotool search --onlyvisible --name '^Quorbelix hidden$' || true)" ] ||
    fail "the hidden window that took the focus is on screen"
# The class's icon reaches the window manager in the sizes it picks from.
icons=$(xprop -id "$window" _NET_WM_ICON)
for size in 16 32 64; do
    grep -qF "Icon ($size x $size)" <<<"$icons" || fail "the window has no $size x $size icon"
done
expect_printed "window icons none"

# The drawing reached the screen, at its place and sharp: the image's frame pixel
# covers exactly `scale` screen pixels, and the fill starts right after it.
expect_colour start "$centre_x" "$centre_y" 0078D7
[ "$(pixel "$artifacts/$run-start.png" "$image_x" "$image_y" $((scale - 1)))" = 000000 ] ||
    fail "the image's frame is not at ($image_x, $image_y)"
[ "$(pixel "$artifacts/$run-start.png" "$((image_x + 1))" "$((image_y + 1))")" = 0078D7 ] ||
    fail "the image's fill does not start at ($((image_x + 1)), $((image_y + 1)))"

# xdotool speaks screen pixels.
xdotool mousemove $(((frame_x + 20 + 150) * scale)) $(((frame_y + 20 + 60) * scale)) click 1
expect_printed "click 150 60"
expect_colour clicked "$centre_x" "$centre_y" E65000

xdotool key a
expect_printed "keydown 0x41"
expect_printed "char 97"
expect_printed "keyup 0x41"
# Held down, the key repeats after the server's autorepeat delay.
xdotool keydown z
expect_printed "keydown 0x5A repeat"
xdotool keyup z
expect_printed "keyup 0x5A"
xdotool key shift+b
expect_printed "char 66"
xdotool key Return
expect_printed "keydown 0x0D"
expect_printed "char 13"

# A popup at the pointer holds the capture: a click outside every window of the
# program reaches it and dismisses it; a click inside is its own.
popup_x=$((frame_x + 20 + 200)) popup_y=$((frame_y + 20 + 120))
xdotool mousemove $((popup_x * scale)) $((popup_y * scale)) click 3
expect_printed "popup $popup_x $popup_y"
expect_colour popup $((popup_x + 60)) $((popup_y + 20)) 00A000
xdotool mousemove $((470 * scale)) $((360 * scale)) click 1
expect_printed "popup dismissed"
expect_colour popup-gone $((popup_x + 60)) $((popup_y + 20)) FFFFFF
xdotool mousemove $((popup_x * scale)) $((popup_y * scale)) click 3
wait_until "a second popup" printed_times "popup $popup_x $popup_y" 2
expect_colour popup $((popup_x + 60)) $((popup_y + 20)) 00A000
xdotool mousemove $(((popup_x + 60) * scale)) $(((popup_y + 20) * scale)) click 1
expect_printed "popup click"

xdotool mousemove $(((frame_x + 20 + 150) * scale)) $(((frame_y + 20 + 60) * scale))
xdotool click 5
expect_printed "wheel -120"
xdotool click 4
expect_printed "wheel 120"

# GTK's own file chooser: Escape cancels it; a typed path comes back whole,
# through UTF-16. Run once, at scale 1.
if [ "$scale" = 1 ]; then
    mkdir -p "$work/files/données"
    chosen="$work/files/données/tables.db"
    : >"$chosen"
    open_dialog() {
        xdotool mousemove "$canvas_x" "$canvas_y" key ctrl+o
        timeout 15 xdotool search --sync --onlyvisible --name '^Open a database$' >/dev/null ||
            fail "the Open dialog did not appear"
        # Keyboard focus follows the pointer: put it over the dialog, which sits in
        # the middle of the screen.
        xdotool mousemove 512 384
    }
    open_dialog
    xdotool key Escape
    expect_printed "cancelled"
    # The chooser completes a typed path while it is being typed; on a busy machine
    # that completion can race the keys and the dialog then drops a Return or holds
    # another path. So one attempt presses Return for a while; a lost attempt is
    # cancelled and typed again, three times at most.
    press_return_until_chosen() {
        for _ in $(seq 25); do
            printed "chosen $chosen" && return 0
            xdotool key Return
            sleep 0.3
        done
        printed "chosen $chosen"
    }
    # Every answer of the dialog prints one line: "chosen <path>" or "cancelled".
    answers() { grep -cE '^(chosen |cancelled$)' "$work/out" || true; }
    for attempt in 1 2 3; do
        answered=$(answers)
        open_dialog
        xdotool key ctrl+l
        sleep 0.3
        xdotool type --delay 40 "$chosen"
        sleep 0.5
        press_return_until_chosen && break
        [ "$attempt" -lt 3 ] || fail "the Open dialog did not answer '$chosen' in three attempts"
        for _ in $(seq 20); do
            [ "$(answers)" -gt "$answered" ] && break
            xdotool mousemove 512 384 key Escape
            sleep 0.5
        done
        [ "$(answers)" -gt "$answered" ] || fail "the Open dialog could not be closed for another attempt"
    done
fi

# Icons of its own replace the class's on the window; taken away, the class's
# icon shows again.
icons_are() { [ "$(xprop -id "$window" _NET_WM_ICON)" "$1" "$icons" ]; }
xdotool mousemove "$canvas_x" "$canvas_y" key w
expect_printed "window icons set"
wait_until "the window's own icons" icons_are !=
xdotool key w
expect_printed "window icons cleared"
wait_until "the class's icons again" icons_are =

# A dialog that focuses its control before it is shown stays off screen until
# it is shown. The demo repaints its canvas after making it: once that shows, a
# map request made before it has reached the server.
xdotool mousemove "$canvas_x" "$canvas_y" key d
expect_printed "dialog made focus item visible 0"
expect_colour dialog-made "$centre_x" "$centre_y" 800080
[ -z "$(xdotool search --onlyvisible --name '^Quorbelix dialog$' || true)" ] ||
    fail "the dialog is on screen before it was shown"
xdotool key s
expect_printed "dialog shown"
dialog=$(timeout 15 xdotool search --sync --onlyvisible --name '^Quorbelix dialog$' | head -n 1) || true
[ -n "$dialog" ] || fail "the dialog did not appear once shown"
# The shown dialog disabled its owner, the frame: the frame's close box does
# nothing, and the display giving the frame the focus gives it to the dialog.
"$wm_request" "$window" close
xdotool windowfocus "$window"
focus_is() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
wait_until "the dialog to take the focus from its disabled owner" focus_is "$dialog"
xdotool key Escape
expect_printed "dialog closed"
# The close request came before the Escape, and a posted close before input.
! printed close || fail "the close box of the disabled frame asked it to close"
# The canvas takes the focus back when clicked.
xdotool click 1
wait_until "a second click" printed_times "click 150 60" 2

xdotool windowsize "$window" $((440 * scale)) $((320 * scale))
expect_printed "size restored 440 320 iconic 0 zoomed 0"

"$wm_request" "$window" close
expect_printed "close"
expect_printed "destroy"
expect_printed "exit 0"
status=0
wait "$program" || status=$?
program=
[ "$status" -eq 0 ] || fail "the demo exited with $status"
echo "passed: $run (screenshots in $artifacts)"
