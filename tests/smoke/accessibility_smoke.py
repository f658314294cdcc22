#!/usr/bin/python3
# The viewer read and driven through AT-SPI alone, as a screen reader does: the menu
# bar's File menu opened by its click action, the status bar's prompt read (its name
# and its Text interface, with text-changed) while a menu item is highlighted, Open... clicked (GTK's chooser is answered with keys, as in
# run-viewer-smoke.sh), a table opened by its tree item's activate action, the
# table's column headers and first shown row compared with the sqlite3 shell's
# output under the program's text rule (one byte a character, ISO 8859-1; NULL as
# empty; at most 259 characters, up to a zero byte), the focus followed from the
# tree to the list, the tree's and the tab list's selection read through the Selection
# interface, a second table's tab left for the first by selecting that tab through
# Selection (its page shows and selection-changed arrives), View > Toolbar hiding the toolbar (its showing state's event and
# the item's checked state), and File > Exit. Run under a private session bus, with the
# program started and its pid given.
# Usage: accessibility_smoke.py <sample database> <program pid>
import os
import shutil
import sqlite3
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

database, program = sys.argv[1], int(sys.argv[2])
started = time.monotonic()


def fail(message):
    print("FAIL:", message, flush=True)
    sys.exit(1)


def say(message):
    print(f"[{time.monotonic() - started:5.1f} s] {message}", flush=True)


def program_alive():
    try:
        os.kill(program, 0)
        return True
    except OSError:
        return False


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(what, condition, seconds=15):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        pump()
        try:
            found = condition()
        except Exception:  # an object that went away while it was read
            found = None
        if found:
            return found
        if not program_alive():
            fail(f"the program ended while waiting for {what}")
        time.sleep(0.1)
    fail(f"gave up waiting for {what}")


# --- what the program shows, through AT-SPI ---

def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == "quorbelix":
            app.clearCache()
            return app
    return None


def in_any_application(role, name=None):
    """The first such accessible in any application of the program's name: GTK's chooser
    runs in a helper process of the program's own, a second application."""
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == "quorbelix":
            app.clearCache()
            found = find(app, role, name)
            if found is not None:
                return found
    return None


def find(root, role, name=None):
    root.clearCache()
    return pyatspi.findDescendant(
        root, lambda a: a.getRole() == role and (name is None or a.name == name), breadth_first=True)


def states(accessible):
    return accessible.getState()


def showing(accessible):
    return states(accessible).contains(pyatspi.STATE_SHOWING)


def act(accessible, action):
    interface = accessible.queryAction()
    for index in range(interface.nActions):
        if interface.getName(index) == action:
            if not interface.doAction(index):
                fail(f"'{action}' on {accessible.getRoleName()} '{accessible.name}' was refused")
            return
    fail(f"{accessible.getRoleName()} '{accessible.name}' has no '{action}' action")


def shown_menu_item(name):
    app = application()
    for index in range(app.childCount):
        window = app.getChildAtIndex(index)
        item = find(window, pyatspi.ROLE_MENU_ITEM, name)
        if item is not None and showing(item):
            return item
    return None


