#!/usr/bin/env bash
# The Debian package as a user meets it: lintian reports no error (its other tags are
# printed), `dpkg -i` installs it, the program then runs from /usr/bin without a
# display (one line on standard error, the no-display status) and under an Xvfb of its
# own (a window titled quorbelix with its 32 and 16 pixel icons, closed by the close
# box with status 1), `man` finds its page without a warning, and `dpkg -r` removes
# every file the package installed. It changes the machine's package database, so it
# runs only as root (CI) and removes the package again on every exit path.
# Usage: check-deb.sh <package.deb> <window-manager request helper> <artefact folder>
set -uo pipefail
package=$1 wm_request=$2 artifacts=$3
tests=$(cd "$(dirname "$0")/.." && pwd)
source "$tests/smoke/xvfb-session.sh"
source "$tests/support/program-window.sh"
require_tools lintian dpkg Xvfb xdotool xprop import convert man
[ "$(id -u)" -eq 0 ] || { echo "skipped: installing a package needs root"; exit 77; }
[ -f "$package" ] || fail "no package at $package"
name=$(dpkg-deb -f "$package" Package)
dpkg-query -W "$name" >/dev/null 2>&1 && fail "$name is installed already; remove it before this check"

installed=
remove_package() {
    [ -z "$installed" ] || dpkg -r "$name" >"$work/remove.log" 2>&1 || cat "$work/remove.log"
    installed=
}
on_failure() {
    echo "--- the program's standard error:"
    tail -n 20 "$work/err" 2>/dev/null || true
    remove_package
}

echo "--- lintian"
lintian --fail-on error --tag-display-limit 0 "$package" 2>&1 | grep -v "running with root privileges" | tee "$work/lintian.log"
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian reports an error"

dpkg -i "$package" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "dpkg -i failed"; }
installed=yes
dpkg -L "$name" >"$work/files.all"
while IFS= read -r path; do [ -d "$path" ] || echo "$path"; done <"$work/files.all" >"$work/files"
for expected in /usr/bin/quorbelix /usr/share/applications/quorbelix.desktop \
    /usr/share/icons/hicolor/32x32/apps/quorbelix.png /usr/share/icons/hicolor/scalable/apps/quorbelix.svg \
    /usr/share/metainfo/org.quorbelix.quorbelix.metainfo.xml /usr/share/man/man1/quorbelix.1.gz \
    /usr/share/doc/quorbelix/copyright /usr/share/doc/quorbelix/changelog.gz; do
    grep -qxF "$expected" "$work/files" || fail "the package does not install $expected"
    [ -f "$expected" ] || fail "$expected is listed but not on disk"
done
echo "installed $(wc -l <"$work/files") files"

man --warnings quorbelix >/dev/null 2>"$work/man.err"
[ ! -s "$work/man.err" ] || fail "man quorbelix warns: $(cat "$work/man.err")"

mkdir -p "$work/home"
env -i PATH=/usr/bin:/bin HOME="$work/home" quorbelix >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 2 ] || fail "without a display the program exited with $status, expected 2"
[ ! -s "$work/out" ] || fail "printed on standard output: $(cat "$work/out")"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "expected one line on standard error, got: $(cat "$work/err")"
[ "$(command -v quorbelix)" = /usr/bin/quorbelix ] || fail "quorbelix on PATH is $(command -v quorbelix), not /usr/bin's"

start_xvfb
env -i PATH=/usr/bin:/bin HOME="$HOME" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
    GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 GDK_BACKEND=x11 /usr/bin/quorbelix >"$work/out" 2>"$work/err" &
program=$!
wait_for_program_window
mkdir -p "$artifacts"
import -window root "$artifacts/installed-package.png" 2>/dev/null || true
close_program_window "$wm_request"

remove_package
left=()
while IFS= read -r path; do [ ! -e "$path" ] || left+=("$path"); done <"$work/files"
[ "${#left[@]}" -eq 0 ] || fail "dpkg -r left: ${left[*]}"
[ "$(dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null)" != installed ] || fail "$name is still installed"
echo "the package installed, ran from /usr/bin (no display -> 2, close box -> 1) and was removed without a trace"
