#!/usr/bin/python3
"""A GTK3 window that drags out a link, a text or a picture as other applications do.

usage: drag_source.py link URL TITLE X Y WIDTH HEIGHT
       drag_source.py text TEXT X Y WIDTH HEIGHT
       drag_source.py picture PNG-FILE X Y WIDTH HEIGHT

A link is offered as a web browser offers one: text/x-moz-url (UTF-16, "url\\ntitle"),
_NETSCAPE_URL ("url\\ntitle"), text/uri-list, text/plain and text/html. A text and a picture are
offered through GTK's own text and image targets, converted by GTK for the target asked for, as a
text editor or an image viewer offers them. Pressing in the window and moving starts the drag. It
prints "ready" once mapped, "dragging" when the drag begins, "accepted" or "refused" as the
target's answer reaches it, and "ended" when the drag is over.
"""
import html
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import Gdk, GdkPixbuf, GLib, Gtk  # noqa: E402

kind = sys.argv[1]
values = sys.argv[2:-4]
x, y, width, height = (int(v) for v in sys.argv[-4:])

window = Gtk.Window(title="tavelin-drag-source")
window.set_default_size(width, height)
window.move(x, y)
area = Gtk.EventBox()
area.add(Gtk.Label(label=kind))
window.add(area)
area.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY | Gdk.DragAction.LINK)

if kind == "link":
    url, title = values
    offered = {
        "text/x-moz-url": (url + "\n" + title).encode("utf-16-le"),
        "_NETSCAPE_URL": (url + "\n" + title).encode("utf-8"),
        "text/uri-list": (url + "\r\n").encode("utf-8"),
        "text/plain": url.encode("utf-8"),
        "text/html": ('<a href="%s">%s</a>' % (html.escape(url), html.escape(title))).encode("utf-8"),
    }
    names = list(offered)
    area.drag_source_set_target_list(
        Gtk.TargetList.new([Gtk.TargetEntry.new(name, 0, index) for index, name in enumerate(names)]))

    def on_get(widget, context, selection, info, time):
        selection.set(Gdk.Atom.intern(names[info], False), 8, offered[names[info]])
elif kind == "text":
    (text,) = values
    area.drag_source_add_text_targets()

    def on_get(widget, context, selection, info, time):
        selection.set_text(text, -1)
elif kind == "picture":
    picture = GdkPixbuf.Pixbuf.new_from_file(values[0])
    area.drag_source_add_image_targets()

    def on_get(widget, context, selection, info, time):
        selection.set_pixbuf(picture)
else:
    sys.exit("unknown kind " + kind)


def say(word):
    print(word, flush=True)


def on_begin(widget, context):
    say("dragging")
    # A release drops only once the target's answer has reached the source; before, it cancels.
    context.connect("action-changed", lambda _, action: say("accepted" if action else "refused"))


area.connect("drag-data-get", on_get)
area.connect("drag-begin", on_begin)
area.connect("drag-end", lambda *_: say("ended"))
window.connect("destroy", Gtk.main_quit)
window.connect("map-event", lambda *_: GLib.idle_add(lambda: say("ready")))
window.show_all()
Gtk.main()
