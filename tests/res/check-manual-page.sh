#!/usr/bin/env bash
# The manual page formats without a warning from man or groff, as its installed,
# compressed copy does, and has the sections a user looks for.
# Exits 77 (skipped) without man or groff.
# Usage: check-manual-page.sh <page source> <installed compressed page>
set -uo pipefail
page=$1 compressed=$2
command -v man >/dev/null && command -v groff >/dev/null || { echo "skipped: man or groff is not installed"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns: $warnings"
warnings=$(groff -ww -man -z "$page" 2>&1)
[ -z "$warnings" ] || fail "groff warns: $warnings"
gzip -dc "$compressed" | cmp -s - "$page" || fail "$compressed is not the page compressed"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS "EXIT STATUS" FILES BUGS; do
    grep -qx "\.SH \"\?$section\"\?" "$page" || fail "no section $section"
done
echo "manual page formats cleanly: $page"
