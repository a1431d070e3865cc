#!/bin/sh
# Runs a window test program; under Qt's X platform, on an X server and a session bus of its own,
# so that tests run side by side and need no desktop (without a session bus Qt's D-Bus thread
# leaves an allocation of libdbus behind at exit). Xvfb picks a free display itself and says which
# on a pipe.
if [ "$QT_QPA_PLATFORM" != xcb ]; then exec "$@"; fi
dir=$(mktemp -d) || exit 1
mkfifo "$dir/display" || exit 1
# Large enough for the window at scale 3.
Xvfb -displayfd 3 -screen 0 3200x2400x24 -nolisten tcp -noreset 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT
read -r display <"$dir/display"
if [ -z "$display" ]; then
    echo "Xvfb did not start (install the Debian package xvfb)" >&2
    exit 1
fi
mkdir -p "$dir/runtime" && chmod 700 "$dir/runtime"
DISPLAY=":$display" XDG_RUNTIME_DIR="$dir/runtime" dbus-run-session -- "$@"
