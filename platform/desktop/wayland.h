// Wayland: whether this run is on it, whether its compositor draws the windows' title bars, and
// the program's end where Qt's teardown of the connection can hang.
#pragma once

// A function or object of the Wayland client library, by name; null where the library or the
// name is missing. The program does not link the library: it is loaded here on first use (on
// Wayland Qt's plug-in has loaded it already), so a start off Wayland loads no Wayland library.
void* WaylandClientSymbol(const char* name);

// Whether Qt runs on its Wayland plug-in, in any of its variants (wayland, wayland-egl, ...).
bool OnWayland();

// Starts asking the compositor whether it offers to draw title bars, on a thread of its own, so
// that the answer is in by the time the first window is made rather than asked then. For the
// start, before Qt opens its display, where Qt may open a Wayland one.
void AskCompositorAboutTitleBars();

// Whether the compositor offers to draw the windows' title bars itself (the xdg-decoration
// protocol, as KDE and the wlroots compositors do). Qt's xdg-shell then asks it to for every
// window that is not frameless. Asked once, on a connection of its own; false off Wayland.
bool CompositorDrawsTitleBars();

// Ends the program with `code` where tearing down Qt's Wayland connection can hang (Qt 6.4 on
// Wayland); returns elsewhere. For the very end of main(): the windows are gone and the exit
// processing has run.
void EndBeforeWaylandTeardown(int code);
