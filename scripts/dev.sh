#!/usr/bin/env bash
# Sets up a Debian 12 machine (installs what is missing), builds, then starts the game, runs the
# tests, or installs the game as a Debian package or for one user.
# Usage: scripts/dev.sh run | test | asan | install | uninstall | user-install | user-uninstall
#   run             builds the game alone (build/game) and starts it on this desktop, X or Wayland
#   test            builds everything (build/default) and runs every test headless, the Wayland
#                   ones on compositors of their own
#   asan            the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer
#   install         builds the game's Debian package (build/game) and installs it with apt
#   uninstall       removes that package
#   user-install    builds the game in build/user and installs it for this user under ~/.local
#                   (the program in ~/.local/bin), with a list of what it wrote, and nothing else
#   user-uninstall  removes what that list names, where it is still the file installed
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-}
case "$mode" in
    run|test|asan|install|uninstall|user-install|user-uninstall) ;;
    *) echo "usage: $0 run|test|asan|install|uninstall|user-install|user-uninstall" >&2; exit 2 ;;
esac

# The game's window needs a display; say so now rather than after the build, where the program
# would say the same. A platform named by hand (vnc, offscreen, ...) needs none.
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
# plug-in, qt6-wayland the Wayland one) with its private headers (the scale a window too large
# for its screen is shown at), the Wayland client library's headers (the game asks the
# compositor whether it draws title bars), the X protocol's (the game asks the window manager
# for its frame) and the dialog font.
run_packages=(cmake g++ make pkg-config qt6-base-dev qt6-base-private-dev qt6-wayland
    libwayland-dev libxcb1-dev fonts-dejavu-core fonts-crosextra-carlito)
# Building the Debian package: the library scan and the file check that cpack runs.
package_packages=(dpkg-dev file)
# Only the tests: GoogleTest and Google Benchmark, Ninja (CI builds one preset with it), clang
# for the fuzzer, the validators of the installed tree and the package, and for the Wayland tests
# two compositors (weston, which draws no title bars for its clients and whose X11 back end runs
# in Xvfb for real input through XTest; sway, which draws them, with grim for its pictures),
# python3 for their harness, ImageMagick to read the compositor's screenshots, and xprop for the
# window class on X; for the X end-to-end suite a window manager, the session and accessibility
# buses and the AT-SPI binding of Debian's python3, and a screen reader whose speech is logged as
# text (Orca, speech-dispatcher with its espeak-ng module). The repaint tests at fractional scales
# run on an Xvfb and a session bus of their own.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev ninja-build
    clang libclang-rt-14-dev
    desktop-file-utils appstream lintian man-db
    weston sway grim xvfb xdotool x11-utils imagemagick python3
    openbox dbus-daemon dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0
    orca speech-dispatcher speech-dispatcher-espeak-ng)

case "$mode" in
    run|user-install) packages=("${run_packages[@]}") ;;
    install) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
    uninstall|user-uninstall) packages=() ;;
    *) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
esac

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
as_root() {
    if [ -n "$sudo" ] && ! command -v sudo >/dev/null; then
        echo "dev.sh: needs root or sudo to install packages" >&2
        exit 1
    fi
    $sudo "$@"
}
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "== Installing ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

# Qt and the compositors want a private runtime folder; a root shell without a desktop session
# has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    chmod 700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

# The per-user install. Everything it writes lies under the prefix, and its list there (a
# folder of its own, so that the list goes with the HOME it describes) names each file with its
# checksum and each folder the install had to make. The removal deletes a listed file only where
# it lies under the prefix and is still the file installed, and a listed folder only once empty:
# whatever else is there, the package's files under /usr included, stays as it is.
user_prefix=$HOME/.local
user_list=$user_prefix/share/orvane/installed-files

