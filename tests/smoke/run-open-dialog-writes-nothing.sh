#!/usr/bin/env bash
# The viewer writes no files, its Open dialog included: on an Xvfb of its own, inside a
# D-Bus session of its own as a desktop has one (its services, dconf among them, see
# the same HOME), with a scratch HOME laid out as a desktop's is (~/.config,
# ~/.local/share and GTK's ~/.config/gtk-3.0 there, every XDG folder at its default
# place under HOME, GSettings on its usual backend), a database opened through GTK's
# real chooser leaves nothing new or changed under HOME once the program has ended.
# GTK's chooser used to record the file in ~/.local/share/recently-used.xbel and its
# own state (window size, sort order ...) in ~/.config/dconf/user.
# Exits 77 (skipped) when a tool it needs is not installed.
# Usage: run-open-dialog-writes-nothing.sh <viewer> <sample database tool> <window-manager request helper>
set -euo pipefail

program_under_test=$1
make_sample=$2
wm_request=$3

source "$(dirname "$0")/xvfb-session.sh"
source "$(dirname "$0")/viewer-session.sh"
require_tools Xvfb xdotool xwininfo import convert compare dbus-run-session
artifacts=$work/shots
mkdir -p "$artifacts" "$work/files"
program_may_end() { [ "${leaving:-}" = yes ]; }
on_failure() {
    echo "--- the viewer's standard error:"
    tail -n 40 "$work/err" 2>/dev/null || true
}

"$make_sample" --rows 100 "$work/files/sample.db" >/dev/null
start_xvfb
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME GSETTINGS_BACKEND
mkdir -p "$HOME/.config/gtk-3.0" "$HOME/.local/share" "$HOME/.cache"

# Every file and folder under HOME with its size and time of change.
home_listing() { find "$HOME" -printf '%p %y %s %C@\n' | sort; }
# The session starts with the program, once HOME is the scratch one; without a session
# D-Bus's autolaunch would write ~/.dbus itself.
viewer=dbus-run-session
start_viewer -- "$program_under_test"
sleep 1
home_listing >"$work/home-before"
open_database "$work/files/sample.db"
leaving=yes
"$wm_request" "$window" close
status=0
wait "$program" || status=$?
program=
[ "$status" -eq 1 ] || fail "the viewer ended with $status after the close box, not 1"
# The session's services (dconf) write a moment after they are asked.
sleep 1
home_listing >"$work/home-after"
if ! diff "$work/home-before" "$work/home-after" >"$work/home-changes"; then
    echo "--- changed under HOME (< before, > after):"
    cat "$work/home-changes"
    fail "opening a file through the Open dialog wrote under HOME"
fi
echo "passed: a file opened through GTK's chooser left nothing new under HOME"
