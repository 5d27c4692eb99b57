#!/usr/bin/python3
"""A GTK3 window that takes any drop and records it.

usage: drop_target.py RECORD X Y WIDTH HEIGHT

The window sits at X, Y on the screen. On each drop it asks the source for every format it
offers, and writes RECORD (atomically, once everything has arrived) as JSON: the formats
offered, the actions the source allowed, the action chosen and each format's bytes in
hexadecimal. Like a file manager it takes Move whenever the source allows it, and then moves
the dropped files away (into RECORD.taken/). It prints "ready" once it is mapped and "hovered"
once it has answered a drag over it, so that the drop comes only once it would be taken.
"""
import json
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

record_path = sys.argv[1]
x, y, width, height = (int(v) for v in sys.argv[2:6])

window = Gtk.Window(title="tavelin-drop-target")
window.set_default_size(width, height)
window.move(x, y)
area = Gtk.EventBox()
window.add(area)
# Every drop is taken by hand: no target list filters what the source offers.
area.drag_dest_set(0, [], Gdk.DragAction.COPY | Gdk.DragAction.MOVE)

pending = {}
hovered = []


def actions_of(context):
    allowed = context.get_actions()
    return [name for name, flag in (("copy", Gdk.DragAction.COPY), ("move", Gdk.DragAction.MOVE),
                                    ("link", Gdk.DragAction.LINK)) if allowed & flag]


def on_motion(widget, context, px, py, time):
    # A receiver that prefers moving: it takes Move whenever the source allows it.
    chosen = Gdk.DragAction.MOVE if context.get_actions() & Gdk.DragAction.MOVE else Gdk.DragAction.COPY
    Gdk.drag_status(context, chosen, time)
    if not hovered:
        hovered.append(True)
        print("hovered", flush=True)
    return True


def on_drop(widget, context, px, py, time):
    targets = [str(t) for t in context.list_targets()]
    pending.clear()
    pending.update(context=context, time=time, targets=targets, actions=actions_of(context),
                   chosen="move" if context.get_selected_action() == Gdk.DragAction.MOVE else "copy",
                   received={}, waiting=set(targets))
    if not targets:
        finish()
        return True
    for target in targets:
        widget.drag_get_data(context, Gdk.Atom.intern(target, False), time)
    return True


def on_received(widget, context, px, py, selection, info, time):
    target = str(selection.get_target())
    data = selection.get_data()
    pending["received"][target] = bytes(data).hex() if data is not None else None
    pending["waiting"].discard(target)
    if not pending["waiting"]:
        finish()


def take_files():
    """Moves every local file of the dropped URI list away, as a receiver that moves does."""
    uris = bytes.fromhex(pending["received"].get("text/uri-list") or "").decode("utf-8", "replace")
    taken = record_path + ".taken"
    for uri in uris.splitlines():
        if uri.startswith("file://"):
            path = GLib.filename_from_uri(uri.strip())[0]
            os.makedirs(taken, exist_ok=True)
            try:
                os.replace(path, os.path.join(taken, os.path.basename(path)))
            except OSError:
                pass  # what could not be moved stays where it was, as the record shows


def finish():
    moved = pending["chosen"] == "move"
    if moved:
        take_files()
    record = {k: pending[k] for k in ("targets", "actions", "chosen", "received")}
    temporary = record_path + ".part"
    with open(temporary, "w") as out:
        json.dump(record, out)
    os.replace(temporary, record_path)
    Gtk.drag_finish(pending["context"], True, moved, pending["time"])


area.connect("drag-motion", on_motion)
area.connect("drag-drop", on_drop)
area.connect("drag-data-received", on_received)
window.connect("destroy", Gtk.main_quit)


def announce(*_):
    print("ready", flush=True)
    return False


window.connect("map-event", lambda *_: GLib.idle_add(announce))
window.show_all()
Gtk.main()
