#!/usr/bin/env bash
# The desktop entry passes desktop-file-validate without a word (the tool exits 0 even
# on errors it calls "will be fatal in the future", so its output counts too) and
# keeps what the program needs: it starts the program with no file argument and
# claims no file type, since the program ignores its command line; its icon is the
# theme icon the resources install. Exits 77 (skipped) without desktop-file-validate.
# Usage: check-desktop-entry.sh <desktop entry>
set -uo pipefail
entry=$1
command -v desktop-file-validate >/dev/null || { echo "skipped: desktop-file-validate is not installed"; exit 77; }

fail() { echo "FAIL: $*"; exit 1; }
output=$(desktop-file-validate "$entry" 2>&1)
status=$?
[ "$status" -eq 0 ] && [ -z "$output" ] || fail "desktop-file-validate (status $status): $output"

# value <key>: the key's value in the [Desktop Entry] group; fails when it is absent.
value() {
    awk -F= -v key="$1" '/^\[/ { group = $0 } group == "[Desktop Entry]" && $1 == key { sub(/^[^=]*=/, ""); print; found = 1 }
        END { exit !found }' "$entry"
}
[ "$(value Type)" = Application ] || fail "Type is not Application"
[ "$(value Name)" = quorbelix ] || fail "Name is not the window's title, quorbelix"
value Comment >/dev/null || fail "no Comment"
[ "$(value Exec)" = quorbelix ] || fail "Exec is not the bare program name: $(value Exec)"
[ "$(value Icon)" = quorbelix ] || fail "Icon is not the theme icon quorbelix"
[ "$(value Categories)" = "Development;Database;" ] || fail "Categories: $(value Categories)"
[ "$(value Terminal)" = false ] || fail "Terminal is not false"
! value MimeType >/dev/null || fail "claims file types though the program opens files only through its Open dialog"
echo "desktop entry valid: $entry"
