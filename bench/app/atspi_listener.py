"""A screen reader's ear on the accessibility bus, for the reader benchmark: it registers for the
events a reader listens to and takes each as it comes, as a reader's event loop does. It says
"ready" once registered; each line on its input is answered with the number of events so far."""

import sys
import threading

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

received = 0


def on_event(event):
    global received
    received += 1


listener = Atspi.EventListener.new(on_event)
for kind in ("object:", "focus:", "window:"):
    listener.register(kind)
print("ready", flush=True)

loop = GLib.MainLoop()


def answer():
    for _ in sys.stdin:
        print(received, flush=True)
    GLib.idle_add(loop.quit)


threading.Thread(target=answer, daemon=True).start()
loop.run()
