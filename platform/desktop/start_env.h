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
