// Wayland: whether this run is on it, and whether its compositor draws the windows' title bars.
#pragma once

// Whether Qt runs on its Wayland plug-in, in any of its variants (wayland, wayland-egl, ...).
bool OnWayland();

// Whether the compositor offers to draw the windows' title bars itself (the xdg-decoration
// protocol, as KDE and the wlroots compositors do). Qt's xdg-shell then asks it to for every
// window that is not frameless. Asked once, on a connection of its own; false off Wayland.
bool CompositorDrawsTitleBars();
