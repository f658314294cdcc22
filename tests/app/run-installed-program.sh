#!/usr/bin/env bash
# The installed program runs from its prefix alone: `cmake --install` into a staging
# folder, then the program is started with a clean environment inside a mount
# namespace in which the source and build trees are empty, so that any file of
# theirs it reached for would be missing. Without a display it prints one line on
# standard error and exits with its no-display status; under an Xvfb of its own it
# shows its window titled "quorbelix" with the class icons (32 and 16 pixels) taken
# from its built-in resources, and the close box ends it with status 1. Exits 77
# (skipped) when the trees cannot be hidden (no mount namespace) or a tool is missing.
# Usage: run-installed-program.sh <cmake> <build folder> <source folder> <window-manager request helper>
#        <artefact folder> <no-display status>
set -uo pipefail
cmake=$1 build=$2 source=$3 wm_request=$4 artifacts=$5 no_display_status=$6
source "$source/tests/smoke/xvfb-session.sh"
source "$source/tests/support/staged-install.sh"
source "$source/tests/support/program-window.sh"
require_tools unshare mount Xvfb xdotool xprop import convert
case $work/ in
"$(realpath "$source")"/* | "$(realpath "$build")"/*) fail "the scratch folder $work lies inside a tree the test hides" ;;
esac
unshare -m true 2>/dev/null || { echo "skipped: no mount namespace here (unshare -m), so the trees cannot be hidden"; exit 77; }

stage=$work/stage prefix="/opt/quorbelix test"
staged_install "$cmake" "$build" "$stage" "$prefix" "$work/manifest" || fail "cmake --install failed"
installed=$stage$prefix/bin/quorbelix
[ -x "$installed" ] || fail "$prefix/bin/quorbelix is not installed"
grep -qxF "$prefix/bin/quorbelix" "$work/manifest" || fail "install_manifest.txt does not list the program"
exec_name=$(sed -n 's/^Exec=//p' "$stage$prefix/share/applications/quorbelix.desktop")
[ -x "$stage$prefix/bin/$exec_name" ] || fail "the menu entry starts \"$exec_name\", which is not in $prefix/bin"

# A sanitizer build's options go in too, with its leak suppressions copied out of the
# source tree that the program must not see.
hidden_base=()
[ -z "${ASAN_OPTIONS:-}" ] || hidden_base+=("ASAN_OPTIONS=$ASAN_OPTIONS")
[ -z "${UBSAN_OPTIONS:-}" ] || hidden_base+=("UBSAN_OPTIONS=$UBSAN_OPTIONS")
if [ -n "${LSAN_OPTIONS:-}" ]; then
    suppressions=$(printf '%s\n' "$LSAN_OPTIONS" | tr ':' '\n' | sed -n 's/^suppressions=//p')
    [ -z "$suppressions" ] || cp "$suppressions" "$work/leak-suppressions.txt"
    hidden_base+=("LSAN_OPTIONS=$(printf '%s' "$LSAN_OPTIONS" | sed "s|suppressions=[^:]*|suppressions=$work/leak-suppressions.txt|")")
fi

# hidden <command...>: runs the command with the source and build trees hidden under
# empty folders and with no environment but what is given here and in $hidden_env.
hidden_env=()
hidden() {
    # The source tree first: a build folder inside it is gone with it.
    unshare -m sh -c 'mount -t tmpfs none "$1" && { [ ! -d "$2" ] || mount -t tmpfs none "$2"; } &&
        shift 2 && cd / && exec "$@"' \
        hide "$(realpath "$source")" "$(realpath "$build")" env -i PATH=/usr/bin:/bin HOME="$work/home" ${hidden_base[@]+"${hidden_base[@]}"} \
        ${hidden_env[@]+"${hidden_env[@]}"} "$@"
}
mkdir -p "$work/home"
failure=$(hidden true 2>&1) || fail "cannot hide the trees: $failure"
for tree in "$source" "$build"; do
    left=$(hidden sh -c '[ ! -e "$1" ] || ls -A "$1"' look "$(realpath "$tree")")
    [ -z "$left" ] || fail "$tree is still visible inside the namespace"
done

hidden "$installed" >"$work/out" 2>"$work/err"
status=$?
echo "without a display: exit status $status; standard error: $(cat "$work/err")"
[ "$status" -eq "$no_display_status" ] || fail "expected exit status $no_display_status without a display"
[ ! -s "$work/out" ] || fail "printed on standard output: $(cat "$work/out")"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "expected one line on standard error"

start_xvfb
hidden_env=(DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 GDK_BACKEND=x11)
on_failure() { echo "--- the program's standard error:"; tail -n 20 "$work/err" 2>/dev/null || true; }
hidden "$installed" >"$work/out" 2>"$work/err" &
program=$!
wait_for_program_window
# A light block inside the window's place, where the screen's ground is black: the
# frame drew itself there.
mkdir -p "$artifacts"
shot=$artifacts/installed-program.png
window_drawn() {
    import -window root "$shot" 2>/dev/null &&
        convert "$shot" -crop 8x8+150+300 +repage -format "%[fx:minima.r>0.8&&minima.g>0.8&&minima.b>0.8]" info: |
        grep -qx 1
}
wait_until "the window drawn at its place on the screen" window_drawn
close_program_window "$wm_request"
echo "the installed program ran from $prefix with the trees hidden: no display -> $no_display_status, close box -> 1"
