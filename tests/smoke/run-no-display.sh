#!/usr/bin/env bash
# Started without a display, a program of the platform says so in one line on
# standard error, prints nothing else and exits with status 2.
# Usage: run-no-display.sh <program>
set -uo pipefail
work=$(mktemp -d "${TMPDIR:-/tmp}/quorbelix-nodisplay.XXXXXX")
trap 'rm -rf "$work"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY "$1" >"$work/out" 2>"$work/err"
status=$?
echo "exit status $status; standard error:"
cat "$work/err"
[ "$status" -eq 2 ] || { echo "FAIL: expected exit status 2"; exit 1; }
[ ! -s "$work/out" ] || { echo "FAIL: printed on standard output:"; cat "$work/out"; exit 1; }
[ "$(wc -l <"$work/err")" -eq 1 ] || { echo "FAIL: expected exactly one line on standard error"; exit 1; }
grep -qi display "$work/err" || { echo "FAIL: the line does not mention the display"; exit 1; }
