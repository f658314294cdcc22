# Sourced by the smoke scripts of the viewer itself, after xvfb-session.sh: starts the
# program on the Xvfb, opens a database through GTK's real file chooser, and reads
# the screen. Without a window manager the main window sits where the program puts
# it, at (100, 100), 600 by 400, with no frame around it; the places below are in
# screen pixels.
# Provides: start_viewer, shoot, pixel, region_changed, dark_pixels, thumb_top,
# tree_shows_text, popups, dialog_open, keys_to, open_database, open_numbers_page,
# thumb_at_bottom; the caller sets `viewer` (the program) and `artifacts`.

# The command bar's items and the toolbar, on their rebar bands.
file_menu_x=125 edit_menu_x=158
about_button_x=306 toolbar_y=140
# The database tree (the left pane; the tab window of pages is right of it).
tree_left=102 tree_top=157 tree_width=196 tree_height=318
# In a page: the header row, the first list row (rows are 19 pixels high) and the
# vertical scroll bar's column and track.
header_top=160 header_height=21 first_row_top=184 row_height=19 rows_left=306 rows_width=370
scroll_bar_x=685 scroll_track_top=178 scroll_track_bottom=434

# start_viewer [arguments...]: starts the program, waits for its window and its first
# frame (the tree's white), and sets `window`.
start_viewer() {
    "$viewer" "$@" >"$work/out" 2>"$work/err" &
    program=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^quorbelix$' | head -n 1) || true
    [ -n "$window" ] || fail "no window titled 'quorbelix' appeared"
    wait_until "the first frame" colour_at "$work/first.png" 150 300 FFFFFF
}

# shoot <name>: a screenshot of the whole screen, kept in the artefact folder.
shoot() {
    import -window root "$artifacts/viewer-$1.png"
}

# pixel <png> <x> <y>: the colour there as RRGGBB.
pixel() { convert "$1" -format "%[hex:u.p{$2,$3}]" info:; }
colour_at() {
    import -window root "$1"
    [ "$(pixel "$1" "$2" "$3")" = "$4" ]
}

# region_changed <before png> <after png> <width> <height> <left> <top>: at least one
# pixel of the region differs.
region_changed() {
    local differing
    differing=$(compare -metric AE \( "$1" -crop "$3x$4+$5+$6" +repage \) \( "$2" -crop "$3x$4+$5+$6" +repage \) \
        null: 2>&1 || true)
    # The count of differing pixels, or compare's complaint.
    [[ ${differing%% *} =~ ^[0-9]+$ ]] || fail "cannot compare $1 with $2: $differing"
    [ "${differing%% *}" != 0 ]
}

# dark_pixels <png> <width> <height> <left> <top>: how many pixels of the region are
# darker than mid grey (text).
dark_pixels() {
    convert "$1" -crop "$2x$3+$4+$5" +repage -colorspace gray -threshold 50% -negate \
        -format "%[fx:round(mean*w*h)]" info:
}
tree_shows_text() {
    import -window root "$work/tree.png"
    [ "$(dark_pixels "$work/tree.png" "$tree_width" "$tree_height" "$tree_left" "$tree_top")" -gt 20 ]
}

# thumb_top <png>: the first row of the vertical scroll bar's thumb (its light grey
# CDCDCD), or nothing when no thumb shows.
thumb_top() {
    convert "$1" -crop "1x$((scroll_track_bottom - scroll_track_top))+$scroll_bar_x+$scroll_track_top" +repage txt:- |
        awk -v top="$scroll_track_top" -F '[,: ]+' '!found && /#CDCDCD/ { print top + $2; found = 1 }'
}

# popups: the geometry (WxH+X+Y) of each override-redirect window on screen, one a
# line: the program's popup menus, tooltips and drop-downs.
popups() {
    local child
    for child in $(xwininfo -root -children | awk '$1 ~ /^0x/ { print $1 }'); do
        xwininfo -id "$child" 2>/dev/null |
            awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } /Width:/ { w = $NF }
                 /Height:/ { h = $NF } /Map State: IsViewable/ { shown = 1 } /Override Redirect State: yes/ { popup = 1 }
                 END { if (shown && popup) print w "x" h "+" x "+" y }'
    done
}

# open_numbers_page: a double click on the table numbers (the tree's fourth row)
# opens its page; done once the page shows rows, every second one tinted. The
# screenshot that showed them is $work/page.png.
open_numbers_page() {
    xdotool mousemove 180 216 click --repeat 2 --delay 80 1
    wait_until "the page of numbers" page_shows_rows
}
page_shows_rows() {
    import -window root "$work/page.png"
    [ "$(pixel "$work/page.png" 660 210)" = C0F0F4 ] &&
        [ "$(dark_pixels "$work/page.png" "$rows_width" 260 "$rows_left" "$first_row_top")" -gt 200 ]
}
# thumb_at_bottom: the page's scroll thumb is at the end of its track (the screenshot
# is $work/now.png).
thumb_at_bottom() {
    import -window root "$work/now.png"
    local top
    top=$(thumb_top "$work/now.png")
    [ -n "$top" ] && [ "$top" -gt $((scroll_track_bottom - 20)) ]
}

dialog_open() { [ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true)" ]; }
# keys_to <title> <key>...: keys to the window of that title, the pointer moved over
# its middle first (without a window manager the keyboard focus follows the pointer).
keys_to() {
    local title=$1 found x y width height
    shift
    found=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) || true
    [ -n "$found" ] || return 1
    eval "$(xdotool getwindowgeometry --shell "$found")"
    x=$((X + WIDTH / 2)) y=$((Y + HEIGHT / 2))
    xdotool mousemove "$x" "$y" key "$@"
}

# open_database <path>: File > Open by its accelerator, the path typed into GTK's
# chooser, until the tree lists the database. The chooser completes a path inline
# while it is typed, and on a busy machine that completion can race the keys (the
# entry then holds another path, or drops the Return). The file name is typed first
# and the folder before it, so that no completion runs at the end of the text; an
# attempt that still goes wrong is cancelled and typed again, three times at most.
open_database() {
    local folder=${1%/*}/ name=${1##*/} attempt
    for attempt in 1 2 3; do
        echo "opening $1 through the chooser, attempt $attempt"
        # Keyboard focus follows the pointer: over the main window for Ctrl+O, then
        # over the chooser, which sits in the middle of the screen.
        xdotool mousemove 200 300 key ctrl+o
        wait_until "the Open dialog" dialog_open "Open db"
        xdotool mousemove 512 384 key ctrl+l
        sleep 0.3
        xdotool type --delay 40 "$name"
        xdotool key End Home
        xdotool type --delay 40 "$folder"
        sleep 0.5
        for _ in $(seq 25); do
            dialog_open "Open db" || break
            xdotool key Return
            sleep 0.3
        done
        if ! dialog_open "Open db"; then
            for _ in $(seq 50); do
                tree_shows_text && return 0
                # Another path was taken: the program says it could not open it.
                if dialog_open Error; then
                    keys_to Error Return
                    break
                fi
                sleep 0.1
            done
        fi
        [ "$attempt" -lt 3 ] || fail "the database '$1' did not open through the chooser in three attempts"
        for _ in $(seq 20); do
            keys_to Error Escape || keys_to "Open db" Escape || break
            sleep 0.5
        done
    done
}
