#!/bin/sh
# Builds the .deb of a configured build tree, unpacks it into a staging root
# with dpkg -x and checks it as a user meets it: the files and their bytes,
# the package relations, --help and --version, and the installed zorbel on
# a pseudo-terminal (tmux) up to its first frame.
#   package_test.sh BUILD_DIR SOURCE_DIR VERSION WITH_HUEPATCH(0 or 1)
set -u
build=$1 source=$2 version=$3 with_huepatch=$4

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for tool in cpack dpkg dpkg-deb readelf gzip od tmux; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "FAIL: $tool is not installed (tools/install-deps installs it)"
        exit 1
    fi
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zorbel-package-XXXXXX") || exit 1
socket=zorbel-package-$$
cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

if ! cpack --config "$build/CPackConfig.cmake" -B "$tmp/cpack" >"$tmp/cpack.log" 2>&1; then
    cat "$tmp/cpack.log"
    echo "FAIL: cpack did not make the package"
    exit 1
fi
deb=$tmp/cpack/zorbel_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
    ls "$tmp/cpack"
    echo "FAIL: no $(basename "$deb")"
    exit 1
fi
echo "package $(basename "$deb"): $(wc -c <"$deb") bytes"

# ---- Relations: static programs and an essential terminfo need nothing.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = zorbel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ -z "$(field Depends)$(field Pre-Depends)" ] || fail "Depends: $(field Depends)$(field Pre-Depends)"
[ "$(field Recommends)" = ncurses-term ] || fail "Recommends: $(field Recommends)"
[ "$(field Suggests)" = cups-client ] || fail "Suggests: $(field Suggests)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
dpkg-deb --contents "$deb" | awk '$2 != "root/root"' | grep . && fail "files not owned by root"

root=$tmp/root
dpkg -x "$deb" "$root" || { echo "FAIL: dpkg -x"; exit 1; }

# ---- Files: the programs, the man pages, the examples, the help file.
expected="usr/bin/zorbel usr/share/man/man1/zorbel.1.gz usr/share/man/man5/zorbel.5.gz
usr/share/zorbel/examples/example.mnu usr/share/zorbel/examples/ZORBEL.VID
usr/share/zorbel/examples/run-menu.sh"
programs=zorbel
if [ "$with_huepatch" = 1 ]; then
    expected="$expected usr/bin/huepatch usr/share/man/man1/huepatch.1.gz usr/share/zorbel/HUEPATCH.HLP"
    programs="zorbel huepatch"
fi
for file in $expected; do
    [ -f "$root/$file" ] || fail "missing /$file"
done
for file in $(cd "$root" && find . ! -type d | sed 's|^\./||'); do
    case " $(echo $expected) " in
        *" $file "*) ;;
        *) fail "unexpected /$file" ;;
    esac
done
for program in $programs; do
    binary=$root/usr/bin/$program
    [ -x "$binary" ] || fail "/usr/bin/$program is not executable"
    readelf -d "$binary" 2>/dev/null | grep -q NEEDED && fail "$program needs shared libraries"
    readelf -S "$binary" 2>/dev/null | grep -q '\.symtab' && fail "$program is not stripped"
done
[ -x "$root/usr/share/zorbel/examples/run-menu.sh" ] || fail "run-menu.sh is not executable"
for example in example.mnu ZORBEL.VID run-menu.sh; do
    cmp -s "$source/examples/$example" "$root/usr/share/zorbel/examples/$example" ||
        fail "examples/$example differs from the source"
done
[ "$with_huepatch" = 0 ] || cmp -s "$source/examples/HUEPATCH.HLP" "$root/usr/share/zorbel/HUEPATCH.HLP" ||
    fail "HUEPATCH.HLP differs from the source"
# Every page of man/, gzip -9n: no file name and no time in the header.
for page in "$source"/man/*.[1-9]; do
    name=$(basename "$page")
    compressed=$root/usr/share/man/man${name##*.}/$name.gz
    [ -f "$compressed" ] || { fail "man page $name is not installed"; continue; }
    gzip -dc "$compressed" | cmp -s - "$page" || fail "$name.gz does not hold man/$name"
    set -- $(od -An -tu1 -N8 "$compressed")
    [ $(($4 & 8)) -eq 0 ] && [ "$5$6$7$8" = 0000 ] || fail "$name.gz keeps a name or a time"
done

# ---- --help and --version: standard output, status 0.
for program in $programs; do
    binary=$root/usr/bin/$program
    "$binary" --help >"$tmp/help" 2>"$tmp/err" </dev/null
    status=$?
    [ $status -eq 0 ] || fail "$program --help: status $status"
    [ -s "$tmp/err" ] && fail "$program --help wrote to standard error: $(cat "$tmp/err")"
    head -n 1 "$tmp/help" | grep -q "^Usage: $program " || fail "$program --help: $(head -n 1 "$tmp/help")"
    grep -q -- "--version" "$tmp/help" || fail "$program --help does not list --version"
    "$binary" --version >"$tmp/version" 2>"$tmp/err" </dev/null
    status=$?
    [ $status -eq 0 ] || fail "$program --version: status $status"
    [ "$(head -n 1 "$tmp/version")" = "$program $version" ] ||
        fail "$program --version: $(head -n 1 "$tmp/version")"
done

# ---- The installed zorbel on the installed example, from an empty folder.
mkdir "$tmp/home"
tmux -L "$socket" -f /dev/null new-session -d -s package -x 80 -y 25 \
    "cd '$tmp/home' && env TERM=xterm-256color LANG=C.UTF-8 '$root/usr/bin/zorbel' \
'$root/usr/share/zorbel/examples/example.mnu'; echo ZORBEL-ENDED-\$?; sleep 60" ||
    { echo "FAIL: tmux could not start"; exit 1; }
# Waits up to ten seconds for a text on the screen.
wait_for() {
    tries=0
    while [ $tries -lt 100 ]; do
        tmux -L "$socket" capture-pane -p -t package >"$tmp/screen" 2>/dev/null
        grep -qF -- "$1" "$tmp/screen" && return 0
        sleep 0.1
        tries=$((tries + 1))
    done
    return 1
}
if wait_for "Printer Utilites"; then
    for text in "Quarlan System Menu Utility" WordPerfect "Disk Utilities" "<Enter> Select"; do
        grep -qF -- "$text" "$tmp/screen" || fail "the first frame has no \"$text\""
    done
    tmux -L "$socket" send-keys -t package Escape
    wait_for ZORBEL-ENDED- && grep -q ZORBEL-ENDED-0 "$tmp/screen" ||
        fail "Esc in the main menu did not end zorbel with status 0"
else
    fail "no menu on the screen"
fi
[ -f "$tmp/screen" ] && [ $failures -gt 0 ] && grep . "$tmp/screen"

if [ $failures -gt 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "package checks passed"
