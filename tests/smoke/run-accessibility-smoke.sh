#!/usr/bin/env bash
# The viewer read and driven through AT-SPI alone on a real display
# (accessibility_smoke.py): a private session bus, the accessibility bus it starts,
# the viewer with GTK's accessibility bridge on (NO_AT_BRIDGE unset), and the sample
# database opened through GTK's chooser. Exits 77 (skipped) when a tool it needs is
# not installed; the viewer must end with 1 (File > Exit).
# Usage: run-accessibility-smoke.sh <viewer> <sample database tool>
set -euo pipefail

viewer=$1
make_sample=$2

source "$(dirname "$0")/private-bus.sh" "$0" "$@"

source "$(dirname "$0")/xvfb-session.sh"
require_tools Xvfb xdotool
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "skipped: at-spi2-core is not installed"; exit 77; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: python3-pyatspi is not installed"; exit 77; }

# File > Exit ends it on purpose.
program_may_end() { [ "${leaving:-}" = yes ]; }
# GTK's file chooser leaks a string now and then (see run-viewer-smoke.sh): in this run
# too, leaks allocated inside GLib are not reported.
{ cat "$(dirname "$0")/../leak-suppressions.txt"; echo "leak:libglib-2.0.so"; } >"$work/leak-suppressions.txt"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/leak-suppressions.txt"
mkdir -p "$work/files"
sample="$work/files/sample.db"
"$make_sample" --rows 1000 "$sample" >/dev/null
start_xvfb
unset NO_AT_BRIDGE
"$viewer" >"$work/out" 2>"$work/err" &
program=$!
leaving=yes
/usr/bin/python3 "$(dirname "$0")/accessibility_smoke.py" "$sample" "$program"
status=0
wait "$program" || status=$?
program=
[ "$status" = 1 ] || fail "the viewer ended with $status, not 1"
