#!/usr/bin/python3
"""Drags files onto the window under a point of the X screen, as a file manager does:
the XDND protocol, offering the files as text/uri-list, then dropping them.

Usage: xdnd_drag.py X Y FILE...   (DISPLAY names the server; Debian package python3-xlib)
Exits 0 once the target has taken the drop, 1 when it refused it or did not answer."""

import os
import sys
import time
import urllib.parse

from Xlib import X, Xatom, display
from Xlib.protocol import event

XDND_VERSION = 5


def main():
    x, y = int(sys.argv[1]), int(sys.argv[2])
    files = [os.path.abspath(f) for f in sys.argv[3:]]
    # Names are bytes: a name that is no valid UTF-8 is offered as its bytes, escaped.
    uri_list = "".join("file://" + urllib.parse.quote(os.fsencode(f)) + "\r\n"
                       for f in files).encode()

    d = display.Display()
    root = d.screen().root
    atom = lambda name: d.intern_atom(name)
    aware, selection, uri_type, copy = (atom("XdndAware"), atom("XdndSelection"),
                                        atom("text/uri-list"), atom("XdndActionCopy"))

    # The deepest window under the point that takes drops.
    target, window = None, root
    while True:
        child = window.translate_coords(root, x, y).child
        if not child:
            break
        if child.get_full_property(aware, X.AnyPropertyType):
            target = child
        window = child
    if target is None:
        print("no drop target at %d,%d" % (x, y), file=sys.stderr)
        return 1

    source = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    source.set_selection_owner(selection, X.CurrentTime)

    def send(kind, data):
        message = event.ClientMessage(window=target, client_type=atom(kind),
                                      data=(32, [source.id] + data))
        target.send_event(message, event_mask=0)
        d.flush()

    send("XdndEnter", [XDND_VERSION << 24, uri_type, 0, 0])
    send("XdndPosition", [0, (x << 16) | y, X.CurrentTime, copy])
    deadline = time.time() + 10
    dropped = False
    while time.time() < deadline:
        if not d.pending_events():
            time.sleep(0.01)
            continue
        e = d.next_event()
        if e.type == X.SelectionRequest:
            # The target reads the offered files.
            prop = e.property or e.target
            if e.target == uri_type:
                e.requestor.change_property(prop, uri_type, 8, uri_list)
            else:
                prop = X.NONE
            reply = event.SelectionNotify(time=e.time, requestor=e.requestor,
                                          selection=e.selection, target=e.target, property=prop)
            e.requestor.send_event(reply, event_mask=0)
            d.flush()
        elif e.type == X.ClientMessage:
            kind = d.get_atom_name(e.client_type)
            if kind == "XdndStatus" and not dropped:
                if not e.data[1][1] & 1:
                    print("the target refused the drop", file=sys.stderr)
                    send("XdndLeave", [0, 0, 0, 0])
                    return 1
                send("XdndDrop", [0, X.CurrentTime, 0, 0])
                dropped = True
            elif kind == "XdndFinished":
                return 0
    print("the target did not finish the drop", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
