#!/usr/bin/env bash
# The resource script the Windows link takes holds the same resources as the .res:
# windres compiles the script into a .res equal to ours byte for byte, and into a
# COFF object with a resource section.
# Usage: check-windows-resources.sh <write_windows_resources> <windres>
set -uo pipefail
writer=$1 windres=$2
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quorbelix-res.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$writer" "$work/program.res" amd64 || fail "the writer failed"
timeout 60 "$windres" -J rc -O res "$work/program.rc" -o "$work/windres.res" || fail "windres cannot compile the script"
cmp "$work/program.res" "$work/windres.res" || fail "windres's .res of the script differs from ours"
timeout 60 "$windres" -J rc -O coff "$work/program.rc" -o "$work/program.o" || fail "windres cannot make the object"
objdump -h "$work/program.o" 2>/dev/null | grep -q '\.rsrc' || x86_64-w64-mingw32-objdump -h "$work/program.o" | grep -q '\.rsrc' ||
    fail "the object has no resource section"
echo "windres compiles the script into the same $(stat -c %s "$work/program.res")-byte .res and an object"