# True when a path names a place under the prefix (or the prefix itself, with "itself") by a
# plain path, and its folder is also there once links are followed.
under_user_prefix() {
    local path=$1 itself=${2:-} real_prefix folder
    case "$path/" in */../*|*/./*|*//*) return 1 ;; esac
    if [ -n "$itself" ] && [ "$path" = "$user_prefix" ]; then return 0; fi
    case "$path" in "$user_prefix"/*) ;; *) return 1 ;; esac
    real_prefix=$(realpath -e -- "$user_prefix" 2>/dev/null) || return 1
    folder=$(realpath -e -- "$(dirname -- "$path")" 2>/dev/null) || return 1
    case "$folder/" in "$real_prefix"/*) return 0 ;; *) return 1 ;; esac
}

remove_user_install() {
    echo "== Removing what $user_list names"
    local line kind rest sum path folders=()
    while IFS= read -r line; do
        kind=${line%% *} rest=${line#* }
        case "$kind" in
            file)
                sum=${rest%% *} path=${rest#* }
                if ! under_user_prefix "$path"; then
                    echo "left alone, not under $user_prefix: $path"
                elif [ -L "$path" ] || { [ -e "$path" ] && [ ! -f "$path" ]; }; then
                    echo "left alone, no longer the file installed: $path"
                elif [ -f "$path" ]; then
                    if [ "$(sha256sum < "$path" | cut -d' ' -f1)" = "$sum" ]; then
                        rm -f -- "$path"
                    else
                        echo "left alone, changed since the install: $path"
                    fi
                fi
                ;;
            dir) folders+=("$rest") ;;
        esac
    done < "$user_list"
    rm -f -- "$user_list"
    # The deepest folders first; rmdir leaves any that still hold something.
    printf '%s\n' "${folders[@]}" | awk '{ print length($0) "\t" $0 }' | sort -rn | cut -f2- |
        while IFS= read -r folder; do
            if [ -n "$folder" ] && under_user_prefix "$folder" itself && [ -d "$folder" ] &&
                [ ! -L "$folder" ]; then
                rmdir -- "$folder" 2>/dev/null || true
            fi
        done
}

# The checksum the list gives for a file, if it names it.
listed_sum() {
    local list=$1 path=$2 line
    [ -f "$list" ] || return 1
    while IFS= read -r line; do
        case "$line" in "file "*) ;; *) continue ;; esac
        line=${line#file }
        if [ "${line#* }" = "$path" ]; then
            echo "${line%% *}"
            return 0
        fi
    done < "$list"
    return 1
}

# Installs over an earlier install of ours, if there is one: a file of that install is replaced
# only while it is still the file installed. Anything else in the way (a file the user changed,
# one that was never ours) stops the install before it writes anything, so that the install from
# before, if any, stays whole and working.
install_for_user() {
    local stage=$PWD/build/user/stage files=() file target folder folders=() sum blocked=()
    local line path old_only=()
    rm -rf "$stage"
    DESTDIR=$stage cmake --install build/user >/dev/null
    while IFS= read -r file; do files+=("$file"); done < <(
        cd "$stage$user_prefix" && find . ! -type d -printf '%P\n' | sort)
    for file in "${files[@]}" "${user_list#"$user_prefix"/}"; do
        target=$user_prefix/$file
        if [ "$target" = "$user_list" ] && [ -f "$user_list" ] && [ ! -L "$user_list" ]; then
            :
        elif [ -e "$target" ] || [ -L "$target" ]; then
            if sum=$(listed_sum "$user_list" "$target"); then
                if [ -L "$target" ] || [ ! -f "$target" ] ||
                    [ "$(sha256sum < "$target" | cut -d' ' -f1)" != "$sum" ]; then
                    blocked+=("$target has changed since the last install")
                fi
            else
                blocked+=("$target is there already and is not from an install of ours")
            fi
        fi
        folder=$(dirname -- "$target")
        while [ "$folder" != "$HOME" ] && [ "$folder" != / ] && [ ! -e "$folder" ]; do
            folders+=("$folder")
            folder=$(dirname -- "$folder")
        done
    done
    if [ ${#blocked[@]} -gt 0 ]; then
        rm -rf "$stage"
        printf 'dev.sh user-install: %s\n' "${blocked[@]}" >&2
        if [ -f "$user_list" ]; then
            echo "dev.sh user-install: nothing was changed: the install from before is still" \
                 "in place and works as it did." >&2
        else
            echo "dev.sh user-install: nothing was installed." >&2
        fi
        local which="that file" it="it"
        [ ${#blocked[@]} -eq 1 ] || { which="those files"; it="them"; }
        echo "To install, move $which away (or delete $it), then run" \
             "'bash scripts/dev.sh user-install' again." >&2
        exit 1
    fi
    # The earlier install's own folders stay the install's, and its files that this one no
    # longer has go once it is in place.
    if [ -f "$user_list" ]; then
        while IFS= read -r line; do
            case "$line" in
                "dir "*)
                    path=${line#dir }
                    if under_user_prefix "$path" itself; then folders+=("$path"); fi
                    ;;
                "file "*)
                    path=${line#file }
                    path=${path#* }
                    [ -f "$stage$path" ] || old_only+=("$line")
                    ;;
            esac
        done < "$user_list"
    fi
    # The list comes first, so that even an install cut short can be removed; until the files
    # of the earlier install are gone it names them too. The staged files are the installed
    # ones byte for byte.
    mkdir -p -- "$(dirname -- "$user_list")"
    write_list() {
        for file in "${files[@]}"; do
            echo "file $(sha256sum < "$stage$user_prefix/$file" | cut -d' ' -f1) $user_prefix/$file"
        done
        printf '%s\n' "${folders[@]}" | sed '/^$/d' | sort -u | sed 's/^/dir /'
    }
    { write_list; printf '%s\n' "${old_only[@]}" | sed '/^$/d'; } > "$user_list.new"
    mv -f -- "$user_list.new" "$user_list"
    echo "== Installing under $user_prefix"
    cmake --install build/user >/dev/null
    for line in "${old_only[@]}"; do
        sum=${line#file } path=${sum#* } sum=${sum%% *}
        if under_user_prefix "$path" && [ -f "$path" ] && [ ! -L "$path" ]; then
            if [ "$(sha256sum < "$path" | cut -d' ' -f1)" = "$sum" ]; then
                rm -f -- "$path"
            else
                echo "left alone, changed since the install: $path"
            fi
        fi
    done
    write_list > "$user_list.new"
    mv -f -- "$user_list.new" "$user_list"
    rm -rf "$stage"
    echo "== Installed ${#files[@]} files; 'bash scripts/dev.sh user-uninstall' removes them"
    case ":$PATH:" in
        *":$user_prefix/bin:"*) ;;
        *) echo "Note: $user_prefix/bin is not on PATH yet; Debian's ~/.profile adds it at the" \
                "next login, or run $user_prefix/bin/orvane" ;;
    esac
}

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
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
            "$(ls "$PWD"/build/game/orvane_*.deb)"
        ;;
    uninstall)
        as_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q orvane
        ;;
    user-install)
        case "$HOME" in
            /*) ;;
            *) echo "dev.sh user-install: HOME is not an absolute path: '$HOME'" >&2; exit 1 ;;
        esac
        echo "== Building the game for $user_prefix in build/user ($jobs jobs)"
        cmake --preset user --log-level=WARNING
        cmake --build --preset user -j "$jobs"
        install_for_user
        ;;
    user-uninstall)
        if [ -f "$user_list" ]; then
            remove_user_install
        else
            echo "== Nothing to remove: there is no $user_list"
        fi
        ;;
esac
