# Sourced by the smoke scripts: an Xvfb of their own on a free display, a fresh
# HOME and XDG folders, and a cleanup that ends the program under test and the
# server on every exit path. Exits 77 (skipped) when a tool the caller names is
# not installed. After `start_xvfb`, DISPLAY names the new server (a 1024x768 screen
# unless the caller sets xvfb_screen, e.g. 1600x1200x24).
# Provides: require_tools, fail, wait_until, start_xvfb, start_window_manager
# (openbox, for the runs that need one), pixel and shot_matches for screenshots,
# and for a program started with its output
# in "$work/out" and "$work/err": printed, printed_times, expect_printed, and an
# on_failure that shows both. The caller sets `program` to the pid it starts, so
# that cleanup and wait_until can watch it; it may define its own `on_failure`, and
# `program_may_end` for when its program ends on purpose (by default once it
# printed "exit 0").

require_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "skipped: $tool is not installed"
            exit 77
        fi
    done
}

work=$(mktemp -d "${TMPDIR:-/tmp}/quorbelix-smoke.XXXXXX")
xvfb=
window_manager=
program=
cleanup() {
    local status=$?
    trap - EXIT INT TERM
    local process
    for process in "$program" "$window_manager" "$xvfb"; do
        if [ -n "$process" ] && kill -0 "$process" 2>/dev/null; then
            kill "$process" 2>/dev/null || true
            wait "$process" 2>/dev/null || true
        fi
    done
    if [ "$status" -ne 0 ] && declare -F on_failure >/dev/null; then
        on_failure
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
    echo "FAIL: $*"
    exit 1
}

# pixel <shot> <x> <y> [offset]: the colour (RRGGBB) of a screenshot at a point
# given in logical units; the screen has `scale` pixels for each (1 unless set).
pixel() {
    local factor=${scale:-1}
    convert "$1" -format "%[hex:u.p{$(($2 * factor + ${4:-0})),$(($3 * factor + ${4:-0}))}]" info:
}
# shot_matches <shot> <x> <y> <RRGGBB>: a screenshot taken now shows the colour there.
shot_matches() {
    import -window root "$1"
    [ "$(pixel "$1" "$2" "$3")" = "$4" ]
}

# The program's lines on standard output.
printed() { grep -qxF -- "$1" "$work/out"; }
printed_times() { [ "$(grep -cxF -- "$1" "$work/out")" -ge "$2" ]; }
expect_printed() { wait_until "the program to print '$1'" printed "$1"; }
program_may_end() { printed "exit 0"; }
on_failure() {
    echo "--- what the program printed:"
    grep -vxF paint "$work/out" 2>/dev/null || true
    echo "--- its standard error:"
    tail -n 40 "$work/err" 2>/dev/null || true
}

# The program under test has ended on its own (a wait for it can stop early).
# A caller whose program may end on purpose defines program_may_end to say when.
program_died() {
    [ -n "$program" ] && ! kill -0 "$program" 2>/dev/null &&
        ! { declare -F program_may_end >/dev/null && program_may_end; }
}

# Polls for a condition; gives up after 15 s, or at once when the program under
# test has died.
wait_until() {
    local what=$1
    shift
    for _ in $(seq 150); do
        if "$@"; then
            return 0
        fi
        program_died && fail "the program ended while waiting for $what"
        sleep 0.1
    done
    fail "gave up waiting for $what"
}

start_xvfb() {
    mkdir -p "$work/home" "$work/config" "$work/cache" "$work/data" "$work/runtime"
    chmod 700 "$work/runtime"
    export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
    export XDG_RUNTIME_DIR=$work/runtime GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 GDK_BACKEND=x11
    export FONTCONFIG_FILE=${FONTCONFIG_FILE:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/fonts.conf}
    unset WAYLAND_DISPLAY
    # Xvfb picks a free display number itself and writes it to fd 3 once it is ready.
    # -noreset: without it the server resets whenever its last client leaves, and a
    # program connecting just then is refused.
    Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1024x768x24}" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    xvfb_ready() {
        kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        [ -s "$work/display" ]
    }
    wait_until "Xvfb" xvfb_ready
    export DISPLAY=:$(head -n 1 "$work/display")
}

# A window manager on the server, for what only one can do: minimise, maximise and
# restore on request. openbox with its default configuration; ready once it has
# announced itself on the root window (EWMH _NET_SUPPORTING_WM_CHECK).
start_window_manager() {
    openbox --sm-disable >"$work/window-manager.log" 2>&1 &
    window_manager=$!
    window_manager_ready() {
        kill -0 "$window_manager" 2>/dev/null ||
            fail "the window manager did not start: $(cat "$work/window-manager.log")"
        xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"
    }
    wait_until "the window manager" window_manager_ready
}
