#!/usr/bin/env bash
# The per-user install and its removal in a throwaway HOME, beside the installed package: the
# program is found on PATH and its manual page by man; the removal takes what it installed and
# nothing else, neither what the user owns or changed nor any file of the package.
# Usage: user_install_test.sh SOURCE_DIR PACKAGE_DIR   (installs the package for the test if it
# is not installed, which needs root or sudo without a password, and removes it again; without
# either it says why and ends with status 77, which CTest reports as skipped)
set -euo pipefail
source_dir=$1 package_dir=$2

fail() { echo "FAILED: $*" >&2; exit 1; }

package_installed() {
    dpkg-query -W -f='${Status}' orvane 2>/dev/null | grep -q "install ok installed"
}
# The package is the machine's, not this build's: a run that installed it removes it at its end,
# so runs from other build trees on the same machine take turns.
lock=/tmp/orvane-installed-package.lock
[ -e "$lock" ] || : > "$lock" 2>/dev/null || true
exec 9<"$lock"
flock 9
root=()
if package_installed || [ "$(id -u)" -eq 0 ]; then
    :
elif sudo -n true 2>/dev/null; then
    root=(sudo -n)
else
    echo "SKIPPED: the package orvane is not installed, and installing it for the test needs" \
         "root or sudo without a password ('bash scripts/dev.sh install' installs it)"
    exit 77
fi

work=$(mktemp -d)
home=$work/home
mkdir "$home"
installed_here=""
cleanup() {
    rm -rf "$work"
    if [ -n "$installed_here" ]; then "${root[@]}" dpkg --purge orvane >/dev/null; fi
}
trap cleanup EXIT

if ! package_installed; then
    debs=("$package_dir"/orvane_*.deb)
    [ -f "${debs[0]}" ] || fail "no package in $package_dir"
    installed_here=yes
    "${root[@]}" env DEBIAN_FRONTEND=noninteractive dpkg -i "${debs[0]}" >/dev/null
fi
mapfile -t package < <(dpkg-query -L orvane | while IFS= read -r f; do
    [ -d "$f" ] || echo "$f"; done)
[ ${#package[@]} -gt 0 ] || fail "dpkg lists no file of orvane"
package_intact() {
    local f
    for f in "${package[@]}"; do [ -e "$f" ] || fail "the package's $f is gone"; done
    local verify
    verify=$(dpkg -V orvane 2>&1) || true
    [ -z "$verify" ] || fail "dpkg -V orvane: $verify"
}

# The user's own things, in folders the install also writes to.
mkdir -p "$home/.local/bin" "$home/.local/share/applications"
echo mine > "$home/.local/bin/tool"
echo mine > "$home/.local/share/applications/tool.desktop"
tree() { (cd "$home" && find . | sort); }
before=$(tree)

as_user() { env HOME="$home" PATH="$home/.local/bin:/usr/bin:/bin" "$@"; }
dev() {
    as_user bash "$source_dir/scripts/dev.sh" "$1" > "$work/$1.log" 2>&1 ||
        fail "dev.sh $1 failed: $(cat "$work/$1.log")"
}

# Installed: the program on PATH, its manual page found, its menu entry naming it.
dev user-install
found=$(as_user sh -c 'command -v orvane') || true
[ "$found" = "$home/.local/bin/orvane" ] || fail "orvane on PATH is '$found'"
page=$(as_user man -w 6 orvane 2>&1) || true
[ "$page" = "$home/.local/share/man/man6/orvane.6.gz" ] || fail "man -w 6 orvane: $page"
grep -qx "Exec=$home/.local/bin/orvane" "$home/.local/share/applications/"*Orvane.desktop ||
    fail "the menu entry does not start $home/.local/bin/orvane"
package_intact

# Removed: HOME is as it was, to the folder.
dev user-uninstall
after=$(tree)
[ "$after" = "$before" ] ||
    fail "HOME after the removal differs: $(diff <(echo "$before") <(echo "$after"))"
package_intact

# A reinstall over a file the user changed writes nothing: the game installed before still runs
# from ~/.local/bin, and the message names the file and what to do. Once the file is moved
# away, the reinstall goes through and its removal leaves HOME as it was.
dev user-install
entry=$(ls "$home/.local/share/applications/"*Orvane.desktop)
echo "# a line of the user's" >> "$entry"
if as_user bash "$source_dir/scripts/dev.sh" user-install > "$work/reinstall.log" 2>&1; then
    fail "the reinstall over the changed $entry went through: $(cat "$work/reinstall.log")"
fi
for words in "$entry has changed since the last install" "still in place" "move that file away"; do
    grep -q "$words" "$work/reinstall.log" ||
        fail "the reinstall did not say '$words': $(cat "$work/reinstall.log")"
done
grep -q "a line of the user's" "$entry" || fail "the reinstall changed $entry"
for f in "$home/.local/bin/orvane" "$home/.local/share/man/man6/orvane.6.gz" \
    "$home/.local/share/orvane/installed-files"; do
    [ -f "$f" ] || fail "the refused reinstall took $f"
done
# The program starts (it runs until the timeout ends it) and the old list still removes it all.
status=0
as_user env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" \
    timeout 2 orvane > "$work/run.log" 2>&1 || status=$?
[ "$status" -eq 124 ] ||
    fail "orvane from ~/.local/bin ended with status $status: $(cat "$work/run.log")"
mv "$entry" "$work/edited.desktop"
dev user-install
dev user-install
grep -q "a line of the user's" "$entry" && fail "the reinstall kept the user's line in $entry"
dev user-uninstall
after=$(tree)
[ "$after" = "$before" ] ||
    fail "HOME after the reinstalls and removal differs: $(diff <(echo "$before") <(echo "$after"))"
package_intact

# A file the user changed stays, and so does every file the list names that the install did not
# write: the package's program, named plainly and through the prefix, with its own checksum.
dev user-install
list=$home/.local/share/orvane/installed-files
changed=$home/.local/share/doc/orvane/copyright
echo "a note of the user's" >> "$changed"
program=$(printf '%s\n' "${package[@]}" | grep '/orvane$' | head -n 1)
sum=$(sha256sum < "$program" | cut -d' ' -f1)
echo "file $sum $program" >> "$list"
echo "file $sum $home/.local/$(realpath --relative-to="$home/.local" "$program")" >> "$list"
dev user-uninstall
package_intact
[ -f "$changed" ] || fail "the removal took $changed, which the user had changed"
after=$(tree)
expected=$(printf '%s\n' "$before" ./.local/share ./.local/share/doc ./.local/share/doc/orvane \
    "./${changed#"$home"/}" | sort -u)
[ "$after" = "$expected" ] ||
    fail "HOME after the removal: $(diff <(echo "$expected") <(echo "$after"))"
grep -q "left alone, changed since the install: $changed" "$work/user-uninstall.log" ||
    fail "the removal did not say it left $changed: $(cat "$work/user-uninstall.log")"
echo "per-user install and removal beside the package: as expected"
