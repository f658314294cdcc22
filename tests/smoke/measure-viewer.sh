#!/usr/bin/env bash
# Prints figures of the viewer itself on the GTK host, on an Xvfb of its own, and
# asserts none of them. Each of `runs` runs starts the program twice: once under the
# first-frame probe (the time from exec to the first painted frame, seen as the
# toolbar's last button on screen, and the resident memory then), and once to use:
# the CPU time and wake-ups (voluntary context switches of every thread) over
# `idle_seconds` (10) of idling at the start; the resident memory once a sample database of `rows` rows
# is open in the tree through GTK's file chooser; and with its big table's page
# scrolled to the end by End, the resident memory, its peak and the idling
# again. After the runs, min/median/max of each. Fails only when a step does not
# happen. Exits 77 (skipped) when a tool it needs is not installed.
# Usage: measure-viewer.sh <viewer> <sample database tool> <first-frame probe> [runs] [rows] [idle_seconds]
set -euo pipefail

viewer=$1
make_sample=$2
probe=$3
runs=${4:-5}
rows=${5:-10000000}
idle_seconds=${6:-10}

source "$(dirname "$0")/xvfb-session.sh"
source "$(dirname "$0")/figures.sh"
source "$(dirname "$0")/viewer-session.sh"
require_tools Xvfb xdotool xprop xwininfo import convert compare
artifacts=$work/shots
mkdir -p "$artifacts" "$work/files"
on_failure() {
    echo "--- the viewer's standard error:"
    tail -n 40 "$work/err" 2>/dev/null || true
}

sample="$work/files/sample.db"
echo "making a sample database with $rows rows in numbers"
"$make_sample" --rows "$rows" "$sample" >/dev/null
start_xvfb

# status_kib <field>: a field of the program's /proc status in KiB (VmRSS, VmHWM).
status_kib() { awk -v field="$1:" '$1 == field { print $2 }' "/proc/$program/status"; }
# idle_figures: CPU milliseconds and voluntary context switches of the program over
# idle_seconds with no input.
idle_figures() {
    local ticks=$(getconf CLK_TCK) before_cpu after_cpu before_switches after_switches
    cpu() { awk '{ print $14 + $15 }' "/proc/$program/stat"; }
    # Every thread's (GLib's own included).
    switches() { cat /proc/"$program"/task/*/status | awk '$1 == "voluntary_ctxt_switches:" { n += $2 } END { print n }'; }
    before_cpu=$(cpu) before_switches=$(switches)
    sleep "$idle_seconds"
    after_cpu=$(cpu) after_switches=$(switches)
    echo "idle_cpu_ms $(((after_cpu - before_cpu) * 1000 / ticks)) idle_wakeups $((after_switches - before_switches))"
}

echo "$runs runs of $viewer"
: >"$work/figures"
for run in $(seq "$runs"); do
    # Every start is the first GTK program on the display (see measure-start.sh).
    xprop -root -remove GDK_VISUALS 2>/dev/null
    start=$("$probe" "$about_button_x" "$toolbar_y" FFFF00 "$viewer") || fail "run $run showed no first frame"
    start=${start/first_frame_ms/start_ms}
    start=${start/rss_kib/start_rss_kib}
    start=${start/peak_rss_kib/start_peak_rss_kib}
    # The probe ended its program; this one stays for the rest of the run.
    start_viewer
    # Let the start settle (the first frame, the idle step) before counting.
    sleep 1
    start_idle=$(idle_figures)
    start_idle=${start_idle//idle_/start_idle_}
    open_database "$sample"
    sleep 1
    opened_memory="opened_rss_kib $(status_kib VmRSS)"
    open_numbers_page
    xdotool mousemove 400 250 click 1
    sleep 0.3
    xdotool key End
    wait_until "the thumb at the bottom after End" thumb_at_bottom
    sleep 1
    end_memory="end_rss_kib $(status_kib VmRSS) end_peak_rss_kib $(status_kib VmHWM)"
    end_idle=$(idle_figures)
    end_idle=${end_idle//idle_/end_idle_}
    line="$start $start_idle $opened_memory $end_memory $end_idle"
    echo "run $run: $line"
    echo "$line" >>"$work/figures"
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=
done

summary start_ms "time from exec to first frame" 1 ms
summary start_rss_kib "resident memory at first frame" 1024 MiB
summary start_idle_cpu_ms "CPU over ${idle_seconds} s idle at the start" 1 ms
summary start_idle_wakeups "wake-ups over ${idle_seconds} s idle at the start" 1 ""
summary opened_rss_kib "resident memory, the database open in the tree (the chooser gone)" 1024 MiB
summary end_rss_kib "resident memory, $rows rows scrolled to the end" 1024 MiB
summary end_peak_rss_kib "peak resident memory, $rows rows scrolled to the end" 1024 MiB
summary end_idle_cpu_ms "CPU over ${idle_seconds} s idle at the end" 1 ms
summary end_idle_wakeups "wake-ups over ${idle_seconds} s idle at the end" 1 ""
