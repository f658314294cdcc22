#!/usr/bin/env bash
# `cmake --install` puts the desktop's files of the program where desktops look under
# the prefix: each icon size in share/icons/hicolor/<size>x<size>/apps and the scalable
# one in share/icons/hicolor/scalable/apps, the menu entry in share/applications, the
# software centre's entry in share/metainfo, the manual page in share/man/man1 and the
# package's documents in share/doc/quorbelix, byte for byte as committed or built;
# the entry's icon is found in the installed theme; and the README's uninstall (remove every file install_manifest.txt
# lists) leaves no file behind. The prefix holds a space, as a user's may.
# Usage: check-install.sh <cmake> <build folder> <source folder>
set -uo pipefail
cmake=$1 build=$2 source=$3
source "$source/tests/support/staged-install.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/quorbelix-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

stage=$work/stage prefix="/opt/quorbelix test"
staged_install "$cmake" "$build" "$stage" "$prefix" "$work/manifest" || fail "cmake --install failed"
root=$stage$prefix

expected=("share/applications/quorbelix.desktop")
for icon in "$source"/res/icons/hicolor/*/apps/quorbelix.png "$source"/res/icons/hicolor/scalable/apps/quorbelix.svg; do
    expected+=("share/icons/hicolor/${icon#"$source/res/icons/hicolor/"}")
done
[ "${#expected[@]}" -gt 2 ] || fail "no icon in res/icons/hicolor"
expected+=("share/metainfo/org.quorbelix.quorbelix.metainfo.xml" "share/man/man1/quorbelix.1.gz"
    "share/doc/quorbelix/copyright" "share/doc/quorbelix/changelog.gz")
for file in "${expected[@]}"; do
    case $file in
    share/applications/*) committed=$source/res/desktop/${file##*/} ;;
    share/metainfo/* | share/man/man1/* | share/doc/quorbelix/changelog.gz) committed=$build/res/${file##*/} ;;
    share/doc/quorbelix/copyright) committed=$source/res/debian/copyright ;;
    *) committed=$source/res/icons/hicolor/${file#share/icons/hicolor/} ;;
    esac
    [ -f "$root/$file" ] || fail "$prefix/$file is not installed"
    cmp -s "$committed" "$root/$file" || fail "$prefix/$file differs from $committed"
    grep -qxF "$prefix/$file" "$work/manifest" || fail "install_manifest.txt does not list $prefix/$file"
done

icon=$(sed -n 's/^Icon=//p' "$root/share/applications/quorbelix.desktop")
[ -f "$root/share/icons/hicolor/48x48/apps/$icon.png" ] ||
    fail "the entry's icon \"$icon\" is not in the theme at 48x48, the size every desktop falls back to"

# Uninstall as the README says; nothing the install made may stay.
while IFS= read -r file; do
    [ -n "$file" ] && rm -f -- "$stage$file"
done <"$work/manifest"
left=$(find "$stage" -type f -o -type l)
[ -z "$left" ] || fail "files left after removing what install_manifest.txt lists: $left"
echo "installed ${#expected[@]} desktop and document files under $prefix, and removed them again"
