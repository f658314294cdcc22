#!/usr/bin/env bash
# The scalable icon is the same picture as the pixel icon: rendered at 32 pixels it
# gives the 32-pixel image pixel for pixel, and at 256 the 256-pixel one (the pixel
# art enlarged with square, crisp pixels). Exits 77 (skipped) without rsvg-convert or
# ImageMagick's compare.
# Usage: check-scalable-icon.sh <icon theme folder>
set -uo pipefail
theme=$1
command -v rsvg-convert >/dev/null && command -v compare >/dev/null ||
    { echo "skipped: rsvg-convert or compare is not installed"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/quorbelix-icon.XXXXXX")
trap 'rm -rf "$work"' EXIT
svg=$theme/scalable/apps/quorbelix.svg
[ -f "$svg" ] || fail "no $svg"
for size in 32 256; do
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$work/$size.png" || fail "rsvg-convert cannot render $svg"
    differing=$(compare -metric AE "$work/$size.png" "$theme/${size}x$size/apps/quorbelix.png" null: 2>&1)
    [ "$differing" = 0 ] || fail "at $size pixels $differing pixels differ from the ${size}x$size icon"
done
echo "the scalable icon renders as the 32 and 256 pixel icons"
