#!/usr/bin/python3
"""A GTK3 window that drags a web link out as a web browser does.

usage: link_source.py URL TITLE X Y WIDTH HEIGHT

Pressing in the window and moving starts a drag that offers what a browser offers for a link:
text/x-moz-url (UTF-16, "url\\ntitle"), _NETSCAPE_URL ("url\\ntitle"), text/uri-list, text/plain
and text/html. It prints "ready" once mapped, "dragging" when the drag begins and "ended" when
it is over.
"""
import html
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

url, title = sys.argv[1], sys.argv[2]
x, y, width, height = (int(v) for v in sys.argv[3:7])

offered = {
    "text/x-moz-url": (url + "\n" + title).encode("utf-16-le"),
    "_NETSCAPE_URL": (url + "\n" + title).encode("utf-8"),
    "text/uri-list": (url + "\r\n").encode("utf-8"),
    "text/plain": url.encode("utf-8"),
    "text/html": ('<a href="%s">%s</a>' % (html.escape(url), html.escape(title))).encode("utf-8"),
}
names = list(offered)

window = Gtk.Window(title="tavelin-link-source")
window.set_default_size(width, height)
window.move(x, y)
area = Gtk.EventBox()
area.add(Gtk.Label(label=title))
window.add(area)
area.drag_source_set(Gdk.ModifierType.BUTTON1_MASK,
                     [Gtk.TargetEntry.new(name, 0, index) for index, name in enumerate(names)],
                     Gdk.DragAction.COPY | Gdk.DragAction.LINK)


def on_get(widget, context, selection, info, time):
    name = names[info]
    selection.set(Gdk.Atom.intern(name, False), 8, offered[name])


def say(word):
    print(word, flush=True)


area.connect("drag-data-get", on_get)
area.connect("drag-begin", lambda *_: say("dragging"))
area.connect("drag-end", lambda *_: say("ended"))
window.connect("destroy", Gtk.main_quit)
window.connect("map-event", lambda *_: GLib.idle_add(lambda: say("ready")))
window.show_all()
Gtk.main()
