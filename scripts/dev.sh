#!/usr/bin/env bash
# Sets up a Debian 12 machine (installs what is missing), builds, then starts the game or runs
# every test headless.  Usage: scripts/dev.sh run | test | asan
# (asan: the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer)
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
    run|test|asan) ;;
    *) echo "usage: $0 run|test|asan" >&2; exit 2 ;;
esac

# Build and test tools, Qt (the platform plug-ins let the window open on a desktop), the dialog
# font, clang for the fuzzer, the validators of the installed tree and the package, and the
# end-to-end suite's desktop: an X server, a window manager, XTest input, screen grabs, the
# session and accessibility buses, the AT-SPI binding of Debian's python3, and a screen reader
# whose speech is logged as text (Orca, speech-dispatcher with its espeak-ng module).
packages=(cmake g++ make pkg-config
    qt6-base-dev qt6-qpa-plugins libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core fonts-crosextra-carlito
    clang libclang-rt-14-dev
    desktop-file-utils appstream lintian dpkg-dev file man-db
    xvfb openbox xdotool x11-utils imagemagick dbus-daemon dbus-bin at-spi2-core
    python3 python3-gi gir1.2-atspi-2.0
    orca speech-dispatcher speech-dispatcher-espeak-ng)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
preset=default
[ "${1:-}" = asan ] && preset=asan
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"

case "${1:-}" in
    run)
        exec ./build/default/app/orvane
        ;;
    test|asan)
        # Headless: the window tests render offscreen.
        export QT_QPA_PLATFORM=offscreen
        if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
            XDG_RUNTIME_DIR=$(mktemp -d)
            chmod 700 "$XDG_RUNTIME_DIR"
            export XDG_RUNTIME_DIR
        fi
        ctest --preset "$preset" -j "$jobs"
        ;;
esac
