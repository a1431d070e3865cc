// What the entry point settles from the environment before Qt's application object exists.
#pragma once

// False, after one line on stderr that names DISPLAY and WAYLAND_DISPLAY, when the window would
// have no display to open on: neither variable is set (nor a Wayland socket handed down) and the
// platform asked for, on the command line or in QT_QPA_PLATFORM, is X or Wayland or left to Qt.
// Qt itself would abort there with advice to reinstall the application.
bool HaveDisplayFor(int argc, char** argv);

// Unless the user chose Qt's Wayland buffer integration, asks for none: our windows draw with
// the raster engine into shared memory, and Qt's default, EGL, loads a GL driver for them that
// costs tens of milliseconds and tens of MiB. Qt 6.4 knows no name for "none" and reports the
// one it does not know; that report, and only it, is kept off stderr.
void UseSharedMemoryBuffers();

// Called around the construction of Qt's application object, which opens the display. Qt tries
// its platforms in turn (Wayland first where WAYLAND_DISPLAY is set, then X) and reports every
// one it could not open, even when the next one opens; when none opens it aborts with advice to
// reinstall. In between, the reports of a display that did not answer are held back: if a
// platform opened they were a fallback and are dropped; if none did, the program says in one
// line which display (X, Wayland, or both) could not be opened and exits with status 1. Reports
// of any other kind pass on as they came, and Qt's own abort stays for a fault of another kind.
// Meanwhile the font configuration is loaded on a thread of its own; it is in once the display
// has opened.
void BeginOpeningDisplay(int argc, char** argv);
void DisplayOpened();

// Qt's note that XDG_RUNTIME_DIR is unset, and that it makes a folder in /tmp in its place, is
// kept off stderr for the whole run: the game keeps nothing there, and the fallback serves.
void KeepRuntimeFolderFallbackQuiet();
