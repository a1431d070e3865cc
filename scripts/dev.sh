#!/usr/bin/env bash
# Sets up a Debian 12 machine (installs what is missing), builds, then starts the game, runs the
# tests, or installs the game as a Debian package.
# Usage: scripts/dev.sh run | test | asan | install | uninstall
#   run        builds the game alone (build/game) and starts it on this desktop, X or Wayland
#   test       builds everything (build/default) and runs every test headless, the Wayland ones
#              on compositors of their own
#   asan       the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer
#   install    builds the game's Debian package (build/game) and installs it with apt
#   uninstall  removes that package
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-}
case "$mode" in
    run|test|asan|install|uninstall) ;;
    *) echo "usage: $0 run|test|asan|install|uninstall" >&2; exit 2 ;;
esac

# The game's window needs a display; say so now rather than after the build, where Qt would
# abort with advice to reinstall. A platform named by hand (vnc, offscreen, ...) needs none.
if [ "$mode" = run ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    case "${QT_QPA_PLATFORM:-}" in
        ""|xcb*|wayland*)
            echo "dev.sh run: no display for the game's window: neither DISPLAY (X) nor" \
                 "WAYLAND_DISPLAY (Wayland) is set. Start it from a desktop session;" \
                 "'bash scripts/dev.sh test' builds and tests without a display." >&2
            exit 1
            ;;
    esac
fi

# Building and running the game: the compiler and CMake, Qt (its GUI library holds the X
# plug-in, qt6-wayland the Wayland one), the Wayland client library's headers (the game asks the
# compositor whether it draws title bars) and the dialog font.
run_packages=(cmake g++ make pkg-config qt6-base-dev qt6-wayland libwayland-dev
    fonts-dejavu-core fonts-crosextra-carlito)
# Building the Debian package: the library scan and the file check that cpack runs.
package_packages=(dpkg-dev file)
# Only the tests: GoogleTest and Google Benchmark, clang for the fuzzer, the validators of the
# installed tree and the package, and for the Wayland tests two compositors (weston, which draws
# no title bars for its clients and whose X11 back end runs in Xvfb for real input through XTest;
# sway, which draws them, with grim for its pictures), python3 for their harness, ImageMagick to
# read the compositor's screenshots, and xprop for the window class on X; for the X end-to-end
# suite a window manager, the session and accessibility buses and the AT-SPI binding of Debian's
# python3, and a screen reader whose speech is logged as text (Orca, speech-dispatcher with its
# espeak-ng module).
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    desktop-file-utils appstream lintian man-db
    weston sway grim xvfb xdotool x11-utils imagemagick python3
    openbox dbus-daemon dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0
    orca speech-dispatcher speech-dispatcher-espeak-ng)

case "$mode" in
    run) packages=("${run_packages[@]}") ;;
    install) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
    uninstall) packages=() ;;
    *) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
esac

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "dev.sh: needs root or sudo to install packages" >&2; exit 1; }
    sudo="sudo"
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "== Installing ${missing[*]}"
    $sudo apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

# Qt and the compositors want a private runtime folder; a root shell without a desktop session
# has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    chmod 700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

jobs=$(nproc 2>/dev/null || echo 2)
case "$mode" in
    run)
        echo "== Building the game in build/game ($jobs jobs)"
        cmake --preset game --log-level=WARNING
        cmake --build --preset game -j "$jobs"
        echo "== Starting build/game/app/orvane"
        ./build/game/app/orvane
        ;;
    test|asan)
        preset=default
        [ "$mode" = asan ] && preset=asan
        echo "== Building everything in build/$preset ($jobs jobs)"
        cmake --preset "$preset" --log-level=WARNING
        cmake --build --preset "$preset" -j "$jobs"
        # Headless: the window tests render offscreen, the Wayland tests bring their own
        # compositors.
        QT_QPA_PLATFORM=offscreen ctest --preset "$preset" -j "$jobs"
        ;;
    install)
        echo "== Building the package in build/game ($jobs jobs)"
        cmake --preset game --log-level=WARNING
        cmake --build --preset package -j "$jobs"
        rm -f build/game/orvane_*.deb
        cpack --preset deb
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$(ls "$PWD"/build/game/orvane_*.deb)"
        ;;
    uninstall)
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q orvane
        ;;
esac
