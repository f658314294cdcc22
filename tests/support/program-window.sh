# Sourced by the runs of an installed program on an Xvfb (after xvfb-session.sh, with
# `program` set to its pid): waits for its window titled quorbelix with both class
# icons, and closes it by the close box expecting status 1.
# Provides: wait_for_program_window (sets `window`), close_program_window <wm request helper>

wait_for_program_window() {
    window=
    found_window() { window=$(xdotool search --onlyvisible --name '^quorbelix$' 2>/dev/null | head -n 1); [ -n "$window" ]; }
    wait_until "the window titled quorbelix" found_window
    # The host may set the window's icons in more than one step: wait for both sizes.
    has_icons() {
        local listed
        listed=$(xprop -id "$window" -notype _NET_WM_ICON 2>/dev/null)
        grep -q "Icon (32 x 32)" <<<"$listed" && grep -q "Icon (16 x 16)" <<<"$listed"
    }
    wait_until "the window's 32 and 16 pixel icons" has_icons
}

close_program_window() {
    local status
    "$1" "$window" close
    ended() { ! kill -0 "$program" 2>/dev/null; }
    program_may_end() { true; }
    wait_until "the program to end after the close box" ended
    wait "$program"
    status=$?
    program=
    [ "$status" -eq 1 ] || fail "the program exited with $status after the close box, expected 1"
}
