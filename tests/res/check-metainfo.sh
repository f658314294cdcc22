#!/usr/bin/env bash
# The software centre's entry passes `appstreamcli validate --no-net` (warnings fail
# it, as they would a distribution's check), names the desktop entry the resources
# install as its launchable, and carries the build's version as its release.
# Exits 77 (skipped) without appstreamcli.
# Usage: check-metainfo.sh <metainfo file> <desktop entry> <version>
set -uo pipefail
metainfo=$1 entry=$2 version=$3
command -v appstreamcli >/dev/null || { echo "skipped: appstreamcli is not installed"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
output=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $output"
grep -qF "<launchable type=\"desktop-id\">$(basename "$entry")</launchable>" "$metainfo" ||
    fail "the launchable is not $(basename "$entry")"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "no release entry for version $version"
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "the file is not named after its id $id"
echo "metainfo valid: $id $version"