def centre(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


focus_events = []


def on_focus(event):
    if event.detail1:
        try:
            focus_events.append((event.source.getRole(), event.source.name))
        except Exception:
            pass


# --- the oracle: the sqlite3 shell, or python's sqlite3 module without it ---

def program_text(value):
    if value is None:
        return ""
    raw = value.split(b"\0", 1)[0] if isinstance(value, bytes) else str(value).encode()
    return raw.decode("latin-1")[:259]


def expected_row(table, row):
    """The column names and the cells of row `row` (rowid order) of `table` (bytes)."""
    if shutil.which("sqlite3"):
        quoted = b'"' + table.replace(b'"', b'""') + b'"'
        script = (b".headers on\n.mode list\n.separator \"\\037\" \"\\036\"\n.nullvalue \"\\035\"\n"
                  b"SELECT * FROM " + quoted + b" LIMIT 1 OFFSET " + str(row).encode() + b";\n")
        output = subprocess.run(["sqlite3", "-batch", database], input=script, capture_output=True,
                                check=True).stdout
        lines = [line for line in output.split(b"\x1e") if line]
        names = [program_text(name) for name in lines[0].split(b"\x1f")]
        cells = [program_text(None if cell == b"\x1d" else cell) for cell in lines[1].split(b"\x1f")]
        return names, cells
    connection = sqlite3.connect(f"file:{database}?mode=ro", uri=True)
    connection.text_factory = bytes
    cursor = connection.execute(f'SELECT * FROM "{table.decode("ascii")}" LIMIT 1 OFFSET {row}')
    names = [program_text(column[0].encode() if isinstance(column[0], str) else column[0])
             for column in cursor.description]
    cells = [program_text(cell if isinstance(cell, (bytes, type(None))) else
                          connection.execute("SELECT CAST(? AS TEXT)", (cell,)).fetchone()[0])
             for cell in cursor.fetchone()]
    return names, cells


# The café table's names and texts are Latin-1 bytes, which the shell reads from its
# input as they are; python's module takes only UTF-8 SQL, so without the shell the
# people table (ASCII names, NULLs) is compared instead.
table = b'caf\xe9 "menu" items' if shutil.which("sqlite3") else b"people"
table_item_name = table.decode("latin-1")

app = wait_for("the program on the accessibility bus", application)
say("the program is on the accessibility bus")
pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")

menu_bar = wait_for("the menu bar", lambda: find(app, pyatspi.ROLE_MENU_BAR))
file_menu = find(menu_bar, pyatspi.ROLE_MENU, "File")
if file_menu is None:
    fail("the menu bar has no File menu")
if find(file_menu, pyatspi.ROLE_MENU_ITEM, "Open...") is None:
    fail("the File menu has no item 'Open...'")
act(file_menu, "click")
open_item = wait_for("the File menu to show", lambda: shown_menu_item("Open..."))
say("File is open")

text_events = []
pyatspi.Registry.registerEventListener(
    lambda event: text_events.append((event.source.getRole(), event.detail2)), "object:text-changed:insert")
x, y = centre(open_item)
xdotool("mousemove", str(x), str(y))
status = find(app, pyatspi.ROLE_STATUS_BAR)
if status is None:
    fail("no status bar")
wait_for("the status bar's prompt for Open...", lambda: status.name == "Open an existing document")
wait_for("the focus on Open...", lambda: (pyatspi.ROLE_MENU_ITEM, "Open...") in focus_events)
prompt = status.queryText()
if prompt.getText(0, -1) != status.name or prompt.characterCount != len(status.name):
    fail(f"the status bar's text reads {prompt.getText(0, -1)!r} of {prompt.characterCount} characters")
if prompt.getText(8, 16) != status.name[8:16]:
    fail(f"the status bar's characters 8 to 16 read {prompt.getText(8, 16)!r}")
wait_for("text-changed from the status bar", lambda: (pyatspi.ROLE_STATUS_BAR, len(status.name)) in text_events)
say(f"the status bar reads '{status.name}' while Open... is highlighted")

act(open_item, "click")
chooser = wait_for("the Open dialog", lambda: in_any_application(pyatspi.ROLE_FILE_CHOOSER)
                   or in_any_application(pyatspi.ROLE_DIALOG, "Open db"))
say("the chooser shows; answering it with keys")
folder, name = os.path.split(database)
xdotool("mousemove", "512", "384", "key", "ctrl+l")
time.sleep(0.3)
xdotool("type", "--delay", "40", name)
xdotool("key", "End", "Home")
xdotool("type", "--delay", "40", folder + "/")
time.sleep(0.5)


def chooser_gone():
    if in_any_application(pyatspi.ROLE_FILE_CHOOSER) is None:
        return True
    xdotool("key", "Return")
    time.sleep(0.3)
    return False


wait_for("the chooser to close", chooser_gone)

tree = wait_for("the tree", lambda: find(app, pyatspi.ROLE_TREE))
table_item = wait_for(f"the tree item '{table_item_name}'", lambda: find(tree, pyatspi.ROLE_TREE_ITEM, table_item_name))
root = find(tree, pyatspi.ROLE_TREE_ITEM, database)
if root is None or not states(root).contains(pyatspi.STATE_EXPANDED):
    fail("the tree's root item is not the database's path, expanded")
say(f"the tree lists '{table_item_name}'; activating it")
act(table_item, "activate")
tab = wait_for("the table's page tab", lambda: find(app, pyatspi.ROLE_PAGE_TAB, table_item_name))
if not states(tab).contains(pyatspi.STATE_SELECTED):
    fail("the new page's tab is not selected")


def shown_table():
    for candidate in pyatspi.findAllDescendants(app, lambda a: a.getRole() == pyatspi.ROLE_TABLE):
        if showing(candidate):
            return candidate
    return None


list_table = wait_for("the table", shown_table)
grid = list_table.queryTable()
headers = [grid.getColumnHeader(column).name for column in range(grid.nColumns)]
first = next((row for row in range(grid.nRows) if showing(grid.getAccessibleAt(row, 0))), None)
if first is None:
    fail("no row of the table shows")
cells = [grid.getAccessibleAt(first, column).name for column in range(grid.nColumns)]
names, expected = expected_row(table, first)
say(f"headers {headers}, row {first}: {cells}")
if headers != names:
    fail(f"the column headers read {headers}, the shell says {names}")
if cells != expected:
    fail(f"row {first} reads {cells}, the shell says {expected}")

focus_events.clear()
if not states(find(tree, pyatspi.ROLE_TREE_ITEM, table_item_name)).contains(pyatspi.STATE_FOCUSED):
    fail("the activated tree item does not have the focus")
act(grid.getAccessibleAt(first, 0), "click")
wait_for("the focus in the list", lambda: focus_events and focus_events[-1][0] == pyatspi.ROLE_TABLE_CELL)
say(f"the focus moved from the tree to the list: {focus_events[-1][1]!r}")
if states(find(tree, pyatspi.ROLE_TREE_ITEM, table_item_name)).contains(pyatspi.STATE_FOCUSED):
    fail("the tree item keeps the focus")

# The selection through the Selection interface alone: the table's is the clicked row's
# cells, the tree's the activated item; a second table opened, selecting the first table's tab switches the page back.
selection_events = []
pyatspi.Registry.registerEventListener(
    lambda event: selection_events.append(event.source.getRole()), "object:selection-changed")


def selected_names(accessible):
    selection = accessible.querySelection()
    return [selection.getSelectedChild(index).name for index in range(selection.nSelectedChildren)]


if not grid.isRowSelected(first) or list(grid.getSelectedRows()) != [first] or selected_names(list_table) != cells:
    fail(f"the clicked row {first} reads as selected: {grid.isRowSelected(first)}, "
         f"the table's selection {selected_names(list_table)}, not {cells}")
if selected_names(tree) != [table_item_name]:
    fail(f"the tree's selection reads {selected_names(tree)}, not ['{table_item_name}']")
act(find(tree, pyatspi.ROLE_TREE_ITEM, "empty"), "activate")
wait_for("the second table's tab", lambda: find(app, pyatspi.ROLE_PAGE_TAB, "empty"))
tab_list = find(app, pyatspi.ROLE_PAGE_TAB_LIST)
wait_for("the tab list's selection on the second tab", lambda: selected_names(tab_list) == ["empty"])
wait_for("selection-changed from the tree and the tab list", lambda: {pyatspi.ROLE_TREE, pyatspi.ROLE_PAGE_TAB_LIST}
         <= set(selection_events))
selection_events.clear()
first_tab = find(tab_list, pyatspi.ROLE_PAGE_TAB, table_item_name)
if not tab_list.querySelection().selectChild(first_tab.getIndexInParent()):
    fail("selecting the first tab through Selection was refused")
wait_for("selection-changed from the tab list", lambda: pyatspi.ROLE_PAGE_TAB_LIST in selection_events)
wait_for("the first tab selected", lambda: selected_names(tab_list) == [table_item_name])
shown = wait_for("the first table's page", shown_table)
shown_headers = [shown.queryTable().getColumnHeader(column).name for column in range(shown.queryTable().nColumns)]
if shown_headers != names:
    fail(f"the page shown after selecting the first tab has the columns {shown_headers}, not {names}")
say(f"Selection reads the tree's '{table_item_name}'; selecting its tab showed its page again")

# View > Toolbar hides the toolbar: its showing state changes, and the menu item reads
# unchecked the next time View shows.
showing_events = []
pyatspi.Registry.registerEventListener(
    lambda event: showing_events.append((event.source.getRole(), event.detail1)), "object:state-changed:showing")
toolbar = find(app, pyatspi.ROLE_TOOL_BAR)
if toolbar is None or not showing(toolbar):
    fail("no toolbar shows")
act(find(app, pyatspi.ROLE_MENU, "View"), "click")
toolbar_item = wait_for("the View menu to show", lambda: shown_menu_item("Toolbar"))
if not states(toolbar_item).contains(pyatspi.STATE_CHECKED):
    fail("View > Toolbar is not checked while the toolbar shows")
act(toolbar_item, "click")
wait_for("the toolbar's showing state to change", lambda: (pyatspi.ROLE_TOOL_BAR, 0) in showing_events)
if showing(toolbar):
    fail("the toolbar still reads as showing")
act(find(app, pyatspi.ROLE_MENU, "View"), "click")
toolbar_item = wait_for("the View menu to show again", lambda: shown_menu_item("Toolbar"))
if states(toolbar_item).contains(pyatspi.STATE_CHECKED):
    fail("View > Toolbar is still checked with the toolbar hidden")
xdotool("key", "Escape")
say("View > Toolbar hid the toolbar, and the menu item reads unchecked")

act(find(app, pyatspi.ROLE_MENU, "File"), "click")
exit_item = wait_for("the File menu to show again", lambda: shown_menu_item("Exit"))
act(exit_item, "click")
deadline = time.monotonic() + 15
while program_alive() and time.monotonic() < deadline:
    time.sleep(0.1)
if program_alive():
    fail("File > Exit did not end the program")
say("File > Exit ended the program")
print("accessibility smoke: passed")
