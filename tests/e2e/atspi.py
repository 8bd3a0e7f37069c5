#!/usr/bin/python3
"""The program as a screen reader sees it: through AT-SPI, on the session bus.

Usage:
  atspi.py status PID    the status bar's text, then its notification's name and whether
                         it shows ("showing" or "hidden"), one a line
  atspi.py notes PID     the names of the status bar's notifications after the status
                         line's own (its announcements, the latest last), one a line
  atspi.py buttons PID   the names of the push buttons in the program's windows but the
                         main one
  atspi.py labels PID    the texts of the labels in those windows (a box's message)
  atspi.py pane PID      the output pane's text, as it reads it out
  atspi.py last PID      the output pane's last line, read from the end of its text alone
                         (a whole pane of a MiB is more than one bus message takes)
  atspi.py field PID     the file-name field's text as the bytes it stands for: each
                         character U+EF80..U+EFFF as the byte it maps (a name that is no
                         valid UTF-8), all else in UTF-8
  atspi.py rows PID      the names the open dialog lists in its file view, top to bottom,
                         each after "+" if selected or "-" if not and ended by a NUL byte
                         (a name may hold a line break)
  atspi.py press PID NAME  does the action of the menu item of that name, as an
                         assistive technology can
  atspi.py watch FILE    appends the status bar's announcements to FILE as they come,
                         "insert TEXT" for a text insertion and "shown NAME" or "hidden"
                         for its notification, after a first line "ready"; until killed
"""
import sys
import time

import pyatspi


def application(pid):
    deadline = time.time() + 10
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                pass  # an application going away
        time.sleep(0.1)
    sys.exit("no application of process %d on the accessibility bus" % pid)


def descendants(obj, depth=0):
    yield obj
    if depth < 20:
        for child in obj:
            if child is not None:
                yield from descendants(child, depth + 1)


def status(pid):
    bar = next(o for o in descendants(application(pid)) if o.getRole() == pyatspi.ROLE_STATUS_BAR)
    note = next(c for c in bar if c.getRole() == pyatspi.ROLE_NOTIFICATION)
    print(bar.queryText().getText(0, -1))
    print(note.name)
    print("showing" if note.getState().contains(pyatspi.STATE_SHOWING) else "hidden")


def notes(pid):
    bar = next(o for o in descendants(application(pid)) if o.getRole() == pyatspi.ROLE_STATUS_BAR)
    for note in [c for c in bar if c.getRole() == pyatspi.ROLE_NOTIFICATION][1:]:
        print(note.name)


def main_window(window):
    # The boxes carry the window's title too: the main window is the frame.
    return window is None or window.getRole() == pyatspi.ROLE_FRAME


def buttons(pid):
    for window in application(pid):
        if main_window(window):
            continue
        for o in descendants(window):
            if o.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                print(o.name)


def labels(pid):
    for window in application(pid):
        if main_window(window):
            continue
        for o in descendants(window):
            if o.getRole() == pyatspi.ROLE_LABEL and o.name:
                print(o.name)


def pane(pid):
    memo = next(o for o in descendants(application(pid))
                if o.getRole() == pyatspi.ROLE_TEXT and o.name == "出力")
    print(memo.queryText().getText(0, -1))


def last(pid):
    memo = next(o for o in descendants(application(pid))
                if o.getRole() == pyatspi.ROLE_TEXT and o.name == "出力")
    text = memo.queryText()
    count = text.characterCount
    print(text.getText(max(0, count - 1000), count).split("\n")[-1])


def field(pid):
    edit = next(o for o in descendants(application(pid))
                if o.getRole() == pyatspi.ROLE_TEXT and o.name == "ファイル名")
    text = edit.queryText().getText(0, -1)
    sys.stdout.buffer.write(b"".join(
        bytes([ord(c) - 0xEF00]) if 0xEF80 <= ord(c) <= 0xEFFF else c.encode("utf-8")
        for c in text))


def rows(pid):
    for window in application(pid):
        if main_window(window):
            continue
        for o in descendants(window):
            # Of the list and the detail view, the one on the screen.
            if o.name == "Files" and o.getState().contains(pyatspi.STATE_SHOWING):
                try:
                    table = o.queryTable()
                    items = [table.getAccessibleAt(row, 0) for row in range(table.nRows)]
                except NotImplementedError:
                    items = list(o)
                for item in items:
                    mark = "+" if item.getState().contains(pyatspi.STATE_SELECTED) else "-"
                    sys.stdout.buffer.write((mark + item.name).encode("utf-8") + b"\0")
                return


def press(pid, name):
    item = next(o for o in descendants(application(pid))
                if o.getRole() == pyatspi.ROLE_MENU_ITEM and o.name == name)
    item.queryAction().doAction(0)


def watch(path):
    out = open(path, "a", encoding="utf-8")

    def write(line):
        out.write(line + "\n")
        out.flush()

    def on_event(event):
        role = event.source.getRole()
        if event.type.startswith("object:text-changed:insert") and role == pyatspi.ROLE_STATUS_BAR:
            write("insert " + event.any_data)
        elif event.type.startswith("object:state-changed:showing") and role == pyatspi.ROLE_NOTIFICATION:
            write("shown " + event.source.name if event.detail1 else "hidden")

    # Registered before the program starts, which then knows of them from the first. Name
    # changes too, as a screen reader listens to them: they keep the names read fresh.
    pyatspi.Registry.registerEventListener(on_event, "object:text-changed:insert",
                                           "object:state-changed:showing",
                                           "object:property-change:accessible-name")
    write("ready")
    pyatspi.Registry.start()


if __name__ == "__main__":
    command, argument = sys.argv[1], sys.argv[2]
    readers = {"status": status, "notes": notes, "buttons": buttons, "labels": labels, "pane": pane, "last": last,
               "field": field, "rows": rows}
    if command in readers:
        readers[command](int(argument))
    elif command == "press":
        press(int(argument), sys.argv[3])
    elif command == "watch":
        watch(argument)
    else:
        sys.exit(__doc__)
