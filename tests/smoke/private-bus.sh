# Sourced first by the scripts that need a D-Bus session of their own (the
# accessibility runs): runs the calling script again inside dbus-run-session, with a
# HOME and runtime folder of its own from the start, so that the accessibility bus the
# session starts keeps its socket there and never meets another run's (by default it
# lies under ~/.cache/at-spi, one for every session of the user). Inside the session,
# returns at once. Exits 77 (skipped) without dbus-run-session.
# Usage: source private-bus.sh "$0" "$@"
if [ -z "${QUORBELIX_PRIVATE_BUS:-}" ]; then
    command -v dbus-run-session >/dev/null 2>&1 || { echo "skipped: dbus-run-session is not installed"; exit 77; }
    bus_home=$(mktemp -d "${TMPDIR:-/tmp}/quorbelix-bus.XXXXXX")
    mkdir -p "$bus_home/runtime" "$bus_home/cache"
    chmod 700 "$bus_home/runtime"
    bus_status=0
    HOME=$bus_home XDG_RUNTIME_DIR=$bus_home/runtime XDG_CACHE_HOME=$bus_home/cache QUORBELIX_PRIVATE_BUS=1 \
        dbus-run-session -- bash "$@" 2> >(grep -v '^dbus-daemon\|SpiRegistry' >&2) || bus_status=$?
    rm -rf "$bus_home"
    exit "$bus_status"
fi
