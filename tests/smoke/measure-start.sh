#!/usr/bin/env bash
# Prints how the GTK host starts: for each of `runs` starts of the demo on an Xvfb
# of its own, the time from exec to the first frame on screen and the resident
# memory then; after them min/median/max of each. Asserts no figure. It fails
# when the demo shows no frame; with --check-opengl also when OpenGL is loaded
# though the environment did not ask for it (GDK_GL unset), or not loaded though
# GDK_GL=always asked. Exits 77 (skipped) without Xvfb.
# Usage: measure-start.sh [--check-opengl] <demo> <first-frame probe> [runs]
set -euo pipefail

check_opengl=false
if [ "${1:-}" = --check-opengl ]; then
    check_opengl=true
    shift
fi
demo=$1
probe=$2
runs=${3:-5}

source "$(dirname "$0")/xvfb-session.sh"
source "$(dirname "$0")/figures.sh"
require_tools Xvfb xprop
on_failure() { :; } # the probe says what went wrong
start_xvfb

# The demo's image centre on screen and its colour (see smoke_demo.cpp).
centre_x=92 centre_y=124 colour=0078D7

echo "GDK_GL=${GDK_GL-<unset>}, $runs runs of $demo"
: >"$work/figures"
for run in $(seq "$runs"); do
    # GDK keeps the visuals its GL set-up chose in a property of the root window,
    # and a later start that finds it skips that set-up: every run starts as the
    # first GTK program on a display does.
    xprop -root -remove GDK_VISUALS 2>/dev/null
    line=$("$probe" "$centre_x" "$centre_y" "$colour" "$demo") || fail "run $run showed no first frame"
    echo "run $run: $line"
    echo "$line" >>"$work/figures"
    # The host presents image surfaces; only a user's GDK_GL may bring GL in.
    $check_opengl || continue
    case "${GDK_GL-<unset>}" in
    "<unset>") [[ $line == *"gl_loaded no"* ]] || fail "run $run loaded OpenGL though GDK_GL is unset" ;;
    always) [[ $line == *"gl_loaded yes"* ]] || fail "run $run did not load OpenGL though GDK_GL=always" ;;
    esac
done

summary first_frame_ms "time from exec to first frame" 1 ms
summary rss_kib "resident memory at first frame" 1024 MiB
summary peak_rss_kib "peak resident memory" 1024 MiB
