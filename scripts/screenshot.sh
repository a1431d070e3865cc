#!/usr/bin/env bash
# Pictures of the start position on a private X server: docs/screenshot.png at scale 1,
# docs/screenshot-x2.png at scale 2 and docs/screenshot-x3.png at scale 3.
# Usage: scripts/screenshot.sh [build-dir] [out-dir]
# Needs xvfb, xdotool and imagemagick; the program itself sets no scaling, the denser pictures
# come from QT_SCALE_FACTOR set here.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
out=${2:-docs}
app=$build/app/orvane
[ -x "$app" ] || { echo "$app not found: build first" >&2; exit 1; }
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null ||
        { echo "$tool missing (xvfb, xdotool, imagemagick)" >&2; exit 1; }
done
mkdir -p "$out"

work=$(mktemp -d)
chmod 700 "$work"
export XDG_RUNTIME_DIR=$work
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# shoot SCALE FILE: start a server big enough for the window, run the program, grab its window.
shoot() {
    local scale=$1 file=$2
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 "$((1100 * scale))x$((760 * scale))x24" -nolisten tcp \
        3>"$work/display" 2>/dev/null &
    local xvfb=$!
    pids+=("$xvfb")
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    local display=":$(head -n1 "$work/display")"

    DISPLAY=$display QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$app" 2>/dev/null &
    local prog=$!
    pids+=("$prog")
    local wid
    wid=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name '^Orvane$' |
        head -n1)
    # Wait until two grabs a moment apart agree, so the picture shows a finished paint.
    local geometry previous=""
    for _ in $(seq 40); do
        sleep 0.25
        eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$wid")"
        geometry="${WIDTH}x${HEIGHT}+${X}+${Y}"
        DISPLAY=$display import -window root -crop "$geometry" +repage -strip "$work/shot.png"
        local sum
        sum=$(md5sum <"$work/shot.png")
        [ "$sum" = "$previous" ] && break
        previous=$sum
    done
    cp "$work/shot.png" "$file"
    echo "$file: ${WIDTH}x${HEIGHT} (scale $scale)"
    kill "$prog" "$xvfb" 2>/dev/null || true
    wait "$prog" "$xvfb" 2>/dev/null || true
}

shoot 1 "$out/screenshot.png"
shoot 2 "$out/screenshot-x2.png"
shoot 3 "$out/screenshot-x3.png"
